/*
 * Runs the main menu by switching panels, showing trucks from BUSES and playing timed loading
 * screens in between. Button presses arrive as strings or numbers: MenuFunction looks its name up
 * in kCommands, while Levels, ArrowFunction and Selection1 serve the level and garage buttons.
 * Longer transitions start a TimedLoading routine, whose final step switches the panels or leads
 * to the gameplay scene through Day_Night_Selection. BUSS_NO names the truck on display for all
 * garage methods, and the save holds what must last. Awake fills in missing save values before
 * Start uses them.
 */
#include "MenuManager.h"

#include <cmath>

#include "AdsManager/AdOutcomes.h"
#include "AdsManager/AdsManager.h"
#include "GameEvents.h"
#include "GameRules.h"
#include "platform/core/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"

int MenuManager::LEVELSELECTION_NO = 0;
Ref<MenuManager> MenuManager::_INSTAMENU;
// Static, so the two mirrors outlast the menu object. setMode and Start keep them current, and
// OnDestroy copies the fields a last time.
int MenuManager::selectedModeMirror = 0;
std::string MenuManager::skyboxPrefKeyMirror = Save::kDayNightKeyDefault;

namespace {

AdsManager* adsController() { return AdsManager::instance.get(); }

using GameRules::Hide;
using GameRules::Show;
using GameRules::Shown;
void setInteractable(const Ref<Button>& b, bool on) {
  if (auto* p = b.get()) p->interactable = on;
}
void enableImage(const Ref<Image>& i, bool on) {
  if (auto* p = i.get()) p->enabled = on;
}

// After an interstitial closes, a menu waiting on it (mode 1, or a truck's "select") shows
// its loading panel.
const Hook handOffAfterInterstitial = AdOutcomes::Subscribe([](const AdOutcome& o) {
  if (!o.is(AdOutcome::What::Closed, AdKind::Interstitial)) return;
  MenuManager* menu = MenuManager::_INSTAMENU.get();
  if (!menu) return;
  Debug::Log("_selectedPanel" + menu->_selectedPanel);
  if (menu->_selectedPanel == "MOOD1" || menu->_selectedPanel == "select") {
    if (menu->LOADING_PANEL) menu->LOADING_PANEL->SetActive(true);
    // Cleared once served, so that closing a later interstitial, such as the one the settings page
    // asks for, does not bring the loading panel up again.
    menu->_selectedPanel = "";
  }
});

}  // namespace

// ------------------------------------------------------------------ lifecycle

void MenuManager::Awake() {
  // Only keys that were never stored get a default, so progress from earlier runs is kept.
  for (const SaveKey<int>* key : {&Save::STERING_C, &Save::LEVEL_NO, &Save::LevelsUnlockeds})
    if (!key->stored()) key->set(0);
  for (auto& truck : BUSES)
    if (truck && !Save::truckUnlocked.stored(truck->name())) Save::truckUnlocked.set(truck->name(), 0);
  if (!Save::LEVEL_IS_NEXT.stored()) Save::LEVEL_IS_NEXT.set(0);
  // Written on each start, over the 0 that the loop above gives it on a first run, so the first
  // truck is always owned.
  if (!BUSES.empty() && BUSES[0]) Save::truckUnlocked.set(BUSES[0]->name(), 1);
  // A mismatch is only logged. showTruckState and Selection1 test the index against their own
  // price list, so a list that is too short costs a price label or a sale and is never read past
  // its end.
  if (BUS_PRICE.size() != BUSES.size() || BUS_PRICE2.size() != BUSES.size())
    Debug::LogError("MenuManager on " + gameObject().path() + ": " + std::to_string(BUSES.size()) + " BUSES but " +
                    std::to_string(BUS_PRICE.size()) + " shown and " + std::to_string(BUS_PRICE2.size()) +
                    " charged prices");

  // Settled here because Start reads it to decide whether the tutorial routine runs.
  isTutorial = !(Save::FirstLevelCompleted.is(1));
  for (auto& b : TutorialsButtons) isTutorial ? Show(b) : Hide(b);

  int control = Save::STERING_C.get();
  if (control == 0 || control == 1) {
    enableImage(ui, control == 0);
    enableImage(stering, control == 1);
  }
}

void MenuManager::OnDestroy() {
  // Only the registered menu writes the mirrors, so a second menu object that is destroyed cannot
  // replace them with its own values.
  if (_INSTAMENU.get() != this) return;
  selectedModeMirror = _selectedMode;
  skyboxPrefKeyMirror = SkyboxPrefKey;
}

void MenuManager::Start() {
  StartCoroutine(DN());
  // Idle time counts from here until a pause or focus event moves the mark.
  lastActiveTime = Engine::get().realtimeSinceStartup();
  if (isTutorial) StartCoroutine(Tutorial());
  Hide(menumuci);
  // A scale of 0 left by a paused game would make the frame time 0, and the loading bars would
  // never fill.
  Time::setTimeScale(1);
  // The first menu to start takes the reference. While it is held, another one leaves the
  // reference and the mirrors alone.
  if (!_INSTAMENU) {
    _INSTAMENU = this;
    selectedModeMirror = _selectedMode;
    skyboxPrefKeyMirror = SkyboxPrefKey;
  }
  if (auto* a = adsController()) a->showAdMobBannerTopLeft();
  showCoinTexts();
  UpdateSettingsUI();
}

void MenuManager::Update() {
  GameRules::ShowOfflinePanelWhileOffline(_internetPanel);
  showCoinTexts();
}

// Called every frame from Update, so a purchase or a reward only has to change the saved balance
// and the texts follow. Text fields that are not set are skipped.
void MenuManager::showCoinTexts() {
  for (auto* t : {&BUSCASH_TEXT, &BUSCASH_TEXT2, &Price_Text1})
    if (auto* text = t->get()) text->text = std::to_string(Save::score.get());
}

void MenuManager::Restart() {
  if (Application::internetReachability() != NetworkReachability::NotReachable) Hide(_internetPanel);
  else if (!Shown(_internetPanel)) Show(_internetPanel);
}

void MenuManager::ani() {
  click();
  Show(MENU_PANEL);
  Show(menumuci);
  Hide(okpanel);
  Hide(particals);
  Show(particals2);
  if (auto* a = adsController()) a->showAdmobInterstitial();
}

// ------------------------------------------------------------------ the dispatcher

// The command table, in the order the commands are compared; each row's effect runs after
// the click sound when `click` is set.
const MenuManager::Command MenuManager::kCommands[] = {
    {"Play", true, [](MenuManager& m) {
       Hide(m.MENU_PANEL);
       Show(m.MOOD_SELECTION_PANEL);
     }},
    {"RateUs", true, [](MenuManager& m) { m.openPage(m.RateUsLink); }},
    {"brisoads", true, [](MenuManager& m) { m.openPage(m.brisoadsLink); }},
    {"kelvandds", true, [](MenuManager& m) { m.openPage(m.kelvanddsLink); }},
    {"ostrelads", true, [](MenuManager& m) { m.openPage(m.ostreladsLink); }},
    {"moregame", true, [](MenuManager& m) { m.openPage(m.moregameLink); }},
    {"PrivacyPolicy", true, [](MenuManager& m) { m.openPage(m.PrivacyPolicyLink); }},
    {"Exit", true, [](MenuManager& m) {
       Show(m.EXIT_PANEL);
       m.showBannerChange();
     }},
    {"BacktoMood", true, [](MenuManager& m) {
       Show(m.LOADING_PANEL);
       m.StartCoroutine(m.LoadingDelay2());
     }},
    {"Backtocarsel", true, [](MenuManager& m) {
       Show(m.CAR_SELECTION_PANEL);
       Hide(m.MOOD_SELECTION_PANEL);
     }},
    {"MOOD1", true, [](MenuManager& m) {
       // Set before the interstitial is asked for, so the hook above finds it when the ad closes
       // and shows the loading panel. LoadingDelay1 does not wait for the ad; it runs on its own
       // time.
       m._selectedPanel = "MOOD1";
       m.setMode(1);
       if (auto* a = adsController()) a->showAdmobInterstitial();
       m.StartCoroutine(m.LoadingDelay1());
     }},
    {"MOOD2", true, [](MenuManager& m) {
       m.setMode(2);
       // With fewer than 3 unlocked levels only the notice panel opens, though the mode is already
       // set to 2. Otherwise the loading routine ends in toGameplay, which loads the scene.
       if (Save::LevelsUnlockeds.get() < 3) {
         Show(m._unLockedModePanel);
         return;
       }
       Show(m.LOADING_PANEL);
       m.StartCoroutine(m.DirectModeToGamePlay());
       Show(m.LEVEL_SELECTION_PANEL2);
       Hide(m.CAR_SELECTION_PANEL);
       Hide(m.MOOD_SELECTION_PANEL);
     }},
    {"Next", true, [](MenuManager& m) {
       Hide(m.CAR_SELECTION_PANEL);
       Show(m.LEVEL_SELECTION_PANEL1);
     }},
    {"more", true, [](MenuManager&) { Application::OpenURL(""); }},
    {"Back", true, [](MenuManager& m) {
       Hide(m.LEVEL_SELECTION_PANEL1);
       Show(m.CAR_SELECTION_PANEL);
       // Goes back to the last truck confirmed with "select", not to one merely browsed with the
       // arrows.
       m.BUSS_NO = Save::CAR_SELECTION_.get();
       m.showTruck(true);
     }},
    {"BackmodeslectiontoCar", true, [](MenuManager& m) {
       Hide(m.CAR_SELECTION_PANEL);
       Show(m.MENU_PANEL);
       m.showTruck(false);
       Hide(m.cub3);
       Hide(m.MOOD_SELECTION_PANEL);
     }},
    {"backtolevletocar", true, [](MenuManager& m) {
       Show(m.CAR_SELECTION_PANEL);
       Hide(m.LEVEL_SELECTION_PANEL1);
     }},
    {"No", true, [](MenuManager& m) { Hide(m.EXIT_PANEL); }},
    {"Yes", true, [](MenuManager&) {
       PlayerPrefs::Save();  // everything written so far is made durable before the app goes
       Application::Quit();
     }},
    {"SETTING_PANEL", true, [](MenuManager& m) {
       m.showTruck(false);
       Show(m.SETTING_PANEL);
       Hide(m.MENU_PANEL);
       m.showBannerChange();
     }},
    {"SETTING_PANELoff", true, [](MenuManager& m) {
       // Opening the settings hid the truck. It returns only when the car panel is showing, since
       // the plain menu has no truck on display.
       if (Shown(m.CAR_SELECTION_PANEL)) m.showTruck(true);
       Hide(m.SETTING_PANEL);
       Show(m.MENU_PANEL);
       if (auto* a = adsController()) a->hideAdmobBottomLeftBanner();
     }},
    {"garage", true, [](MenuManager& m) {
       // The car panel follows only after the 20 seconds that pdelay waits. CarSelection puts the
       // stored truck on display at once, and _skipButton offers the way past the wait.
       Show(m.boat);
       Show(m.cub3);
       m.StartCoroutine(m.pdelay());
       m.CarSelection();
       Show(m._skipButton);
     }},
    {"Skip", true, [](MenuManager& m) {
       auto* a = adsController();
       if (!a) return;
       a->showAdmobInterstitial();
       m.SkipCutScene();
       m.CarSelection();
     }},
    {"Back_Garage_To_Level", false, [](MenuManager& m) {
       Hide(m.CAR_SELECTION_PANEL);
       Show(m.LOADING_PANEL);
       m.StartCoroutine(m.LoadingDelay3());
       m.showTruck(false);
     }},
    {"View", true, [](MenuManager& m) {
       static const char* const flags[] = {"truck", "truck2", "truck3"};
       const Ref<GameObject>* buses[] = {&m.bus1, &m.bus2, &m.bus3};
       // Both arrays hold three entries while BUSS_NO can come from the save or from a longer
       // BUSES list, so a fourth truck has no view animation here.
       if (m.BUSS_NO < 0 || m.BUSS_NO > 2) return;
       if (auto* bus = buses[m.BUSS_NO]->get())
         if (auto* anim = bus->GetComponent<Animator>()) anim->SetBool(flags[m.BUSS_NO], true);
     }},
    {"unviewView", true, [](MenuManager&) {}},
    {"NightMode", true, [](MenuManager& m) { m.chooseLighting(0); }},
    {"DayMode", true, [](MenuManager& m) { m.chooseLighting(1); }},
    {"Day_Night_To_Truck", true, [](MenuManager& m) {
       Hide(m.day_night_Selection);
       Show(m.LOADING_PANEL);
       m.StartCoroutine(m.Day_Night_SlectionToTruckSel());
     }},
};

void MenuManager::MenuFunction(std::string Btn) {
  // Keeps the last name pressed, whether or not it is in the table; Levels reads it. The table is
  // searched from the top and the first match runs, so an unlisted name is logged as an event and
  // does nothing more.
  mode = Btn;
  if (auto* g = GameEvents::instance.get()) g->LogPanelOpenEvent(Btn);
  for (const auto& c : kCommands) {
    if (Btn != c.name) continue;
    if (c.click) click();
    c.run(*this);
    return;
  }
}

void MenuManager::click() {
  if (auto* s = myclip.get()) s->Play();
}

void MenuManager::openPage(const std::string& address) {
  Application::OpenURL(address);
  if (auto* a = adsController()) a->ShowAdmobAppOpenAd();
}

void MenuManager::showBannerChange() {
  if (auto* a = adsController()) {
    a->hideAdmobBottomLeftBanner();
    a->showAdMobRectangleBannerBottomLeft();
    a->showAdmobInterstitial();
  }
}

void MenuManager::setMode(int m) {
  _selectedMode = m;
  // The same rule as in OnDestroy: the mirror follows the registered menu only.
  if (_INSTAMENU.get() == this) selectedModeMirror = m;
}


// ------------------------------------------------------------------ mode, level and lighting

void MenuManager::chooseLighting(int value) {
  // The scene change is a second away, so the choice is stored and saved within this call, before
  // the gameplay scene can start. Invoke finds its method by the string, which has to change along
  // with the method's name.
  Hide(day_night_Selection);
  Show(LOADING_PANEL);
  Invoke("Day_Night_Selection", 1);
  Save::dayNight.set(SkyboxPrefKey, value);
  PlayerPrefs::Save();
}

void MenuManager::Levels(int Carno) {
  click();
  // The level is kept twice: in the static, which outlasts this menu, and in the save, which
  // outlasts the run.
  LEVELSELECTION_NO = Carno;
  Save::LEVEL_NO.set(Carno);
  Hide(LEVEL_SELECTION_PANEL1);
  // Here mode is the last name given to MenuFunction, not the number in _selectedMode: after
  // "MOOD1" and then "Next" it is "Next". In that case level 6 skips the garage and goes to the
  // gameplay scene if at least 3 levels are unlocked, or else shows the notice panel. Other levels
  // lead to the garage.
  if (Carno == 6 && mode != "MOOD1") {
    if (Save::LevelsUnlockeds.get() >= 3) {
      Show(LOADING_PANEL);
      Invoke("Day_Night_Selection", 1);
    } else {
      Show(_unLockedModePanel);
    }
  } else {
    Show(LOADING_PANEL);
    StartCoroutine(DirectlevelToTruckSelection());
  }
  if (auto* g = GameEvents::instance.get()) g->LogLevel(LEVELSELECTION_NO);
}

void MenuManager::Day_Night_Selection() {
  // In the tutorial the banner change and its interstitial are left out; the scene loads either
  // way.
  if (!isTutorial) showBannerChange();
  abc();
}

// The number is a build index, so reordering the scenes in the build changes which one opens.
void MenuManager::abc() { SceneManager::LoadScene(2); }

// ------------------------------------------------------------------ garage

GameObject* MenuManager::truckOnDisplay() {
  // BUSS_NO may come straight from the save, so it is checked at each use. The result is also null
  // for an empty slot in BUSES, and callers have to test it.
  if (BUSS_NO < 0 || BUSS_NO >= static_cast<int>(BUSES.size())) {
    Debug::LogError("MenuManager: truck index " + std::to_string(BUSS_NO) + " is outside BUSES (" +
                    std::to_string(BUSES.size()) + " trucks)");
    return nullptr;
  }
  return BUSES[BUSS_NO].get();
}

void MenuManager::showTruck(bool on) {
  if (auto* t = truckOnDisplay()) t->SetActive(on);
}

void MenuManager::showTruckState() {
  auto* truck = truckOnDisplay();
  if (!truck) return;
  // 1 means owned and 0 means for sale, which decides whether the select button or the buy button
  // can be used. With another stored value both stay as they are.
  int owned = Save::truckUnlocked.get(truck->name());
  if (owned == 1) {
    setInteractable(BUS_SELLECT, true);
    Hide(CAR_SELL_TEXT);
    if (BUY_BUSS) BUY_BUSS->gameObject().SetActive(false);
  } else if (owned == 0) {
    Show(CAR_SELL_TEXT);
    if (PRICE_TEXT && BUSS_NO < static_cast<int>(BUS_PRICE.size())) PRICE_TEXT->text = BUS_PRICE[BUSS_NO];
    setInteractable(BUS_SELLECT, false);
    if (BUY_BUSS) BUY_BUSS->gameObject().SetActive(true);
  }
}

void MenuManager::CarSelection() {
  click();
  BUSS_NO = Save::CAR_SELECTION_.get();
  showTruck(true);
  showTruckState();
}

void MenuManager::ArrowFunction(std::string btn) {
  // Refused before anything is touched; an unknown name would otherwise count as "Right" below.
  if (btn != "Left" && btn != "Right") return;
  click();
  showTruck(false);
  // With 3 trucks, "Right" goes from 2 to 0 and "Left" from 0 to 2. The old truck has to be hidden
  // before the index changes, because showTruck acts on whichever truck BUSS_NO names at that
  // moment.
  int count = static_cast<int>(BUSES.size());
  // Compared before stepping: a stored selection at the int range's end never wraps.
  if (btn == "Left") BUSS_NO = BUSS_NO <= 0 ? count - 1 : BUSS_NO - 1;
  else BUSS_NO = BUSS_NO >= count - 1 ? 0 : BUSS_NO + 1;
  showTruck(true);
  showTruckState();
}

void MenuManager::Selection1(std::string btn) {
  if (btn == "select") {
    click();
    // As with "MOOD1", this has to be set before the interstitial is asked for, or the hook would
    // not know that a loading panel is due.
    _selectedPanel = "select";
    Hide(CAR_SELECTION_PANEL);
    if (auto* a = adsController()) a->showAdmobInterstitial();
    auto* truck = truckOnDisplay();
    // Ownership is read from the save again instead of relying on the button's state. Only an
    // owned truck becomes the stored selection and goes on to the lighting choice, through Loading
    // and toLighting.
    if (truck && Save::truckUnlocked.get(truck->name()) == 1) {
      Save::CAR_SELECTION_.set(BUSS_NO);
      StartCoroutine(Loading());
    }
    if (truck) truck->SetActive(false);
  } else if (btn == "Buy") {
    click();
    auto* truck = truckOnDisplay();
    if (!truck) return;
    // Only the upper end needs a test, since truckOnDisplay has already refused a negative index.
    // The amount charged comes from BUS_PRICE2; BUS_PRICE is only the label.
    if (BUSS_NO >= static_cast<int>(BUS_PRICE2.size())) {
      Debug::LogError("MenuManager: no charged price for truck " + std::to_string(BUSS_NO) + " in BUS_PRICE2; not sold");
      return;
    }
    int price = BUS_PRICE2[BUSS_NO];
    bool owned = Save::truckUnlocked.get(truck->name()) == 1;
    // With 3000 coins, a price of 2500 leaves 500, and a price of exactly 3000 is still accepted
    // and leaves 0.
    int score = Save::score.get();
    // An owned truck is never sold twice: its press is refused like a purchase that fails.
    if (!owned && score >= price) {
      // Lasts to the end of this block, so both writes have to stay inside it.
      PlayerPrefs::Batch purchase;  // the coins and the truck are saved together or not at all
      Save::score.set(score - price);
      Save::truckUnlocked.set(truck->name(), 1);
      setInteractable(BUS_SELLECT, true);
      if (BUY_BUSS) BUY_BUSS->gameObject().SetActive(false);
    } else {
      // The truck makes room for the notice; "CancelNotEnough" shows it again.
      truck->SetActive(false);
      Show(notEnoughCoins);
    }
  } else if (btn == "CancelNotEnough") {
    showTruck(true);
    Hide(notEnoughCoins);
  }
}

// ------------------------------------------------------------------ timed transitions

namespace {
// Frame times are floats a hair off 1/fps (0.02f is just below 0.02), so a sum of them may
// fall short of a whole duration by far less than a frame: within the clock's allowance, it
// is reached.
bool reached(double elapsed, double duration) { return Clock::reached(elapsed, duration); }
}  // namespace

// The routine shared by the loading screens: it fills the bar over two seconds, holds it full for
// holdSeconds and then calls finalStep on this menu. It does not touch LOADING_PANEL itself; the
// final steps hide it.
Routine MenuManager::TimedLoading(float holdSeconds, Step finalStep) {
  const double loadingTime = 2;
  double elapsed = 0;
  // The test follows the wait, so the round that reaches two seconds has already written 100% and
  // left it up for a frame before the hold begins. After 1 second progress is 0.5 and the text
  // reads "50%".
  do {
    elapsed += Time::deltaTime();
    // Uses the same test as the loop's end. Without it, a sum of frame times a hair under 2 would
    // end the loop with the bar just short of full.
    float progress = reached(elapsed, loadingTime) ? 1.0f : Mathf::Clamp01(static_cast<float>(elapsed / loadingTime));
    if (percentageText) percentageText->text = std::to_string(Mathf::RoundPercent(progress)) + "%";
    if (loadingBar) loadingBar->fillAmount = progress;
    co_await NextFrame{};
  } while (!reached(elapsed, loadingTime));
  co_await WaitForSeconds{holdSeconds};
  (this->*finalStep)();
}

// These routines differ only in their hold and their final step: a hold of 5 makes about 7 seconds
// with the bar, a hold of 2 about 4.
Routine MenuManager::LoadingDelay1() { return TimedLoading(5, &MenuManager::toModeOneLevels); }
Routine MenuManager::LoadingDelay2() { return TimedLoading(5, &MenuManager::toModeSelection); }
Routine MenuManager::LoadingDelay3() { return TimedLoading(5, &MenuManager::toLevelsFromGarage); }
Routine MenuManager::Loading() { return TimedLoading(2, &MenuManager::toLighting); }
Routine MenuManager::DirectlevelToTruckSelection() { return TimedLoading(2, &MenuManager::toGarage); }
Routine MenuManager::DirectModeToGamePlay() { return TimedLoading(5, &MenuManager::toGameplay); }
Routine MenuManager::Day_Night_SlectionToTruckSel() { return TimedLoading(5, &MenuManager::toGarage); }

void MenuManager::toModeOneLevels() {
  Hide(LOADING_PANEL);
  Show(LEVEL_SELECTION_PANEL1);
  Hide(CAR_SELECTION_PANEL);
  Hide(MOOD_SELECTION_PANEL);
}
void MenuManager::toModeSelection() {
  Hide(LOADING_PANEL);
  Hide(LEVEL_SELECTION_PANEL1);
  Hide(LEVEL_SELECTION_PANEL2);
  Show(MOOD_SELECTION_PANEL);
}
void MenuManager::toLevelsFromGarage() {
  Hide(LOADING_PANEL);
  Show(LEVEL_SELECTION_PANEL1);
}
void MenuManager::toLighting() {
  Hide(LOADING_PANEL);
  Show(day_night_Selection);
}
void MenuManager::toGarage() {
  Hide(LOADING_PANEL);
  Show(CAR_SELECTION_PANEL);
  showTruck(true);
}
void MenuManager::toGameplay() {
  Hide(LOADING_PANEL);
  // Joins the path that the lighting and level buttons take, so the tutorial's exception for ads
  // holds here too.
  Day_Night_Selection();
}

Routine MenuManager::DN() {
  Show(fstbtn);
  co_await WaitForSeconds{5};
  // Shown before the other is hidden, both in one frame, so there is no moment without a button.
  Show(SCNDBTN);
  Hide(fstbtn);
}

Routine MenuManager::pdelay() {
  Hide(MENU_PANEL);
  co_await WaitForSeconds{20};
  Show(CAR_SELECTION_PANEL);
  // Hidden a second time because another button may have opened the menu panel during the 20
  // seconds.
  Hide(MENU_PANEL);
  Hide(boat);
  Hide(_skipButton);
}

void MenuManager::SkipCutScene() {
  Hide(MENU_PANEL);
  Show(CAR_SELECTION_PANEL);
  Hide(boat);
}

// ------------------------------------------------------------------ settings

void MenuManager::UpdateSettingsUI() {
  // 0 stands for ui and 1 for stering; for other values nothing is changed or saved. Only the
  // button that leads to the other choice stays usable, and the choice is stored under the key
  // that Awake reads.
  if (control_Counter != 0 && control_Counter != 1) return;
  bool wheel = control_Counter == 1;
  enableImage(stering, wheel);
  enableImage(ui, !wheel);
  setInteractable(next, !wheel);
  setInteractable(previous, wheel);
  Save::STERING_C.set(control_Counter);
}

void MenuManager::ControlsShifterNext() {
  // From 0 the count becomes 1. From 1 it reaches 2 and wraps to 0, and UpdateSettingsUI then sets
  // the images and both buttons to match.
  int before = control_Counter++;
  if (before == 0) setInteractable(next, false);
  if (control_Counter >= 2) {
    control_Counter = 0;
    setInteractable(next, true);
    setInteractable(previous, false);
  }
  UpdateSettingsUI();
}

void MenuManager::ControlsShifterPrvious() {
  // From 1 the count falls to 0. UpdateSettingsUI then disables previous and enables next, so the
  // way on is forward again.
  --control_Counter;
  if (control_Counter == 0) setInteractable(previous, false);
  if (control_Counter >= 1) {
    control_Counter = 1;
    setInteractable(next, false);
    setInteractable(previous, true);
  }
  UpdateSettingsUI();
}

// ------------------------------------------------------------------ tutorial and idle check

Routine MenuManager::Tutorial() {
  Debug::Log("Enter key to be pressed Waiting for the ...");
  StartCoroutine(ShakeTutorialButtons());
  co_await WaitUntil{[this] { return !isTutorial; }};
}

Routine MenuManager::ShakeTutorialButtons() {
  // Holds each button's pose from before the shaking. Each frame adds its offset to this fixed
  // position, so the offsets do not pile up. Entries that are empty or have no RectTransform are
  // left out.
  struct Shaken { Ref<Transform> t; Vector3 position; Quaternion rotation; };
  std::vector<Shaken> buttons;
  for (auto& b : TutorialsButtons)
    if (b)
      if (auto* rect = dynamic_cast<RectTransform*>(&b->transform()))
        buttons.push_back({Ref<Transform>(rect), rect->localPosition(), rect->localRotation()});
  double elapsed = 0;
  while (!reached(elapsed, shakeDuration)) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      // A cosine in time, with button i running i times shakeDelay seconds behind the first. At
      // elapsed 0 the first button stands shakeMagnitude above its place, and the factor 5 makes
      // one full swing last about 1.26 seconds.
      float y = shakeMagnitude * std::cos(5 * (static_cast<float>(elapsed) - shakeDelay * static_cast<float>(i)));
      if (auto* t = buttons[i].t.get()) t->setLocalPosition(buttons[i].position + Vector3{0, y, 0});
    }
    elapsed += Time::deltaTime();
    co_await NextFrame{};
  }
  // Time runs out at some point within a swing, so the buttons are put back exactly where they
  // began.
  for (auto& b : buttons) {
    if (auto* t = b.t.get()) {
      t->setLocalPosition(b.position);
      t->setLocalRotation(b.rotation);
    }
  }
}

void MenuManager::OnApplicationPause(bool paused) {
  // Going into the background only records the time; the check runs on the way back.
  if (GameRules::ResumedFromPause(paused, lastActiveTime)) CheckSessionExpiry();
}

void MenuManager::OnApplicationFocus(bool focused) {
  // Gaining focus runs the same check. Below the limit it also moves lastActiveTime to now, so the
  // next check counts from here.
  if (focused) CheckSessionExpiry();
}

void MenuManager::CheckSessionExpiry() {
  if (GameRules::IdleLimitReached(lastActiveTime, inactiveDuration)) SessionExpired();
}

void MenuManager::SessionExpired() { GameRules::LogSessionExpired(); }

// ------------------------------------------------------------------ free coins

void MenuManager::FreeCoins() {
  Debug::Log("FreeCoins called");
  auto* a = adsController();
  // Without the advertising controller this returns before any coins are paid; GiveReward pays
  // without that condition.
  if (!a) {
    Debug::LogError("AdsManager instance is null");
    return;
  }
  a->showAdmobInterstitial();
  GameRules::PayCoinReward();
}

void MenuManager::GiveReward() { GameRules::PayCoinReward(); }

void MenuManager::Register(TypeBuilder<MenuManager>& t) {
  t.staticField("LEVELSELECTION_NO", &MenuManager::LEVELSELECTION_NO);
  t.staticField("_INSTAMENU", &MenuManager::_INSTAMENU);
  t.staticField("selectedModeMirror", &MenuManager::selectedModeMirror);
  t.staticField("skyboxPrefKeyMirror", &MenuManager::skyboxPrefKeyMirror);
  t.field("MENU_PANEL", &MenuManager::MENU_PANEL);
  t.field("CAR_SELECTION_PANEL", &MenuManager::CAR_SELECTION_PANEL);
  t.field("MOOD_SELECTION_PANEL", &MenuManager::MOOD_SELECTION_PANEL);
  t.field("menumuci", &MenuManager::menumuci);
  t.field("cub3", &MenuManager::cub3);
  t.field("okpanel", &MenuManager::okpanel);
  t.field("SCNDBTN", &MenuManager::SCNDBTN);
  t.field("fstbtn", &MenuManager::fstbtn);
  t.field("boat", &MenuManager::boat);
  t.field("bus1", &MenuManager::bus1);
  t.field("bus2", &MenuManager::bus2);
  t.field("bus3", &MenuManager::bus3);
  t.field("particals", &MenuManager::particals);
  t.field("particals2", &MenuManager::particals2);
  t.field("LEVEL_SELECTION_PANEL1", &MenuManager::LEVEL_SELECTION_PANEL1);
  t.field("LEVEL_SELECTION_PANEL2", &MenuManager::LEVEL_SELECTION_PANEL2);
  t.field("LOADING_PANEL", &MenuManager::LOADING_PANEL);
  t.field("EXIT_PANEL", &MenuManager::EXIT_PANEL);
  t.field("SETTING_PANEL", &MenuManager::SETTING_PANEL);
  t.field("day_night_Selection", &MenuManager::day_night_Selection);
  t.field("notEnoughCoins", &MenuManager::notEnoughCoins);
  t.field("_unLockedModePanel", &MenuManager::_unLockedModePanel);
  t.field("BUS_PRICE", &MenuManager::BUS_PRICE);
  t.field("BUSCASH_TEXT", &MenuManager::BUSCASH_TEXT);
  t.field("PRICE_TEXT", &MenuManager::PRICE_TEXT);
  t.field("BUSCASH_TEXT2", &MenuManager::BUSCASH_TEXT2);
  t.field("Price_Text1", &MenuManager::Price_Text1);
  t.field("BUSES", &MenuManager::BUSES);
  t.field("BUS_PRICE2", &MenuManager::BUS_PRICE2);
  t.field("BUS_SELLECT", &MenuManager::BUS_SELLECT);
  t.field("BUY_BUSS", &MenuManager::BUY_BUSS);
  t.field("CAR_SELL_TEXT", &MenuManager::CAR_SELL_TEXT);
  t.field("BUSS_NO", &MenuManager::BUSS_NO);
  t.field("myclip", &MenuManager::myclip);
  t.field("SkyboxPrefKey", &MenuManager::SkyboxPrefKey);
  t.field("isTutorial", &MenuManager::isTutorial);
  t.field("TutorialsButtons", &MenuManager::TutorialsButtons);
  t.field("shakeDuration", &MenuManager::shakeDuration);
  t.field("shakeMagnitude", &MenuManager::shakeMagnitude);
  t.field("shakeDelay", &MenuManager::shakeDelay);
  t.field("_selectedMode", &MenuManager::_selectedMode);
  t.field("_selectedPanel", &MenuManager::_selectedPanel);
  t.field("mode", &MenuManager::mode);
  t.field("inactiveDuration", &MenuManager::inactiveDuration);
  t.field("lastActiveTime", &MenuManager::lastActiveTime);
  t.field("_internetPanel", &MenuManager::_internetPanel);
  t.field("_skipButton", &MenuManager::_skipButton);
  t.field("percentageText", &MenuManager::percentageText);
  t.field("loadingBar", &MenuManager::loadingBar);
  t.field("ui", &MenuManager::ui);
  t.field("stering", &MenuManager::stering);
  t.field("next", &MenuManager::next);
  t.field("previous", &MenuManager::previous);
  t.field("control_Counter", &MenuManager::control_Counter);
  t.field("RateUsLink", &MenuManager::RateUsLink);
  t.field("brisoadsLink", &MenuManager::brisoadsLink);
  t.field("kelvanddsLink", &MenuManager::kelvanddsLink);
  t.field("ostreladsLink", &MenuManager::ostreladsLink);
  t.field("moregameLink", &MenuManager::moregameLink);
  t.field("PrivacyPolicyLink", &MenuManager::PrivacyPolicyLink);
  t.method("MenuFunction", &MenuManager::MenuFunction);
  t.method("Levels", &MenuManager::Levels);
  t.method("ArrowFunction", &MenuManager::ArrowFunction);
  t.method("Selection1", &MenuManager::Selection1);
  t.method("CarSelection", &MenuManager::CarSelection);
  t.method("ani", &MenuManager::ani);
  t.method("Restart", &MenuManager::Restart);
  t.method("FreeCoins", &MenuManager::FreeCoins);
  t.method("GiveReward", &MenuManager::GiveReward);
  t.method("ControlsShifterNext", &MenuManager::ControlsShifterNext);
  t.method("ControlsShifterPrvious", &MenuManager::ControlsShifterPrvious);
  t.method("UpdateSettingsUI", &MenuManager::UpdateSettingsUI);
  // chooseLighting and Levels pass this name to Invoke as a string, so all three places have to
  // change together.
  t.method("Day_Night_Selection", &MenuManager::Day_Night_Selection);
  t.method("abc", &MenuManager::abc);
  t.method("SkipCutScene", &MenuManager::SkipCutScene);
  t.method("CheckSessionExpiry", &MenuManager::CheckSessionExpiry);
  t.method("SessionExpired", &MenuManager::SessionExpired);
}
static const TypeRegistration<MenuManager> reg("MenuManager");
