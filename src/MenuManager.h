#pragma once
// The menu controller. This header starts with the values that cross from the menu to
// the gameplay scene; the menu itself is built on top.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/SaveSchema.h"
#include "platform/ui/Widgets.h"

class MenuManager : public Behaviour {
 public:
  static void Register(TypeBuilder<MenuManager>& t);
  // Process-wide, outliving the menu scene.
  static int LEVELSELECTION_NO;          // the level to play (start: 0)
  static Ref<MenuManager> _INSTAMENU;    // the latest menu controller
  // The plain values the gameplay scene reads "through" _INSTAMENU after the menu scene
  // is gone: kept here, mirrored from the latest menu controller when it installs itself
  // and when "MOOD1"/"MOOD2" change the mode.
  static int selectedModeMirror;                 // start: 0
  static std::string skyboxPrefKeyMirror;        // start: Save::kDayNightKeyDefault

  // Panels and scene objects, shown or hidden as a whole.
  Ref<GameObject> MENU_PANEL, CAR_SELECTION_PANEL, MOOD_SELECTION_PANEL;
  Ref<GameObject> menumuci;  // hidden before the first frame, shown by ani
  Ref<GameObject> cub3;      // garage scenery
  Ref<GameObject> okpanel;   // opening panel
  Ref<GameObject> SCNDBTN, fstbtn;  // main-menu element, swapped by DN after 5 s
  Ref<GameObject> boat;             // garage intro cut-scene
  Ref<GameObject> bus1, bus2, bus3;  // "View" display trucks (animator flags truck/truck2/truck3)
  Ref<GameObject> particals, particals2;
  Ref<GameObject> LEVEL_SELECTION_PANEL1, LEVEL_SELECTION_PANEL2;
  Ref<GameObject> LOADING_PANEL, EXIT_PANEL, SETTING_PANEL, day_night_Selection;
  Ref<GameObject> notEnoughCoins, _unLockedModePanel;
  // Garage.
  std::vector<std::string> BUS_PRICE;  // prices shown, by truck index
  Ref<Text> BUSCASH_TEXT, PRICE_TEXT, BUSCASH_TEXT2, Price_Text1;
  std::vector<Ref<GameObject>> BUSES;
  std::vector<int> BUS_PRICE2;  // prices charged, by truck index
  Ref<Button> BUS_SELLECT, BUY_BUSS;
  Ref<GameObject> CAR_SELL_TEXT;
  int BUSS_NO = 0;  // index of the truck on display
  Ref<AudioSource> myclip;  // click sound
  // Per menu visit.
  std::string SkyboxPrefKey = Save::kDayNightKeyDefault;
  bool isTutorial = false;
  std::vector<Ref<GameObject>> TutorialsButtons;
  float shakeDuration = 0.5f, shakeMagnitude = 10, shakeDelay = 0.5f;
  int _selectedMode = 0;
  std::string _selectedPanel;  // "MOOD1"/"select" until the advertising controller's close hand-off
  std::string mode;            // the last command given to MenuFunction
  double lastActiveTime = 0;   // real time of the last recorded activity (double: exact after long absences)
  Ref<GameObject> _internetPanel, _skipButton;
  Ref<Text> percentageText;
  Ref<Image> loadingBar;
  Ref<Image> ui, stering;  // pictures of the two control types
  Ref<Button> next, previous;
  // Store pages opened by the dispatcher's link commands ("more" opens the empty address).
  std::string RateUsLink, brisoadsLink, kelvanddsLink, ostreladsLink, moregameLink, PrivacyPolicyLink;

  void Awake() override;
  void Start() override;
  // The latest menu's mode and sky key outlive it (the gameplay scene reads them).
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // Bound to menu widgets.
  void MenuFunction(std::string Btn);
  void Levels(int Carno);
  void ArrowFunction(std::string btn);
  void Selection1(std::string btn);
  void CarSelection();
  void ani();
  void Restart();
  void FreeCoins();
  void GiveReward();
  void ControlsShifterNext();
  void ControlsShifterPrvious();
  void UpdateSettingsUI();
  // Used inside the menu.
  void Day_Night_Selection();
  void abc();
  void SkipCutScene();
  void CheckSessionExpiry();
  void SessionExpired();

  // The timed loading transitions: one routine, parameterised by hold time and final step.
  Routine LoadingDelay1();
  Routine LoadingDelay2();
  Routine LoadingDelay3();
  Routine Loading();
  Routine DirectlevelToTruckSelection();
  Routine DirectModeToGamePlay();
  Routine Day_Night_SlectionToTruckSel();
  Routine DN();
  Routine pdelay();
  Routine Tutorial();
  Routine ShakeTutorialButtons();

  // Exposed for tests and scenario files; never set by the scene.
  int control_Counter = 0;          // control type in the settings selector (0 touch, 1 wheel)
  float inactiveDuration = 50000;   // idle limit, seconds

 private:
  using Step = void (MenuManager::*)();
  Routine TimedLoading(float holdSeconds, Step finalStep);
  // The command table's rows.
  struct Command { const char* name; bool click; void (*run)(MenuManager&); };
  static const Command kCommands[];
  // Final steps of the timed loading transitions.
  void toModeOneLevels();
  void toModeSelection();
  void toLevelsFromGarage();
  void toLighting();
  void toGarage();
  void toGameplay();
  // Shared steps.
  void click();
  void openPage(const std::string& address);
  void chooseLighting(int value);
  void showBannerChange();
  void showCoinTexts();
  GameObject* truckOnDisplay();
  void showTruck(bool on);  // shows or hides the truck on display
  void showTruckState();
  void setMode(int m);
};
