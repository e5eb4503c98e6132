// Paths, followers, the spinner and the animation stopper, on small fixtures built in code.
#include <gtest/gtest.h>

#include "Animatorcontroller.h"
#include "MovingPath.h"
#include "rot.h"
#include "walkingpath.h"
#include "support/ProcessFixture.h"

namespace {

// Checks the ambient level scripts by stepping the engine a known number of frames and comparing
// positions, turns and flags with values worked out by hand. makePath turns a list of points into
// marker children, and makeFollower binds a walker to that path; the walker then heads for the
// marker at its current index and moves on once it is within reach. The drawing hook is given a
// recorder in place of a real drawing target. Tests with several cases call SetUp again so that
// objects from one case do not act in the next.
constexpr double kFrame = 1.0 / 60;

class AmbientTest : public ProcessFixture {
 protected:
  // The step length can be changed so that one long frame is able to overshoot a point, which
  // steps of a sixtieth rarely do.
  static void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(dt);
  }
  // A path whose markers sit at the given points, built while its object is inactive so
  // that the list is made when it is shown, as when a level loads.
  walkingpath* makePath(std::initializer_list<Vector3> points) {
    GameObject* go = GameObject::Create("Path");
    go->SetActive(false);
    int i = 0;
    for (Vector3 p : points) {
      // Child order is path order, so point number i becomes waypoint number i.
      GameObject* m = GameObject::Create("m" + std::to_string(i++), go);
      m->transform().setPosition(p);
    }
    auto* path = go->AddComponent<walkingpath>();
    go->SetActive(true);
    return path;
  }
  // The fields are set before the first frame. The default reach of 1 is wide, so tests that need
  // the walker to arrive exactly at a point of a longer path pass a small one.
  MovingPath* makeFollower(walkingpath* path, Vector3 at, float speed, float reach = 1.0f) {
    GameObject* go = GameObject::Create("Walker");
    go->transform().setPosition(at);
    auto* f = go->AddComponent<MovingPath>();
    f->PathFollow = path;
    f->speed = speed;
    f->reachDisance = reach;
    return f;
  }
  // Degrees about the vertical axis: facing +z is 0 and facing +x is 90.
  static float yawOf(const Transform& t) { return t.eulerAngles().y; }
};

// Records what a path draws.
struct RecordingDrawing : PathDrawing {
  std::vector<std::pair<Vector3, Vector3>> lines;
  std::vector<std::pair<Vector3, float>> spheres;
  void line(Vector3 a, Vector3 b, Color) override { lines.emplace_back(a, b); }
  void wireSphere(Vector3 c, float r, Color) override { spheres.emplace_back(c, r); }
};

TEST_F(AmbientTest, PathListsActiveMarkersDepthFirst) {
  GameObject* go = GameObject::Create("Path");
  go->SetActive(false);
  GameObject* a = GameObject::Create("a", go);
  GameObject::Create("a1", a);
  GameObject* b = GameObject::Create("b", go);
  GameObject::Create("b1", b)->SetActive(false);  // inactive markers are left out
  GameObject* c = GameObject::Create("c", go);
  c->SetActive(false);
  GameObject::Create("c1", c);                    // and so is what lies beneath them
  auto* path = go->AddComponent<walkingpath>();
  go->SetActive(true);
  std::vector<std::string> names;
  for (auto& t : path->path_objs) names.push_back(t->name());
  // The path's own object is not listed. c1 is active itself but lies under the inactive c, so the
  // whole branch is dropped.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b"}));
}

TEST_F(AmbientTest, PathKeepsAListTheSceneGaveIt) {
  GameObject* go = GameObject::Create("Path");
  go->SetActive(false);
  GameObject::Create("a", go);
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  auto* path = go->AddComponent<walkingpath>();
  // A list filled before the object wakes must survive waking; rebuilding it from the children
  // would put "a" here.
  path->path_objs = {&elsewhere->transform()};
  go->SetActive(true);
  ASSERT_EQ(path->path_objs.size(), 1u);
  EXPECT_EQ(path->path_objs[0]->name(), "Elsewhere");
}

TEST_F(AmbientTest, DrawingHookDrawsLinesAndSpheresButNotAtTheFirstPoint) {
  struct Case { std::vector<Vector3> points; size_t lines; };
  const Case cases[] = {{{}, 0}, {{{1, 0, 0}}, 0}, {{{0, 0, 0}, {0, 0, 5}, {5, 0, 5}}, 2}};
  for (const auto& c : cases) {
    SetUp();
    walkingpath* path = makePath({});
    for (Vector3 p : c.points) GameObject::Create("m", &path->gameObject())->transform().setPosition(p);
    RecordingDrawing draw;
    path->OnDrawGizmos(draw);  // also picks up markers added since the level loaded
    ASSERT_EQ(path->path_objs.size(), c.points.size());
    ASSERT_EQ(draw.lines.size(), c.lines);
    // Each segment draws one line and one sphere at its far end, so n points give n - 1 of both:
    // three points give two, and one point gives none.
    ASSERT_EQ(draw.spheres.size(), c.lines);
    for (size_t i = 0; i < c.lines; ++i) {
      EXPECT_EQ(draw.lines[i].first, c.points[i]);
      EXPECT_EQ(draw.lines[i].second, c.points[i + 1]);
      EXPECT_EQ(draw.spheres[i].first, c.points[i + 1]);
      EXPECT_FLOAT_EQ(draw.spheres[i].second, 0.3f);
    }
  }
}

TEST_F(AmbientTest, FollowerMovesAtSpeedAndLandsExactlyOnThePoint) {
  walkingpath* path = makePath({{0, 0, 10}, {100, 0, 10}});
  MovingPath* f = makeFollower(path, {0, 0, 0}, 6.0f, 0.01f);
  // 6 units a second over 60 frames is 0.1 a frame, 6 in all. Point 0 is then still 4 away, far
  // outside the reach of 0.01, so the index stays 0.
  frames(60);  // one second: 6 units towards point 0
  EXPECT_NEAR(f->transform().position().z, 6.0f, 1e-3f);
  EXPECT_EQ(f->currentWayPointID, 0);

  walkingpath* near = makePath({{0, 0, 1.5f}});
  MovingPath* g = makeFollower(near, {0, 0, 0}, 6.0f, 0.01f);
  frames(1, 1.0 / 3);  // a step of 2 with 1.5 to go: it lands on the point, never past it
  EXPECT_EQ(g->transform().position(), Vector3(0, 0, 1.5f));
  EXPECT_EQ(g->currentWayPointID, 0);
}

TEST_F(AmbientTest, PointCountsAsReachedByTheDistanceBeforeTheMove) {
  walkingpath* path = makePath({{0, 0, 0.5f}, {0, 0, 50}});
  MovingPath* f = makeFollower(path, {0, 0, 0}, 0.6f);  // 0.01 a frame: far from landing
  // The walker starts 0.5 from point 0, inside the default reach of 1, so the index moves on in
  // this frame although the walker has travelled only 0.6 / 60 = 0.01.
  frames(1);
  EXPECT_EQ(f->currentWayPointID, 1);
  EXPECT_NEAR(f->transform().position().z, 0.01f, 1e-4f);
}

TEST_F(AmbientTest, FollowerLoopsBackToTheFirstPoint) {
  walkingpath* path = makePath({{0, 0, 0}, {0, 0, 3}, {3, 0, 3}});
  MovingPath* f = makeFollower(path, {0, 0, 0}, 60.0f, 0.1f);
  std::vector<int> seen{f->currentWayPointID};
  // At one unit a frame the legs of 3, 3 and about 4.24 units take a handful of frames each. The
  // limit of 40 ends the loop if the walker gets stuck, and only changes of index are recorded.
  for (int i = 0; i < 40 && seen.size() < 5; ++i) {
    frames(1);
    if (f->currentWayPointID != seen.back()) seen.push_back(f->currentWayPointID);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(AmbientTest, ReachDistanceAboveThePointSpacingSwitchesEveryFrame) {
  walkingpath* path = makePath({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
  MovingPath* f = makeFollower(path, {0, 0, 1}, 1.0f, 5.0f);
  // All three points lie within 1 unit of the walker and the reach is 5, so each frame advances
  // the index by one, wrapping from 2 to 0.
  for (int expected : {1, 2, 0, 1, 2}) {
    frames(1);
    EXPECT_EQ(f->currentWayPointID, expected);
  }
}

TEST_F(AmbientTest, OnePointPathIsApproachedForever) {
  walkingpath* path = makePath({{0, 0, 2}});
  MovingPath* f = makeFollower(path, {0, 0, 0}, 3.0f);
  // 120 frames at 0.05 each would cover 6 units, three times the distance. The next index after 0
  // wraps to 0 again, so the walker stays on the point.
  frames(120);
  EXPECT_EQ(f->currentWayPointID, 0);
  EXPECT_EQ(f->transform().position(), Vector3(0, 0, 2));
}

TEST_F(AmbientTest, FollowerWithSpeedZeroStaysButTurnsTowardsItsPoint) {
  walkingpath* path = makePath({{10, 0, 0}});  // due east: yaw 90
  MovingPath* f = makeFollower(path, {0, 0, 0}, 0.0f);
  frames(1);
  const float firstYaw = yawOf(f->transform());
  // The two bounds rule out both no turn at all and a snap straight to the target.
  EXPECT_GT(firstYaw, 0.5f);
  EXPECT_LT(firstYaw, 89.0f);  // a part of the turn: factor dt x rotationSpeed
  // Each frame closes only a fraction of the remaining angle, so the turn slows as it nears 90 and
  // needs these five seconds to come within the tolerance.
  frames(300);
  EXPECT_EQ(f->transform().position(), Vector3(0, 0, 0));
  EXPECT_NEAR(yawOf(f->transform()), 90.0f, 0.1f);
}

TEST_F(AmbientTest, FollowerEndsUpLookingAtItsPointWithWorldUp) {
  // Includes the awkward directions: straight behind, where a half turn has no single shortest way
  // round, and straight up, where the view direction is parallel to world up.
  const Vector3 directions[] = {{0, 0, 1}, {0, 0, -4}, {-3, 0, 0.001f}, {2, 5, -1}, {-1, -2, -3}, {0, 9, 0}, {0.001f, -9, 0}};
  for (Vector3 d : directions) {
    SetUp();
    MovingPath* f = makeFollower(makePath({d}), {0, 0, 0}, 0.0f);
    frames(600);
    // Compares whole rotations, not just where the walker points, so a leftover roll would fail
    // too.
    EXPECT_LT(Quaternion::Angle(f->transform().rotation(), Quaternion::LookRotation(d)), 0.1f)
        << d.x << " " << d.y << " " << d.z;
  }
}

TEST_F(AmbientTest, FollowerFollowsAMovingMarkerAndSurvivesABadPath) {
  walkingpath* path = makePath({{0, 0, 5}});
  // 600 units a second is 10 a frame, more than either distance below, so one frame is enough to
  // land. The second landing shows that the marker's position is read afresh and not stored.
  MovingPath* f = makeFollower(path, {0, 0, 0}, 600.0f);
  frames(1);
  EXPECT_EQ(f->transform().position(), Vector3(0, 0, 5));
  path->path_objs[0]->setPosition({7, 0, 5});
  frames(1);
  EXPECT_EQ(f->transform().position(), Vector3(7, 0, 5));

  f->currentWayPointID = 9;  // out of range from the scene: starts over
  frames(1);
  EXPECT_EQ(f->currentWayPointID, 0);
  f->PathFollow = nullptr;  // no path: stands still
  frames(1);
  EXPECT_EQ(f->transform().position(), Vector3(7, 0, 5));
}

TEST_F(AmbientTest, SpinnerTurnsAboutItsOwnAxesAtItsRate) {
  GameObject* go = GameObject::Create("Fan");
  go->transform().setLocalEulerAngles({0, 0, 90});  // own y axis now lies along world -x
  auto* r = go->AddComponent<rot>();
  r->RotateAmount = {0, 45, 0};
  frames(60);
  // Multiplying the turn on the right applies it about the object's own axes; the other order
  // would spin it about world y. 60 frames at 45 degrees a second make 45.
  Quaternion expected = Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 45, 0);
  EXPECT_LT(Quaternion::Angle(go->transform().rotation(), expected), 0.05f);
}

TEST_F(AmbientTest, AnimatorStopsAfterTwoAndAHalfScaledSeconds) {
  struct Case { float timeScale; int framesBefore; };
  // 2.5 s at 60 frames a second: 150 frames; at half speed, 300.
  for (const Case c : {Case{1.0f, 150}, Case{0.5f, 300}}) {
    SetUp();
    GameObject* figure = GameObject::Create("Figure");
    auto* anim = figure->AddComponent<Animator>();
    auto* stopper = GameObject::Create("Stopper")->AddComponent<Animatorcontroller>();
    stopper->animator = anim;
    Time::setTimeScale(c.timeScale);
    // Stops one frame short of the limit. The two frames after it go one past, which leaves room
    // for rounding in the summed frame times.
    frames(c.framesBefore - 1);
    EXPECT_TRUE(anim->enabled) << "time scale " << c.timeScale;
    frames(2);
    EXPECT_FALSE(anim->enabled) << "time scale " << c.timeScale;
  }
}

}  // namespace
