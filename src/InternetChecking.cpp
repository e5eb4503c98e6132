/*
 * Shows the progress of a scene load on a bar and as a percentage. The routine holds activation
 * back, scales the engine's progress to 0..1, and lets percentFor turn it into the number shown.
 */
#include "InternetChecking.h"

#include <algorithm>
#include <cmath>

Ref<InternetChecking> InternetChecking::Instance;

void InternetChecking::Awake() {
  if (!Instance) Instance = this;
}

int InternetChecking::percentFor(float progress) {
  // The engine's progress steps are decimal values held in floats (0.1125 / 0.9 reads
  // 0.12500001): snap to a millionth first so that exact halves stay halves.
  double percent = std::round(static_cast<double>(progress) * 100.0 * 1e4) / 1e4;
  // Halves go to the even neighbour in the default rounding mode: 0.12500001 snaps to 12.5 and
  // shows 12, where the unsnapped value would show 13.
  return static_cast<int>(std::nearbyint(percent));
}

Routine InternetChecking::LoadSceneAsync(int sceneName) {
  std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(sceneName);
  operation->setAllowSceneActivation(false);
  while (!operation->isDone()) {
    float progress = std::clamp(operation->progress() / 0.9f, 0.0f, 1.0f);
    if (loadingBar) loadingBar->fillAmount = progress;
    if (percentageText) percentageText->text = std::to_string(percentFor(progress)) + "%";
    if (operation->progress() >= 0.9f) {
      if (loadingBar) loadingBar->fillAmount = 1.0f;
      // Activation is still held here, so the full bar stays visible before the scene changes.
      co_await WaitForSeconds{0.5};
      operation->setAllowSceneActivation(true);
    }
    co_await NextFrame{};
  }
}

void InternetChecking::Register(TypeBuilder<InternetChecking>& t) {
  t.field("_internetPanel", &InternetChecking::_internetPanel);
  t.field("percentageText", &InternetChecking::percentageText);
  t.field("loadingBar", &InternetChecking::loadingBar);
  t.staticField("Instance", &InternetChecking::Instance);
}
static const TypeRegistration<InternetChecking> reg("InternetChecking");
