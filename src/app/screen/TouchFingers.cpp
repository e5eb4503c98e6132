/*
 * Gives each touching finger a role and keeps it until the finger lifts or slides onto the
 * controls. `primary_` repeats the id of the finger whose role is Primary, with negative meaning
 * none, so both must change together.
 */
#include "app/screen/TouchFingers.h"

#include <algorithm>

TouchFingers::Finger* TouchFingers::find(long long id) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  return it == fingers_.end() ? nullptr : &*it;
}

TouchFingers::Role TouchFingers::roleOf(long long id) const {
  for (const Finger& f : fingers_)
    if (f.id == id) return f.role;
  return Role::None;
}

TouchFingers::Role TouchFingers::down(long long id, bool onControls) {
  // Must come before the role is chosen: it frees `primary_` if this same id still held it.
  up(id);  // a finger the browser never said was lifted starts again
  Role r = onControls ? Role::Controls : primary_ < 0 ? Role::Primary : Role::Ignored;
  if (r == Role::Primary) primary_ = id;
  fingers_.push_back({id, r});
  return r;
}

TouchFingers::Role TouchFingers::move(long long id, bool onControls, bool canTake) {
  Finger* f = find(id);
  if (!f) return Role::None;
  bool takes = onControls && (f->role == Role::Ignored || (f->role == Role::Primary && canTake));
  if (takes) {
    // The next new finger can become primary; fingers already ignored are not promoted.
    if (f->role == Role::Primary) primary_ = -1;
    f->role = Role::Controls;
  }
  return f->role;
}

TouchFingers::Role TouchFingers::up(long long id) {
  Finger* f = find(id);
  if (!f) return Role::None;
  // Copied first, because the erase below invalidates `f`.
  Role r = f->role;
  if (id == primary_) primary_ = -1;
  std::erase_if(fingers_, [id](const Finger& g) { return g.id == id; });
  return r;
}

void TouchFingers::clear() {
  fingers_.clear();
  primary_ = -1;
}
