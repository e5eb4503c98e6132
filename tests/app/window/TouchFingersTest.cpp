// Each finger keeps its own role from touch-down to lift: lifting one never lets another
// go, a finger that slides onto the driving controls takes them, one that slides off keeps
// its place as a controls finger (its control is let go by position, InputMap).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen/TouchFingers.h"

namespace {

using Role = TouchFingers::Role;

// One call on TouchFingers and the role it must return. The rows fill it by position, so a new
// field anywhere but at the end shifts the values of every row below.
struct Step {
  enum Kind { Down, Move, Up } kind;
  long long id;
  // Passed to down() and move() only; up() takes just the id, so the value in an Up row has no
  // effect.
  bool onControls = false;
  // Read by Move steps alone. With true, a Primary finger moving onto the controls becomes
  // Controls; with false, as in the slider case, the same move leaves it Primary.
  bool canTake = true;
  // For Up this is the role the finger held until then: lifting finger 2 in the first case returns
  // Controls, while roleOf(2) afterwards gives None.
  Role expected;  // what the call returns
};

struct Case {
  std::string name;
  std::vector<Step> steps;
  // Only the fingers listed here are checked at the end, so a case that leaves one out says
  // nothing about it.
  std::vector<std::pair<long long, Role>> after;  // roles once every step ran
};

TEST(TouchFingers, EveryFingerKeepsItsOwnRoleUntilItIsLifted) {
  const Case cases[] = {
      {"gas and arrow held, the arrow lifted: the gas stays held",
       {{Step::Down, 1, true, true, Role::Controls}, {Step::Down, 2, true, true, Role::Controls},
        {Step::Up, 2, false, true, Role::Controls}},
       {{1, Role::Controls}, {2, Role::None}}},
      {"a finger on the controls, another on a widget: lifting the widget finger leaves the controls",
       {{Step::Down, 1, true, true, Role::Controls}, {Step::Down, 2, false, true, Role::Primary},
        {Step::Up, 2, false, true, Role::Primary}},
       {{1, Role::Controls}}},
      {"a second finger beside the widgets is ignored and its lift does not release the first",
       {{Step::Down, 1, false, true, Role::Primary}, {Step::Down, 2, false, true, Role::Ignored},
        {Step::Up, 2, false, true, Role::Ignored}},
       {{1, Role::Primary}}},
      {"once the primary finger is lifted the next finger down is the primary",
       {{Step::Down, 1, false, true, Role::Primary}, {Step::Up, 1, false, true, Role::Primary},
        {Step::Down, 2, false, true, Role::Primary}},
       {{2, Role::Primary}}},
      {"a thumb sliding onto the pedal presses it, and the primary's place is free again",
       {{Step::Down, 1, false, true, Role::Primary}, {Step::Move, 1, true, true, Role::Controls},
        {Step::Down, 2, false, true, Role::Primary}},
       {{1, Role::Controls}, {2, Role::Primary}}},
      {"an ignored finger sliding onto the controls takes them",
       {{Step::Down, 1, false, true, Role::Primary}, {Step::Down, 2, false, true, Role::Ignored},
        {Step::Move, 2, true, true, Role::Controls}},
       {{1, Role::Primary}, {2, Role::Controls}}},
      {"a finger dragging a slider over the controls stays on the slider",
       {{Step::Down, 1, false, true, Role::Primary}, {Step::Move, 1, true, false, Role::Primary}},
       {{1, Role::Primary}}},
      {"a controls finger sliding off stays a controls finger (its control lets go by place)",
       {{Step::Down, 1, true, true, Role::Controls}, {Step::Move, 1, false, true, Role::Controls},
        {Step::Move, 1, true, true, Role::Controls}},
       {{1, Role::Controls}}},
      {"a lift or move of a finger never seen changes nothing",
       {{Step::Down, 1, true, true, Role::Controls}, {Step::Up, 7, false, true, Role::None},
        {Step::Move, 8, true, true, Role::None}},
       {{1, Role::Controls}, {7, Role::None}, {8, Role::None}}},
      {"a finger put down again without a lift starts afresh",
       {{Step::Down, 1, false, true, Role::Primary}, {Step::Down, 1, true, true, Role::Controls},
        {Step::Down, 2, false, true, Role::Primary}},
       {{1, Role::Controls}, {2, Role::Primary}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tracker for each case, since the cases reuse ids 1 and 2 and a role left over would
    // change what the next down() returns.
    TouchFingers f;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      Role got = s.kind == Step::Down ? f.down(s.id, s.onControls)
                 : s.kind == Step::Move ? f.move(s.id, s.onControls, s.canTake)
                                        : f.up(s.id);
      // A mismatch does not stop the case: the later steps still run, so one wrong role can bring
      // further failures after it. Steps count from 0.
      EXPECT_EQ(got, s.expected) << "step " << i;
    }
    for (auto [id, role] : c.after) EXPECT_EQ(f.roleOf(id), role) << "finger " << id;
  }
}

// Clearing must drop a controls finger and the primary one alike, without any up() call for them.
TEST(TouchFingers, ClearingLetsEveryFingerGo) {
  TouchFingers f;
  f.down(1, true);
  f.down(2, false);
  f.clear();
  EXPECT_EQ(f.roleOf(1), Role::None);
  EXPECT_FALSE(f.primaryDown());
  // This shows the primary's place is really free: were finger 2 still holding it, a finger down
  // beside the controls would come back as Ignored.
  EXPECT_EQ(f.down(3, false), Role::Primary);
}

}  // namespace
