// Level buttons and the mode badge read the store before their first frame; a button
// whose name is no level number, or that lacks its children, is left as the scene made it.
#include <gtest/gtest.h>

#include "Level_Unlocked3.h"
#include "Mode_Unlocked.h"
#include "platform/ui/Widgets.h"
#include "support/ProcessFixture.h"

namespace {

// Builds level buttons and a mode badge in code, writes the unlocked and current level to
// PlayerPrefs, runs one frame and checks what the scripts made of them. The current level reads
// "Played", another level up to the unlocked one reads "Play", and a higher one is "Locked", not
// clickable and shows its lock. Children are found by position, 2 for the status text and 3 for
// the lock, so their order matters. Buttons are built inactive and woken by the test, after any
// store values are written.
class LevelButtonTest : public ProcessFixture {
 protected:
  // A button with `children` children; child 2 carries a text reading "Play".
  static GameObject* makeButton(const std::string& name, int children = 4) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<Button>();
    for (int i = 0; i < children; ++i) {
      GameObject* c = GameObject::Create("c" + std::to_string(i), go);
      if (i == 2) c->AddComponent<Text>()->text = "Play";
    }
    go->AddComponent<Level_Unlocked3>();
    return go;
  }
  // Needs at least three children, with a Text on the third; lockShown below needs four, so it
  // must not be called on a button built with fewer.
  static std::string status(GameObject* b) { return b->transform().GetChild(2)->gameObject().GetComponent<Text>()->text; }
  static bool lockShown(GameObject* b) { return b->transform().GetChild(3)->gameObject().activeSelf(); }
  static bool loggedError(const std::string& part) {
    for (auto& e : Log::get().entries())
      if (e.level == LogLevel::Error && e.text.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LevelButtonTest, StatusByUnlockedAndCurrentLevel) {
  struct Case { int unlocked, current, level; const char* text; bool interactable, lock; };
  const Case cases[] = {
      {0, 0, 0, "Played", true, false}, {0, 0, 1, "Locked", false, true},  {3, 2, 2, "Played", true, false},
      {3, 2, 3, "Play", true, false},   {3, 2, 0, "Play", true, false},    {3, 2, 4, "Locked", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Clears the scene and the store between cases, so an earlier case's button or saved levels
    // cannot affect this one.
    Engine::reset();
    Store::abandon();
    PlayerPrefs::SetInt("LevelsUnlockeds", c.unlocked);
    PlayerPrefs::SetInt("CurrentLevel", c.current);
    GameObject* b = makeButton(std::to_string(c.level));
    b->SetActive(true);
    Engine::get().runFrame(1.0 / 60);
    EXPECT_EQ(status(b), c.text);
    EXPECT_EQ(b->GetComponent<Button>()->interactable, c.interactable);
    EXPECT_EQ(lockShown(b), c.lock);
    EXPECT_EQ(b->GetComponent<Level_Unlocked3>()->levelnums, c.level);
  }
}

TEST_F(LevelButtonTest, SetupErrorsLeaveTheButtonAsItWas) {
  // Each button has one fault: this one has four children but a name that is not a number, the
  // next a valid number but only three children.
  GameObject* named = makeButton("Level2");
  GameObject* few = makeButton("3", 3);
  named->SetActive(true);
  few->SetActive(true);
  Engine::get().runFrame(1.0 / 60);
  EXPECT_TRUE(loggedError("\"Level2\" is not a level number"));
  EXPECT_TRUE(loggedError("needs at least 4 children"));
  EXPECT_EQ(status(named), "Play");
  EXPECT_TRUE(named->GetComponent<Button>()->interactable);
  // Children start active, so a lock still shown means the script stopped before touching it.
  EXPECT_TRUE(lockShown(named));
}

TEST_F(LevelButtonTest, ModeBadgeShownBelowThreeUnlockedLevels) {
  // 2 and 3 sit on either side of the limit; 0 is an empty start and 9 lies well past it.
  for (int unlocked : {0, 2, 3, 9}) {
    SCOPED_TRACE(unlocked);
    Engine::reset();
    Store::abandon();
    PlayerPrefs::SetInt("LevelsUnlockeds", unlocked);
    GameObject* mode = GameObject::Create("Mode2Button");
    GameObject* badge = GameObject::Create("LockBadge", mode);
    badge->SetActive(unlocked >= 3);  // the opposite of what it should become
    mode->AddComponent<Mode_Unlocked>();
    Engine::get().runFrame(1.0 / 60);
    EXPECT_EQ(badge->activeSelf(), unlocked < 3);
  }
}

}  // namespace
