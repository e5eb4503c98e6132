#pragma once
// The level-play controller of the gameplay scene: starts the chosen level with the chosen
// truck, sky and control type, ends it (COMPLETE_, FAILED_), changes scenes, and answers
// the in-level buttons.
#include <string>
#include <vector>

#include "LevelTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

class GameManager : public Behaviour {
 public:
  static void Register(TypeBuilder<GameManager>& t);
  // The live controller; triggers, level scripts and the typewriter reach it through this.
  static Ref<GameManager> _INSTGAMEMANGER;

  std::vector<Ref<GameObject>> LEVLES_ALL;  // one root per level number
  std::vector<Ref<GameObject>> CARS_ALL;    // the drivable trucks, in garage order
  Ref<Text> _totalCoins;
  Ref<Text> _totalCoins2;
  int nextUnlockedLeve = 0;
  Ref<GameObject> ENVIROMENT1;
  Ref<GameObject> ENVIROMENT2;
  Ref<GameObject> COMPLETE_PANEL;
  Ref<GameObject> FAILED_PANEL;
  Ref<GameObject> PAUSE_PANEL;
  Ref<GameObject> indictr;  // shown for the levels that start at a starting point
  Ref<GameObject> indi1;    // left indicator light
  Ref<GameObject> indi2;    // right indicator light
  Ref<GameObject> _loadingPanel;
  Ref<GameObject> _tutorialPanel;
  Ref<Transform> PlayerStartingPoint;  // found at start for the levels that start at a starting point
  int LEVELS_NO = 0;                   // the level being played
  int CARS_NO = 0;                     // the truck being driven
  Ref<Text> MyText;                    // coins earned in this level
  int score = 0;                       // coins earned in this scene
  Ref<AudioSource> failedclip;         // the button click sound
  Ref<AudioSource> horn;
  std::vector<Ref<GameObject>> imageToToggle;  // one per truck index
  bool indi = false;                           // shared flag of the indicator buttons
  Ref<Material> defaultSkyBox;                 // night
  Ref<Material> daySkyBox;
  Ref<GameObject> _directionLight;  // carries the sun light
  Ref<GameObject> engineButton;
  Ref<GameObject> _backMirror;
  float inactiveDuration = 5000;  // idle limit in seconds
  // Real time when the player was last seen active; double, so that a long absence is
  // measured to the millisecond even hours into a session.
  double lastActiveTime = 0;
  Ref<GameObject> _internetPanel;
  std::vector<std::string> _checkPointInstructions;  // job instruction per level number
  Ref<GameObject> _instructionsPanel;
  Ref<Text> percentageText;
  Ref<Image> loadingBar;
  // Each level's rules and the loading points' hand-overs, from the scene ("levelRules",
  // "handOvers").
  LevelTable levelTable;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // Level end, called by the mission triggers and the level timer.
  void COMPLETE_();
  void FAILED_();
  // Scene changes.
  void Menu();
  void RestartGame();
  void NextLevel();
  // Re-checks connectivity for the no-internet panel (its retry button).
  void Restart();
  Routine LoadSceneAsync(std::string sceneName);
  // Starts LoadSceneAsync (what a scene event or `call` reaches).
  void StartLoadSceneAsync(std::string sceneName);
  void CheckSessionExpiry();
  void SessionExpired();

  // In-level buttons.
  void GamePlayFunc(std::string btn);
  void HornSound();
  void click();
  void ToogleMirror();
  void ToggleImage();
  void RCCUiButtons();
  void RCCSteeringButton();
  void RCCGyro();
  void indileft();
  void indiright();
  void indiboth();

  // The rules of the level being played (checked before the first frame; nullptr only when
  // the selection was refused).
  const LevelRule* levelRule() const { return levelTable.level(LEVELS_NO); }
  // CARS_ALL[CARS_NO], or nullptr when that entry is missing.
  GameObject* selectedTruck() const;
  // Freezes (kinematic) or releases the selected truck's rigid body.
  void setTruckFrozen(bool frozen) const;

 private:
  void showLevelEndAds() const;
  // False (and the menu or level 0 requested) when the level or truck number is unusable.
  bool checkSelection();
  bool selectionOk_ = true;
};
