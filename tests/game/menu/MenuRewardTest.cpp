// Rewards of the menu pay into "score" whatever is missing around them; the fly-in plays
// only with a coin counter and a button record. The tutorial panel comes back by itself.
#include <gtest/gtest.h>

#include <limits>

#include "CoinsCanvas/CoinsManager.h"
#include "CoinsCanvas/CurrentButton.h"
#include "MenuManager.h"
#include "TutorialPanel.h"
#include "support/ProcessFixture.h"

namespace {

class MenuRewardTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
  }
  static void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(dt);
  }
  static int logged(const std::string& text) {
    int n = 0;
    for (auto& e : Log::get().entries()) n += e.text == text;
    return n;
  }
  CoinsManager* addCounter() {
    GameObject* holder = GameObject::Create("Counter");
    holder->SetActive(false);
    GameObject* coin = GameObject::Create("Coin");
    coin->SetActive(false);
    auto* c = holder->AddComponent<CoinsManager>();
    c->animatedCoinPrefab = coin;
    c->target = &holder->transform();
    c->maxCoins = 5;
    holder->SetActive(true);
    return c;
  }
  MenuManager* menu = nullptr;
};

TEST_F(MenuRewardTest, GiveRewardPaysWithoutCounterOrButtonRecord) {
  menu->GiveReward();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 500);
  CoinsManager* counter = addCounter();
  menu->GiveReward();  // a counter but no button record: paid, nothing flies
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 1000);
  EXPECT_EQ(counter->idleCoins(), 5);
  GameObject::Create("Record")->AddComponent<CurrentButton>();
  menu->GiveReward();  // both present: the coins fly from the recorded (zero) position
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 1500);
  EXPECT_EQ(counter->idleCoins(), 0);
}

TEST_F(MenuRewardTest, FreeCoinsWithoutTheAdvertisingControllerPaysNothing) {
  addCounter();
  GameObject::Create("Record")->AddComponent<CurrentButton>();
  menu->FreeCoins();
  EXPECT_EQ(logged("FreeCoins called"), 1);
  EXPECT_EQ(logged("AdsManager instance is null"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("score"));
}

TEST_F(MenuRewardTest, ButtonRecordKeepsThePreviousPositionWhenNothingIsSelected) {
  auto* record = GameObject::Create("Record")->AddComponent<CurrentButton>();
  GameObject* button = GameObject::Create("RewardButton");
  button->transform().setPosition({4, 5, 6});
  EventSystem::SetSelectedGameObject(button);
  record->UpdateSelectedButton();
  EXPECT_EQ(record->currentButton, (Vector3{4, 5, 6}));
  EXPECT_EQ(logged("Selected Button: RewardButton"), 1);
  EventSystem::SetSelectedGameObject(nullptr);
  record->UpdateSelectedButton();
  EXPECT_EQ(logged("No button is currently selected."), 1);
  EXPECT_EQ(record->currentButton, (Vector3{4, 5, 6}));
  // A second record in the same scene does not take over.
  GameObject::Create("Record2")->AddComponent<CurrentButton>();
  EXPECT_EQ(CurrentButton::Instance.get(), record);
}

TEST_F(MenuRewardTest, TutorialPanelComesBackTwoSecondsAfterItWasHidden) {
  GameObject* panel = GameObject::Create("TutorialPanel");
  GameObject* hand = GameObject::Create("GasHand");
  GameObject* gas = GameObject::Create("Gas");
  auto* t = panel->AddComponent<TutorialPanel>();
  t->_tutorialPanel = panel;
  t->gasHand = hand;
  t->gas = gas;
  frames(1);
  panel->SetActive(false);
  hand->SetActive(false);
  gas->SetActive(false);
  frames(19);
  EXPECT_FALSE(panel->activeSelf());
  frames(1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_TRUE(gas->activeSelf());
}

}  // namespace

namespace {

// A balance or a selection at the end of the int range (a stored maximum) is held there,
// never wrapped to a negative number.
TEST_F(MenuRewardTest, SumsAtTheEndOfTheIntRangeHoldThere) {
  PlayerPrefs::SetInt("score", std::numeric_limits<int>::max() - 100);
  menu->GiveReward();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), std::numeric_limits<int>::max());
  menu->GiveReward();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), std::numeric_limits<int>::max());

  for (GameObject* t : {GameObject::Create("T0"), GameObject::Create("T1")}) menu->BUSES.push_back(Ref<GameObject>(t));
  struct Step {
    int from;
    const char* arrow;
    int to;
  };
  for (Step s : {Step{std::numeric_limits<int>::max(), "Right", 0}, Step{std::numeric_limits<int>::min(), "Left", 1},
                 Step{1, "Right", 0}, Step{0, "Left", 1}}) {
    menu->BUSS_NO = s.from;
    menu->ArrowFunction(s.arrow);
    EXPECT_EQ(menu->BUSS_NO, s.to) << s.from << " " << s.arrow;
  }
}

}  // namespace
