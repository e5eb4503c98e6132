#pragma once
// The steps every level script is built from. Each script only chooses which of its
// scene objects go into which step; the steps themselves live here, once.
#include <string>
#include <vector>

#include "GameRules.h"
#include "LevelTable.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace LevelScriptSteps {

// Show or hide scene objects (absent ones are skipped), one or several at a time.
using GameRules::Hide;
using GameRules::Show;
template <class... More>
void Show(const Ref<GameObject>& first, const Ref<GameObject>& second, const More&... more) {
  Show(first);
  Show(second, more...);
}
template <class... More>
void Hide(const Ref<GameObject>& first, const Ref<GameObject>& second, const More&... more) {
  Hide(first);
  Hide(second, more...);
}

// The drivable truck: the level-play controller's CARS_ALL[CARS_NO] (nullptr when absent).
GameObject* DrivableTruck();
void ShowDrivableTruck(bool shown);
// Entry CARS_NO of a script's display-truck array (nullptr when absent).
GameObject* DisplayTruck(const std::vector<Ref<GameObject>>& displayTrucks);
void ShowDisplayTruck(const std::vector<Ref<GameObject>>& displayTrucks, bool shown);

void BannerReset();  // every banner hidden, then the top-left one shown
// Ask for an interstitial when the advertising controller exists.
void Interstitial();

// Where the level table (GameManager.handOvers) says this loading point's script hands the
// truck over, or nullptr (said in the log).
const HandOver* HandOverOf(const Component& script);
// Turns an object to the hand-over's yaw (pitch and roll 0), then moves it to its position.
void MoveTo(GameObject& go, const HandOver& at);
// With the flag set, hands the drivable truck over at the script's place (MoveTo).
void Place(bool flag, const Component& script);

// Shows the cargo object of the selected truck number (0, 1, 2); other numbers show none.
void ShowCargo(const Ref<GameObject>& truck0, const Ref<GameObject>& truck1, const Ref<GameObject>& truck2);

// Shows the instruction panel, then types the instruction of the level being played.
void OpenInstructions();

// The tag and the name of the object a collider entering a loading point belongs to.
const std::string& TagOf(const Collider& other);
const std::string& NameOf(const Collider& other);
// Whether that object is the player's ("Player"-tagged).
bool IsPlayer(const Collider& other);

}  // namespace LevelScriptSteps
