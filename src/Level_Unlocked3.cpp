/*
 * Sets up one level button from the saved progress. Start reads the level number from the object's
 * name and checks the child count before it changes anything, so a failed check leaves the button
 * as the scene has it.
 */
#include "Level_Unlocked3.h"

#include <charconv>

#include "platform/core/Debug.h"
#include "platform/store/SaveSchema.h"
#include "platform/ui/Widgets.h"

namespace {

Text* statusText(Transform& button) {
  return button.GetChild(2)->gameObject().GetComponentInChildren<Text>(true);
}

}  // namespace

void Level_Unlocked3::Start() {
  const std::string& n = name();
  int parsed = 0;
  // Parsing stops at the first character that is no digit: "12a" gives 12 without an error, and
  // only the comparison of end with the name's end refuses it.
  auto [end, err] = std::from_chars(n.data(), n.data() + n.size(), parsed);
  if (n.empty() || err != std::errc() || end != n.data() + n.size()) {
    Debug::LogError("Level_Unlocked3 on " + gameObject().path() + ": the object name \"" + n +
                    "\" is not a level number; button left as it is");
    return;
  }
  if (transform().childCount() < 4) {
    Debug::LogError("Level_Unlocked3 on " + gameObject().path() + ": needs at least 4 children (status text at 2, lock at 3)");
    return;
  }
  levelnums = parsed;
  auto* button = GetComponent<Button>();
  GameObject& lock = transform().GetChild(3)->gameObject();
  Text* status = statusText(transform());

  int unlocked = Save::LevelsUnlockeds.get();
  // The stored number is itself unlocked: with 2 stored, buttons 0 to 2 pass and button 3 is
  // locked.
  if (unlocked < levelnums) {
    if (button) button->interactable = false;
    lock.SetActive(true);
    if (status) status->text = "Locked";
    return;
  }
  int current = Save::CurrentLevel.get();
  // With a current level below the stored next one, the button keeps its scene state.
  if (current >= Save::nextUnlockedLeve.get()) {
    if (button) button->interactable = true;
    lock.SetActive(false);
    Debug::Log("LevelStatus" + std::to_string(levelnums) + "Level_Status=>1" + std::to_string(current));
    if (status) status->text = levelnums == current ? "Played" : "Play";
  }
}

void Level_Unlocked3::Register(TypeBuilder<Level_Unlocked3>& t) {
  t.field("levelnums", &Level_Unlocked3::levelnums);
}
static const TypeRegistration<Level_Unlocked3> reg("Level_Unlocked3");
