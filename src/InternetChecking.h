#pragma once
// The start-up loader: the loading bar and percentage into the menu, and the no-internet
// panel. Its loading routine runs on the advertising controller, which outlives this scene.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

class InternetChecking : public Behaviour {
 public:
  static void Register(TypeBuilder<InternetChecking>& t);
  Ref<GameObject> _internetPanel;
  Ref<Text> percentageText;
  Ref<Image> loadingBar;
  // The first loader created; never cleared.
  static Ref<InternetChecking> Instance;

  void Awake() override;
  // Loads the scene with that build index behind the bar, activation held until the
  // bar has shown full for half a second.
  Routine LoadSceneAsync(int sceneName);

  // The whole percentage shown for a clamped progress of 0..1 (halves go to the even neighbour).
  static int percentFor(float progress);
};
