#include "platform/route/Guidance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Light.h"
#include "platform/core/LiveList.h"
#include "platform/core/Registry.h"
#include "platform/render/Marker.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/PlayerCamera.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/WalkingController.h"

namespace {
float flatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
float yawOf(Vector3 d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }
float wrap360(float a) {
  // fmod keeps the sign of a, so -450 becomes -90 and needs the extra turn to reach 270.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

std::string gearName(const TruckController& truck) {
  int g = truck.gear();
  return g < 0 ? "R" : g == 0 ? "N" : std::to_string(g);
}
}  // namespace

// Child order is playing order. A stage without a target is passed over, as callers read the
// target unchecked. Once all are done the last one is still returned, so the read-outs keep
// pointing at it and callers must test `done` themselves.
ObjectiveStage* RouteGuide::currentStage() {
  Route* route = Route::live();
  if (!route) return nullptr;
  ObjectiveStage* last = nullptr;
  for (auto& child : route->gameObject().children()) {
    auto* stage = child->GetComponent<ObjectiveStage>();
    if (!stage || !stage->target) continue;
    if (!stage->done) return stage;
    last = stage;
  }
  return last;
}

// A walking stage falls back to the truck when no walker is active; nullptr means that neither is
// there.
GameObject* RouteGuide::subject(const ObjectiveStage* stage) {
  if (stage && stage->walking)
    if (WalkingController* w = WalkingController::active()) return w->gameObjectPtr();
  if (TruckController* t = VehicleControls::activeTruck()) return t->gameObjectPtr();
  return nullptr;
}

Route::Place RouteGuide::goalPlace(const Route& route, const ObjectiveStage& stage) {
  return stage.walking ? Route::Place{} : route.locate(stage.target->transform().position());
}

float RouteGuide::distanceToGo(const Route& route, const ObjectiveStage& stage, GameObject& who) {
  return distanceToGo(route, stage, who, goalPlace(route, stage));
}

float RouteGuide::distanceToGo(const Route& route, const ObjectiveStage& stage, GameObject& who, const Route::Place& goal) {
  Vector3 target = stage.target->transform().position();
  Vector3 here = who.transform().position();
  if (stage.walking) return flatDistance(here, target);
  // A target off the road: as the crow flies.
  if (std::fabs(goal.offside) > route.width) return flatDistance(here, target);
  // Along the road from the furthest point reached, plus the way back to that point from
  // wherever the truck is now (on the road, beside it or out in the fields): it never jumps.
  float from = progressOf(route, here);
  return std::max(0.0f, goal.along - from) + flatDistance(here, route.pointAt(from));
}

float RouteGuide::progressOf(const Route& route, Vector3 here) {
  return route.progress() >= 0 ? route.progress() : route.locate(here).along;
}

Vector3 RouteGuide::aimPoint(const Route& route, const ObjectiveStage& stage, const GameObject& who) {
  return aimPoint(route, stage, who, goalPlace(route, stage));
}

Vector3 RouteGuide::aimPoint(const Route& route, const ObjectiveStage& stage, const GameObject& who,
                             const Route::Place& goal) {
  Vector3 target = stage.target->transform().position();
  if (stage.walking) return target;
  if (std::fabs(goal.offside) > route.width) return target;
  // The road some way ahead of the progress: the arrow turns with the road, not across it.
  float ahead = progressOf(route, who.transform().position()) + kAimAhead;
  return ahead >= goal.along ? target : route.pointAt(ahead);
}

float RouteGuide::screenBearing(Vector3 target, const GameObject& who) {
  const Camera* cam = Camera::viewing();
  const Transform& view = cam ? cam->transform() : who.transform();
  Vector3 from = view.position();
  Vector3 look = view.forward();
  // Looking straight down (a map-like shot): the view's up is its heading.
  if (std::hypot(look.x, look.z) < 0.05f) look = view.up();
  return wrap360(yawOf(target - from) - yawOf(look));
}

bool RouteGuide::standAside() {
  bool covered = false, filming = false;
  for (auto& p : panels) covered = covered || (p && p->activeInHierarchy());
  for (auto& c : shots) filming = filming || (c && c->activeInHierarchy());
  if (GameObject* d = drivingControls.get(); d && filming && d->activeSelf()) d->SetActive(false);
  covered = covered || filming;
  // A captioned fade says what goes on by itself: the read-outs stay off it too.
  bool away = covered || FadeCaption::anyFadeShown();
  for (auto& child : gameObject().children())
    if (child->activeSelf() == away) child->SetActive(!away);
  return covered;
}

void FadeCaption::Update() {
  auto& list = LiveList<FadeCaption>::get();
  // A caption joins the list on its first Update and is not added twice. Until then anyFadeShown()
  // does not count it.
  if (!list.contains(this)) list.add(this);
  if (Text* t = GetComponent<Text>()) t->enabled = fade && fade->activeInHierarchy();
}

bool FadeCaption::anyFadeShown() {
  auto shown = [](const FadeCaption& c) { return c.fade && c.fade->activeInHierarchy(); };
  return LiveList<FadeCaption>::get().newest(shown) != nullptr;
}

// While the driver walks, the walking stick is up and the driving controls are away; while
// the truck is driven, the other way round; while a fade or the cover is up, neither.
void RouteGuide::switchControls(const ObjectiveStage* stage) {
  // coverEmptyView() has already set the cover this frame, so the controls go in the same frame as
  // the view.
  bool fading = FadeCaption::anyFadeShown() || (cover && cover->activeSelf());
  bool walking = stage && stage->walking;
  if (Route* route = Route::live())
    for (auto& child : route->gameObject().children())
      if (auto* s = child->GetComponent<ObjectiveStage>(); s && s->controls) {
        // With no current stage this is false for each child, so all stage controls are put away.
        bool show = s == stage && !fading;
        if (s->controls->activeSelf() != show) s->controls->SetActive(show);
      }
  // activeSelf() equal to the reason for hiding means the state is wrong, so SetActive is called
  // on a change only.
  if (GameObject* d = drivingControls.get(); d && d->activeSelf() == (walking || fading))
    d->SetActive(!walking && !fading);
}

// A goal's arrow stands out from afar and thins as its mover comes near (so that it never
// hides the truck driving through); the whole marker goes once its stage is done.
void RouteGuide::fadeMarkers() {
  for (auto& child : Route::live()->gameObject().children()) {
    auto* s = child->GetComponent<ObjectiveStage>();
    if (!s || !s->target) continue;
    auto* marker = s->target->GetComponent<ZoneMarker>();
    if (!marker) continue;
    GameObject* mover = subject(s);
    float near = mover ? flatDistance(mover->transform().position(), s->target->transform().position()) : kFadeFar;
    marker->fade = std::clamp((near - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
    marker->reached = s->done;
  }
}

// Between a hand-over's fade and the truck appearing, the driving camera would look at
// nothing from wherever it was left: the screen stays blank instead.
void RouteGuide::coverEmptyView() {
  GameObject* c = cover.get();
  if (!c) return;
  const Camera* cam = Camera::viewing();
  auto* follow = cam ? cam->GetComponent<PlayerCamera>() : nullptr;
  bool empty = follow && !follow->target && !VehicleControls::activeTruck();
  if (c->activeSelf() != empty) c->SetActive(empty);
}

void RouteGuide::Update() {
  coverEmptyView();
  if (standAside()) return;
  Route* route = Route::live();
  ObjectiveStage* stage = currentStage();
  GameObject* who = subject(stage);
  if (stage && who && !stage->done && flatDistance(who->transform().position(), stage->target->transform().position()) <= stage->radius) {
    stage->done = true;
    stage = currentStage();
    who = subject(stage);
  }
  if (route) {
    switchControls(stage);
    fadeMarkers();
  }
  if (route && stage && who) {
    Route::Place goal = goalPlace(*route, *stage);
    if (GameObject* a = arrow.get())
      a->transform().setLocalEulerAngles({0, 0, -screenBearing(aimPoint(*route, *stage, *who, goal), *who)});
    if (Text* t = objectiveText.get()) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s (%d m)", stage->text.c_str(),
                    Mathf::RoundToInt(distanceToGo(*route, *stage, *who, goal)));
      t->text = buf;
    }
  } else if (Text* t = objectiveText.get()) {
    t->text = "";
  }
  TruckController* truck = VehicleControls::activeTruck();
  if (Text* t = speedText.get()) t->text = truck ? std::to_string(Mathf::RoundToInt(std::fabs(truck->speedKmh()))) : "0";
  if (Text* t = gearText.get()) t->text = truck ? gearName(*truck) : "N";
  if (Minimap* m = minimap.get(); m && route && who) layOutMap(*route, *who, stage);
}

void RouteGuide::layOutMap(const Route& route, const GameObject& who, const ObjectiveStage* stage) {
  Minimap& m = *minimap;
  Vector3 here = who.transform().position();
  float heading = yawOf(who.transform().forward());
  float turn = m.headingUp ? heading * Mathf::Deg2Rad : 0.0f;
  float c = std::cos(turn), s = std::sin(turn);
  // On foot the map closes in, so that the few metres to walk read as what the line says.
  bool walking = stage && stage->walking;
  float k = 1.0f / std::max(1.0f, walking ? m.walkingRange : m.range);
  // Heading up, the player sits low in the map: most of it shows the road ahead, and a turn
  // is on the map well before the truck reaches it.
  m.player = {0, m.headingUp && !walking ? m.playerLow : 0.0f};
  // World (x east, z north) to map (x right, y up), turned so the heading points up.
  auto toMap = [&](Vector3 p) {
    float dx = (p.x - here.x) * k, dz = (p.z - here.z) * k;
    return Vector2{dx * c - dz * s + m.player.x, dx * s + dz * c + m.player.y};
  };
  m.road.clear();
  for (const Vector3& p : route.worldPoints()) m.road.push_back(toMap(p));
  m.playerHeading = m.headingUp ? 0.0f : heading;
  m.goalShown = stage != nullptr;
  if (stage) m.goal = toMap(stage->target->transform().position());
}

// `done` is not registered: it is progress made in play, not level data.
void ObjectiveStage::Register(TypeBuilder<ObjectiveStage>& t) {
  t.field("text", &ObjectiveStage::text);
  t.field("target", &ObjectiveStage::target);
  t.field("walking", &ObjectiveStage::walking);
  t.field("radius", &ObjectiveStage::radius);
  t.field("controls", &ObjectiveStage::controls);
}

void Minimap::Register(TypeBuilder<Minimap>& t) {
  t.field("range", &Minimap::range);
  t.field("headingUp", &Minimap::headingUp);
  t.field("walkingRange", &Minimap::walkingRange);
  t.field("playerLow", &Minimap::playerLow);
}

void RouteGuide::Register(TypeBuilder<RouteGuide>& t) {
  t.field("arrow", &RouteGuide::arrow);
  t.field("objectiveText", &RouteGuide::objectiveText);
  t.field("speedText", &RouteGuide::speedText);
  t.field("gearText", &RouteGuide::gearText);
  t.field("minimap", &RouteGuide::minimap);
  t.field("panels", &RouteGuide::panels);
  t.field("shots", &RouteGuide::shots);
  t.field("drivingControls", &RouteGuide::drivingControls);
  t.field("cover", &RouteGuide::cover);
}

void FadeCaption::Register(TypeBuilder<FadeCaption>& t) {
  t.field("fade", &FadeCaption::fade);
}

static const TypeRegistration<ObjectiveStage> regStage("ObjectiveStage");
static const TypeRegistration<Minimap> regMinimap("Minimap");
static const TypeRegistration<RouteGuide> regGuide("RouteGuide");
static const TypeRegistration<FadeCaption> regCaption("FadeCaption");
