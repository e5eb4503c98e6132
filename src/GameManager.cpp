/*
 * Runs one level from scene load to level end. Awake takes the chosen level from the menu's static
 * and the truck from the save, and checkSelection decides whether they can be played; Start relies
 * on that verdict before it touches the lists. Play then ends through COMPLETE_, which saves
 * progress and pays, or FAILED_, which stops time. Button names arrive in GamePlayFunc, which
 * pauses, resumes or loads a scene. The level choice lives in a static, so it carries over to the
 * next scene's Awake.
 */
#include "GameManager.h"

#include "AdsManager/AdsManager.h"
#include "GameEvents.h"
#include "GameRules.h"
#include "MenuManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Light.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"
#include "platform/vehicle/PlayerCamera.h"
#include "platform/vehicle/VehicleControls.h"

namespace {

// The key comes from the live menu when there is one, otherwise from the static mirror, which does
// not depend on a menu object. selectedMode does the same.
std::string selectedSkyboxKey() {
  if (auto* m = MenuManager::_INSTAMENU.get()) return m->SkyboxPrefKey;
  return MenuManager::skyboxPrefKeyMirror;
}

int selectedMode() {
  if (auto* m = MenuManager::_INSTAMENU.get()) return m->_selectedMode;
  return MenuManager::selectedModeMirror;
}

// The vehicle controller's camera: "Home" leaves first-person view before the menu loads.
void leaveFirstPersonCamera() {
  PlayerCamera* cam = PlayerCamera::active();
  if (cam && cam->getMode() == CameraMode::FirstPerson) cam->SetThirdPerson();
}

bool menuSceneInBuild() { return Engine::get().buildScenes().size() > 1; }

}  // namespace

Ref<GameManager> GameManager::_INSTGAMEMANGER;

void GameManager::Awake() {
  // Time scale outlives a scene load, and the scene before may have left it at 0 (FAILED_) or
  // 0.002 (pause).
  Time::setTimeScale(1);
  std::string balance = std::to_string(Save::score.get());
  if (_totalCoins) _totalCoins->text = balance;
  if (_totalCoins2) _totalCoins2->text = balance;
  if (!_INSTGAMEMANGER) _INSTGAMEMANGER = this;
  LEVELS_NO = MenuManager::LEVELSELECTION_NO;
  Debug::Log("Level_No" + std::to_string(LEVELS_NO));
  CARS_NO = Save::CAR_SELECTION_.get();
  // Start runs later and does nothing when this is false; the rest of Awake still runs, even with
  // a scene change already requested.
  selectionOk_ = checkSelection();
  GameRules::SetShown(ENVIROMENT1, true);

  Light* sun = _directionLight ? _directionLight->GetComponent<Light>() : nullptr;
  // A stored 1 gives the day sky with sunlight 1.3, and 0 the default sky with the sun dark. For
  // other values only mode 2 picks a sky; otherwise the scene's own sky and light stay.
  int sky = Save::dayNight.get(selectedSkyboxKey());
  if (sky == 1) {
    RenderSettings::setSkybox(daySkyBox.get());
    if (sun) sun->intensity = 1.3f;
  } else if (sky == 0) {
    RenderSettings::setSkybox(defaultSkyBox.get());
    if (sun) sun->intensity = 0;
  } else if (selectedMode() == 2) {
    RenderSettings::setSkybox(daySkyBox.get());
    if (sun) sun->intensity = 1;
  }

  // Until the first level has been completed the tutorial is shown and the engine button hidden;
  // afterwards it is the reverse. COMPLETE_ sets the flag.
  bool firstDone = Save::FirstLevelCompleted.is(1);
  GameRules::SetShown(_tutorialPanel, !firstDone);
  GameRules::SetShown(engineButton, firstDone);
  Debug::Log("mode" + std::to_string(selectedMode()));
}

// A level or truck number the scene does not have ("Next" after the last level, a stale
// selection) must not index past the lists: back to the menu, or level 0 without one.
bool GameManager::checkSelection() {
  auto usable = [](const std::vector<Ref<GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) && list[i];
  };
  if (levelTable.levels.size() != LEVLES_ALL.size())
    Debug::LogError("GameManager on " + gameObject().path() + ": levelRules has " +
                    std::to_string(levelTable.levels.size()) + " entries for " + std::to_string(LEVLES_ALL.size()) +
                    " levels (LEVLES_ALL); a level without its entry is not played.");
  auto playable = [&](int level) { return usable(LEVLES_ALL, level) && levelTable.level(level); };
  bool levelOk = playable(LEVELS_NO);
  bool truckOk = usable(CARS_ALL, CARS_NO);
  if (levelOk && truckOk) return true;
  // Example: with 10 levels, "Next" after level 9 brings LEVELS_NO to 10. If the build has a menu,
  // it is loaded and the result is false; otherwise the level becomes 0 and a usable truck choice
  // is kept.
  bool toMenu = menuSceneInBuild();
  std::string then = toMenu ? "loading the menu" : "playing level 0 with truck 0";
  if (!usable(LEVLES_ALL, LEVELS_NO))
    Debug::LogWarning("Level " + std::to_string(LEVELS_NO) + " does not exist in the gameplay scene (" +
                      std::to_string(LEVLES_ALL.size()) + " levels); " + then + ".");
  else if (!levelOk)
    Debug::LogWarning("Level " + std::to_string(LEVELS_NO) + " has no entry in the level table; " + then + ".");
  if (!truckOk)
    Debug::LogWarning("Truck " + std::to_string(CARS_NO) + " does not exist in the gameplay scene (" +
                      std::to_string(CARS_ALL.size()) + " trucks); " + then + ".");
  if (toMenu) {
    SceneManager::LoadScene(1);
    return false;
  }
  // The menu's static is reset too, because COMPLETE_ reads the level from there and "Next" counts
  // on from it.
  if (!levelOk) LEVELS_NO = MenuManager::LEVELSELECTION_NO = 0;
  if (!truckOk) CARS_NO = 0;
  return playable(LEVELS_NO) && usable(CARS_ALL, CARS_NO);
}

GameObject* GameManager::selectedTruck() const {
  // CARS_NO may still be out of range here, since checkSelection can refuse a truck without
  // changing the number.
  if (CARS_NO < 0 || CARS_NO >= static_cast<int>(CARS_ALL.size())) return nullptr;
  return CARS_ALL[CARS_NO].get();
}

void GameManager::Start() {
  Time::setTimeScale(1);
  if (!selectionOk_) return;
  // The level root goes active first, because the tag search below finds active objects only and
  // the starting point may sit under that root.
  LEVLES_ALL[LEVELS_NO]->SetActive(true);
  lastActiveTime = Engine::get().realtimeSinceStartup();
  GameObject* truck = selectedTruck();
  const LevelRule& rule = *levelRule();
  if (rule.start == LevelRule::Start::StartingPoint) {
    GameObject* start = GameObject::FindWithTag("Starting_Point");
    PlayerStartingPoint = start ? &start->transform() : nullptr;
    GameRules::SetShown(indictr, true);
    if (start) {
      truck->transform().setLocalPosition(start->transform().localPosition());
      truck->transform().setLocalEulerAngles(start->transform().localEulerAngles());
    } else {
      Debug::LogError("Level " + std::to_string(LEVELS_NO) +
                      " has no active object tagged \"Starting_Point\"; the truck stays where the scene put it.");
    }
  } else {
    GameRules::SetShown(indictr, false);
  }
  Debug::Log("Level_No" + std::to_string(LEVELS_NO));
  if (rule.start == LevelRule::Start::Walking) {
    Debug::Log("Level_No =>1" + std::to_string(LEVELS_NO));
    // The truck is hidden for a walking start, but a rule with showsTruck turns it on again near
    // the end of Start.
    truck->SetActive(false);
    GameRules::SetShown(ENVIROMENT1, false);
    GameRules::SetShown(ENVIROMENT2, false);
  } else {
    GameRules::SetShown(ENVIROMENT1, true);
    GameRules::SetShown(ENVIROMENT2, true);
    if (rule.showsTruck) truck->SetActive(true);
  }
  // Other stored values leave the control type as it is.
  int control = Save::STERING_C.get();
  if (control == 0) RCCUiButtons();
  else if (control == 1) RCCSteeringButton();
  AdsManager::BannerReset();
  if (rule.showsTruck) truck->SetActive(true);
  GameRules::SetShown(_loadingPanel, false);
}

void GameManager::Update() {
  // This call can show the panel but does not hide it; hiding it once the connection returns is
  // left to Restart.
  GameRules::ShowOfflinePanelWhileOffline(_internetPanel);
  if (MyText) MyText->text = std::to_string(score) + "$";
}

// The two corner banners are hidden before the rectangle banner and the interstitial are
// requested. The pause button uses this too; without a live AdsManager nothing happens.
void GameManager::showLevelEndAds() const {
  if (auto* ads = AdsManager::instance.get()) {
    ads->hideAdmobBottomLeftBanner();
    ads->hideAdmobTopRightBanner();
    ads->showAdMobRectangleBannerBottomLeft();
    ads->showAdmobInterstitial();
  }
}

void GameManager::COMPLETE_() {
  int level = MenuManager::LEVELSELECTION_NO;
  {
    PlayerPrefs::Batch completion;  // level, unlock and reward are saved together or not at all
    Save::CurrentLevel.set(level);
    // Only the newest open level unlocks another: with 3 stored, finishing level 3 stores 4, while
    // replaying level 1 leaves 3.
    if (Save::LevelsUnlockeds.get() == level) {
      Save::LevelsUnlockeds.set(Mathf::AddClamped(level, 1));
      nextUnlockedLeve = Mathf::AddClamped(Save::nextUnlockedLeve.get(), 1);
      if (auto* events = GameEvents::instance.get()) events->LogLevel(nextUnlockedLeve);
    }
    // After level 0 the stored 0 has become 1, and that marks the first level as completed.
    if (Save::LevelsUnlockeds.get() == 1) {
      Save::FirstLevelCompleted.set(1);
      PlayerPrefs::Save();
    }
    const LevelRule* rule = levelRule();
    // Without a rule the payout is 0. With a score of 0, a payout of 500 and a balance of 1000,
    // the score becomes 500 and the balance 1500, and Update then shows "500$".
    score = Mathf::AddClamped(score, rule ? rule->payout : 0);
    Save::score.set(Mathf::AddClamped(Save::score.get(), score));
  }
  GameRules::SetShown(COMPLETE_PANEL, true);
  showLevelEndAds();
}

void GameManager::FAILED_() {
  GameRules::SetShown(FAILED_PANEL, true);
  // Time stays stopped until something sets it back, as Awake does when a gameplay scene loads.
  Time::setTimeScale(0);
  showLevelEndAds();
}

void GameManager::Menu() { SceneManager::LoadScene(1); }
void GameManager::RestartGame() { SceneManager::LoadScene(2); }
void GameManager::NextLevel() { SceneManager::LoadScene(2); }

void GameManager::Restart() {
  switch (Application::internetReachability()) {
    case NetworkReachability::NotReachable:
      GameRules::ShowOfflinePanelWhileOffline(_internetPanel);
      break;
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      Debug::Log("Connected via mobile data.");
      GameRules::SetShown(_internetPanel, false);
      break;
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      GameRules::SetShown(_internetPanel, false);
      Debug::Log("Connected via Wi-Fi.");
      break;
  }
}

Routine GameManager::LoadSceneAsync(std::string sceneName) {
  if (SceneManager::buildIndexOf(sceneName) < 0) {
    Debug::LogError("LoadSceneAsync: no scene named \"" + sceneName + "\" in the build.");
    co_return;
  }
  auto op = SceneManager::LoadSceneAsync(sceneName);
  // With activation held back the load waits at 0.9 and isDone stays false, so the loop must allow
  // activation itself or it would not end.
  op->setAllowSceneActivation(false);
  while (!op->isDone()) {
    // Dividing by 0.9 stretches that range over the whole bar: 0.45 gives 0.5 and 0.9 gives 1.
    float progress = Mathf::Clamp01(op->progress() / 0.9f);
    if (loadingBar) loadingBar->fillAmount = progress;
    if (percentageText) percentageText->text = std::to_string(Mathf::RoundPercent(progress)) + "%";
    if (op->progress() >= 0.9f - 1e-6f) op->setAllowSceneActivation(true);
    co_await NextFrame{};
  }
}

// The routine takes its string by value, so the name stays valid across frames after this call has
// returned.
void GameManager::StartLoadSceneAsync(std::string sceneName) { StartCoroutine(LoadSceneAsync(std::move(sceneName))); }

void GameManager::OnApplicationPause(bool paused) {
  if (GameRules::ResumedFromPause(paused, lastActiveTime)) CheckSessionExpiry();
}

void GameManager::OnApplicationFocus(bool focused) {
  if (focused) CheckSessionExpiry();
}

void GameManager::CheckSessionExpiry() {
  if (GameRules::IdleLimitReached(lastActiveTime, inactiveDuration)) SessionExpired();
}

void GameManager::SessionExpired() { GameRules::LogSessionExpired(); }

void GameManager::GamePlayFunc(std::string btn) {
  // The event is sent for whatever name arrives, also one that matches no branch below.
  if (auto* events = GameEvents::instance.get()) events->LogPanelOpenEvent(btn);
  AdsManager* ads = AdsManager::instance.get();
  if (btn == "Home") {
    leaveFirstPersonCamera();
    GameRules::SetShown(_loadingPanel, true);
    Menu();
    click();
  } else if (btn == "Restart") {
    GameRules::SetShown(_loadingPanel, true);
    RestartGame();
    click();
  } else if (btn == "Next") {
    Save::LEVEL_IS_NEXT.set(1);
    // The static survives the reload, and the new scene's Awake reads it. No upper bound is
    // checked here; checkSelection handles a number past the last level.
    ++MenuManager::LEVELSELECTION_NO;
    SceneManager::LoadScene(SceneManager::activeBuildIndex());
    click();
  } else if (btn == "PAUSED") {
    GameRules::SetShown(PAUSE_PANEL, true);
    // Scaled time creeps instead of stopping: 500 real seconds pass as one scaled second.
    Time::setTimeScale(0.002f);
    click();
    showLevelEndAds();
  } else if (btn == "Resume") {
    GameRules::SetShown(PAUSE_PANEL, false);
    Time::setTimeScale(1);
    click();
    if (ads) {
      ads->hideAdmobBottomLeftBanner();
      ads->hideAdmobTopRightBanner();
    }
  }
}

void GameManager::HornSound() {
  if (horn) horn->Play();
}

void GameManager::click() {
  if (failedclip) failedclip->Play();
}

void GameManager::ToogleMirror() {
  if (_backMirror) _backMirror->SetActive(!_backMirror->activeSelf());
}

void GameManager::ToggleImage() {
  if (CARS_NO < 0 || CARS_NO >= static_cast<int>(imageToToggle.size())) return;
  if (auto& img = imageToToggle[CARS_NO]) img->SetActive(!img->activeSelf());
}

void GameManager::indileft() {
  indi = !indi;
  GameRules::SetShown(indi1, !indi);
}

void GameManager::indiright() {
  indi = !indi;
  GameRules::SetShown(indi2, !indi);
}

void GameManager::indiboth() {
  indi = !indi;
  // Both lights take the new flag value, so they end up alike even if just one was lit before.
  GameRules::SetShown(indi1, indi);
  GameRules::SetShown(indi2, indi);
}

void GameManager::RCCUiButtons() { VehicleControls::setControlType(ControlType::TouchButtons); }
void GameManager::RCCSteeringButton() { VehicleControls::setControlType(ControlType::SteeringWheel); }
void GameManager::RCCGyro() { VehicleControls::setControlType(ControlType::Gyro); }

void GameManager::setTruckFrozen(bool frozen) const {
  // No truck, or a truck without a Rigidbody, makes this a no-op. A kinematic body ignores forces
  // until it is released.
  GameObject* truck = selectedTruck();
  if (auto* body = truck ? truck->GetComponent<Rigidbody>() : nullptr) body->setKinematic(frozen);
}

// The strings are the names by which scene data and events reach these members, so changing one
// breaks that link even if the C++ member keeps its name.
void GameManager::Register(TypeBuilder<GameManager>& t) {
  t.staticField("_INSTGAMEMANGER", &GameManager::_INSTGAMEMANGER);
  t.field("LEVLES_ALL", &GameManager::LEVLES_ALL);
  t.field("CARS_ALL", &GameManager::CARS_ALL);
  t.field("_totalCoins", &GameManager::_totalCoins);
  t.field("_totalCoins2", &GameManager::_totalCoins2);
  t.field("nextUnlockedLeve", &GameManager::nextUnlockedLeve);
  t.field("ENVIROMENT1", &GameManager::ENVIROMENT1);
  t.field("ENVIROMENT2", &GameManager::ENVIROMENT2);
  t.field("COMPLETE_PANEL", &GameManager::COMPLETE_PANEL);
  t.field("FAILED_PANEL", &GameManager::FAILED_PANEL);
  t.field("PAUSE_PANEL", &GameManager::PAUSE_PANEL);
  t.field("indictr", &GameManager::indictr);
  t.field("indi1", &GameManager::indi1);
  t.field("indi2", &GameManager::indi2);
  t.field("_loadingPanel", &GameManager::_loadingPanel);
  t.field("_tutorialPanel", &GameManager::_tutorialPanel);
  t.field("PlayerStartingPoint", &GameManager::PlayerStartingPoint);
  t.field("LEVELS_NO", &GameManager::LEVELS_NO);
  t.field("levelRules", &GameManager::levelTable, &LevelTable::levels);
  t.field("handOvers", &GameManager::levelTable, &LevelTable::handOvers);
  t.field("CARS_NO", &GameManager::CARS_NO);
  t.field("MyText", &GameManager::MyText);
  t.field("score", &GameManager::score);
  t.field("failedclip", &GameManager::failedclip);
  t.field("horn", &GameManager::horn);
  t.field("imageToToggle", &GameManager::imageToToggle);
  t.field("indi", &GameManager::indi);
  t.field("defaultSkyBox", &GameManager::defaultSkyBox);
  t.field("daySkyBox", &GameManager::daySkyBox);
  t.field("_directionLight", &GameManager::_directionLight);
  t.field("engineButton", &GameManager::engineButton);
  t.field("_backMirror", &GameManager::_backMirror);
  t.field("inactiveDuration", &GameManager::inactiveDuration);
  t.field("lastActiveTime", &GameManager::lastActiveTime);
  t.field("_internetPanel", &GameManager::_internetPanel);
  t.field("_checkPointInstructions", &GameManager::_checkPointInstructions);
  t.field("_instructionsPanel", &GameManager::_instructionsPanel);
  t.field("percentageText", &GameManager::percentageText);
  t.field("loadingBar", &GameManager::loadingBar);
  t.method("COMPLETE_", &GameManager::COMPLETE_);
  t.method("FAILED_", &GameManager::FAILED_);
  t.method("Menu", &GameManager::Menu);
  t.method("RestartGame", &GameManager::RestartGame);
  t.method("NextLevel", &GameManager::NextLevel);
  t.method("Restart", &GameManager::Restart);
  // The name is bound to the starter, not to the coroutine of the same name.
  t.method("LoadSceneAsync", &GameManager::StartLoadSceneAsync);
  t.method("CheckSessionExpiry", &GameManager::CheckSessionExpiry);
  t.method("SessionExpired", &GameManager::SessionExpired);
  t.method("GamePlayFunc", &GameManager::GamePlayFunc);
  t.method("HornSound", &GameManager::HornSound);
  t.method("click", &GameManager::click);
  t.method("ToogleMirror", &GameManager::ToogleMirror);
  t.method("ToggleImage", &GameManager::ToggleImage);
  t.method("RCCUiButtons", &GameManager::RCCUiButtons);
  t.method("RCCSteeringButton", &GameManager::RCCSteeringButton);
  t.method("RCCGyro", &GameManager::RCCGyro);
  t.method("indileft", &GameManager::indileft);
  t.method("indiright", &GameManager::indiright);
  t.method("indiboth", &GameManager::indiboth);
}
static const TypeRegistration<GameManager> reg("GameManager");
