#pragma once
// What each finger on a touch screen does, finger by finger. A finger on the on-screen
// driving controls holds the control it is on (gas and steering at once, each let go by its
// own lift); one finger at a time works the widgets and the camera as a mouse would (the
// primary); any further finger elsewhere does nothing until it is lifted. A finger that
// slides onto the driving controls takes them from then on (a thumb sliding onto a pedal
// presses it), and one that slides off them lets its control go.
#include <vector>

class TouchFingers {
 public:
  enum class Role { None, Controls, Primary, Ignored };

  // A finger touched down; onControls: it landed on a driving control. Its role.
  Role down(long long id, bool onControls);
  // A finger moved. onControls: it is on a driving control now; canTake: a primary finger
  // may leave its widget for the controls (not while it drags a slider). Its role after the
  // move: Controls for a finger that has just slid onto them, as for one held there.
  Role move(long long id, bool onControls, bool canTake = true);
  // A finger was lifted (or the browser cancelled it): the role it had, now forgotten.
  Role up(long long id);
  Role roleOf(long long id) const;
  bool primaryDown() const { return primary_ >= 0; }
  // Every finger let go at once (a screen covers the controls, the window lost focus).
  void clear();

 private:
  struct Finger {
    long long id;
    Role role;
  };
  std::vector<Finger> fingers_;
  long long primary_ = -1;
  Finger* find(long long id);
};
