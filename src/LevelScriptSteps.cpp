/*
 * Carries out the shared level steps by looking up the game manager on each call, so no script has
 * to hold a reference to it. CARS_NO selects the truck and the level table, keyed by script type,
 * gives the place; Place brings the two together.
 */
#include "LevelScriptSteps.h"

#include "AdsManager/AdsManager.h"
#include "GameManager.h"
#include "JobInstructions.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"

namespace LevelScriptSteps {

GameObject* DrivableTruck() {
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  return gm ? gm->selectedTruck() : nullptr;
}

void ShowDrivableTruck(bool shown) {
  if (GameObject* truck = DrivableTruck()) truck->SetActive(shown);
}

GameObject* DisplayTruck(const std::vector<Ref<GameObject>>& displayTrucks) {
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  // The bound is that of the script's own array, which may be shorter than the manager's: with two
  // entries and CARS_NO 2 the result is nullptr and no display truck changes.
  if (!gm || gm->CARS_NO < 0 || gm->CARS_NO >= static_cast<int>(displayTrucks.size())) return nullptr;
  return displayTrucks[gm->CARS_NO].get();
}

void ShowDisplayTruck(const std::vector<Ref<GameObject>>& displayTrucks, bool shown) {
  if (GameObject* truck = DisplayTruck(displayTrucks)) truck->SetActive(shown);
}

void BannerReset() { AdsManager::BannerReset(); }

void Interstitial() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->showAdmobInterstitial();
}

const HandOver* HandOverOf(const Component& script) {
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  // The key is the script's type name, so the table's entry has to carry exactly that name.
  const HandOver* at = gm ? gm->levelTable.handOver(script.typeName()) : nullptr;
  if (!at)
    Debug::LogError(std::string(script.typeName()) + " on " + script.gameObject().path() +
                    ": the level table has no hand-over for it; the truck stays where it is.");
  return at;
}

void MoveTo(GameObject& go, const HandOver& at) {
  go.transform().setRotation(Quaternion::Euler(0, at.yaw, 0));
  go.transform().setPosition(at.position);
}

void Place(bool flag, const Component& script) {
  if (!flag) return;
  GameObject* truck = DrivableTruck();
  if (!truck) return;
  // Looked up last, so the missing hand-over is logged only when the flag is set and there is a
  // truck to move.
  if (const HandOver* at = HandOverOf(script)) MoveTo(*truck, *at);
}

void ShowCargo(const Ref<GameObject>& truck0, const Ref<GameObject>& truck1, const Ref<GameObject>& truck2) {
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  if (!gm) return;
  switch (gm->CARS_NO) {
    case 2: Show(truck2); break;
    case 1: Show(truck1); break;
    case 0: Show(truck0); break;
    default: break;
  }
}

void OpenInstructions() {
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  if (!gm) return;
  Show(gm->_instructionsPanel);
  // The typewriter sets this reference in its Awake; until then the panel shows without new text.
  // The level number also serves as the index of the instruction.
  if (JobInstructions* typewriter = JobInstructions::_jobInstructions.get())
    typewriter->StartTypingInstruction(gm->LEVELS_NO);
}

const std::string& TagOf(const Collider& other) { return other.tag(); }
const std::string& NameOf(const Collider& other) { return other.name(); }
bool IsPlayer(const Collider& other) { return TagOf(other) == "Player"; }

}  // namespace LevelScriptSteps
