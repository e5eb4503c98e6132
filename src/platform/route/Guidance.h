#pragma once
// What the player is asked to do next, and the read-outs that point the way.
//
// A level's route object carries its stages as children with an ObjectiveStage each, in
// order ("Walk to the dock", "Drive to the loading bay", "Deliver the cargo to the depot").
// A stage is done once the one it asks to move (the walking driver or the truck) has come
// within `radius` of its target; the last stage is never done. RouteGuide, on a HUD object,
// shows the current stage with its distance, turns the goal arrow towards its target as seen
// from the camera, shows the truck's speed and gear, and lays out the minimap.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/route/Route.h"

class GameObject;
class Text;

class ObjectiveStage : public Component {
 public:
  static void Register(TypeBuilder<ObjectiveStage>& t);
  const char* typeName() const override { return "ObjectiveStage"; }
  std::string text;           // the one-line objective
  Ref<GameObject> target;     // where to go
  bool walking = false;       // the driver walks this stage (else the truck drives it)
  Ref<GameObject> controls;   // shown while this stage is played (a walking stick), else hidden
  float radius = 7.0f;        // m: this close to the target, the stage is done
  bool done = false;          // set once reached
};

// The minimap's contents, in the map's own square (-1..1 each way, +y up on screen), laid
// out each frame by RouteGuide; the window draws it.
class Minimap : public Component {
 public:
  static void Register(TypeBuilder<Minimap>& t);
  const char* typeName() const override { return "Minimap"; }
  float range = 220.0f;       // m from the centre to the map's edge
  float walkingRange = 60.0f; // m, while the driver walks
  bool headingUp = true;      // the map turns with the player (else north up)
  float playerLow = -0.45f;   // heading up and driving: the player's place below the centre
  std::vector<Vector2> road;  // the route's centre line, clipped to nothing: the painter clips
  Vector2 player;             // the player's place
  float playerHeading = 0;    // degrees clockwise on screen
  Vector2 goal;
  bool goalShown = false;
};

// A caption over a fade: its Text is drawn while the fade covers the screen ("Loading cargo").
class FadeCaption : public Behaviour {
 public:
  static void Register(TypeBuilder<FadeCaption>& t);
  const char* typeName() const override { return "FadeCaption"; }
  Ref<GameObject> fade;
  void Update() override;
  static bool anyFadeShown();  // some captioned fade covers the screen now
};

class RouteGuide : public Behaviour {
 public:
  static void Register(TypeBuilder<RouteGuide>& t);
  const char* typeName() const override { return "RouteGuide"; }
  Ref<GameObject> arrow;       // the goal arrow: turned to point at the objective
  Ref<Text> objectiveText;     // "Drive to the loading point (120 m)"
  Ref<Text> speedText;         // "54"
  Ref<Text> gearText;          // "3", "N", "R"
  Ref<Minimap> minimap;
  std::vector<Ref<GameObject>> panels;  // while one of these is up, the read-outs stand aside
  std::vector<Ref<GameObject>> shots;   // finish cameras: while one is up, the driving controls go too
  Ref<GameObject> drivingControls;      // hidden while the driver walks and while a fade is up
  Ref<GameObject> cover;                // a blank screen while the driving camera has no truck to follow
  void Update() override;

  // The stage being played on the live route (the first not done), or nullptr.
  static ObjectiveStage* currentStage();
  // Who the stage moves: the walking driver or the truck, whichever is live.
  static GameObject* subject(const ObjectiveStage* stage);
  // Metres still to go: along the road from the truck's progress when driving to a place on
  // the road, else straight.
  static float distanceToGo(const Route& route, const ObjectiveStage& stage, GameObject& who);
  // What the goal arrow points at: the road kAimAhead metres beyond the truck's progress
  // (the target itself once it is nearer, or when it is walked to or lies off the road).
  static Vector3 aimPoint(const Route& route, const ObjectiveStage& stage, const GameObject& who);
  static constexpr float kAimAhead = 40.0f;
  // Degrees clockwise on screen from straight up to `target`, seen from the viewing camera
  // (or, with no camera, from behind `who`).
  static float screenBearing(Vector3 target, const GameObject& who);

 private:
  void layOutMap(const Route& route, const GameObject& who, const ObjectiveStage* stage);
  // Where the stage's target lies along the road (unused for a walked stage): found once per
  // update for both the arrow and the distance, as it is a search of the whole road.
  static Route::Place goalPlace(const Route& route, const ObjectiveStage& stage);
  static float distanceToGo(const Route& route, const ObjectiveStage& stage, GameObject& who, const Route::Place& goal);
  static Vector3 aimPoint(const Route& route, const ObjectiveStage& stage, const GameObject& who, const Route::Place& goal);
  bool standAside();  // hides or shows the read-outs for the panels and fades; true while a panel or shot is up
  void switchControls(const ObjectiveStage* stage);
  void coverEmptyView();
  void fadeMarkers();
  static constexpr float kFadeNear = 10.0f, kFadeFar = 40.0f;  // m: the column gone, and whole
  // The truck's progress along the route, or (before it has been on the road) its nearest place.
  static float progressOf(const Route& route, Vector3 here);
};
