/*
 * Turns feeding calls into input state that changes once per frame. Key, button and movement feeds
 * first tell the listener, then write the want and pending members of one static State.
 * sampleFrame(), registered for the Input phase, folds those into the values the Get functions
 * read. Down and up come from comparison with the previous sample, so sampling twice in one frame
 * would wipe them.
 */
#include "platform/input/Input.h"

#include <array>

#include "platform/core/Engine.h"

namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);
struct State {
  std::array<bool, kKeys> held{}, down{}, up{};
  std::array<bool, kKeys> wantHeld{}, tapPending{}, tapRelease{};
  bool touching = false, wantTouching = false, touchBeganPending = false, touchEndPending = false;
  Touch touch;
  Vector2 pendingDelta;
  bool movePending = false;
  bool mouseHeld = false, mouseDown = false, mouseUp = false, wantMouse = false;
  float mouseDX = 0, pendingMouseDX = 0;
  Vector2 mousePos;
  InputDevice device = InputDevice::Keyboard;
};
State& st() {
  static State s;
  return s;
}
int idx(KeyCode k) { return static_cast<int>(k); }
std::function<void(const InputFeed&)>& listener() {
  static std::function<void(const InputFeed&)> fn;
  return fn;
}
using F = InputFeed::Kind;
void tell(F kind, KeyCode key = KeyCode::None, Vector2 at = {}, float dx = 0) {
  if (listener()) listener()(InputFeed{kind, key, at, dx});
}
// Indexed by KeyCode value, so the order must follow the enum. The static_assert below catches a
// missing name but not two swapped ones.
const char* kNames[] = {"None", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "Escape", "Return",
                        "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl", "H", "L", "C", "M", "P", "R",
                        "W", "A", "S", "D", "E", "F", "Q", "Alpha1", "Alpha2", "Alpha3"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeys);
}  // namespace

bool Input::GetKey(KeyCode k) { return st().held[idx(k)]; }
bool Input::GetKeyDown(KeyCode k) { return st().down[idx(k)]; }
bool Input::GetKeyUp(KeyCode k) { return st().up[idx(k)]; }
int Input::touchCount() { return st().touching ? 1 : 0; }
Touch Input::GetTouch(int) { return st().touch; }
bool Input::GetMouseButton(int b) { return b == 0 && st().mouseHeld; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && st().mouseDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && st().mouseUp; }
Vector2 Input::mousePosition() { return st().mousePos; }
InputDevice Input::deviceInUse() { return st().device; }
void Input::useDevice(InputDevice d) { st().device = d; }

// Opposite keys cancel out: D and A held together give 0, as does an unknown axis name.
float Input::GetAxis(const std::string& axis) {
  auto& s = st();
  if (axis == "Mouse X") return s.mouseDX;
  if (axis == "Horizontal") return (s.held[idx(KeyCode::D)] ? 1.f : 0.f) - (s.held[idx(KeyCode::A)] ? 1.f : 0.f);
  if (axis == "Vertical") return (s.held[idx(KeyCode::W)] ? 1.f : 0.f) - (s.held[idx(KeyCode::S)] ? 1.f : 0.f);
  return 0;
}

void Input::keyDown(KeyCode k) {
  tell(F::KeyDown, k);
  st().device = InputDevice::Keyboard;
  st().wantHeld[idx(k)] = true;
}
void Input::keyUp(KeyCode k) {
  tell(F::KeyUp, k);
  st().wantHeld[idx(k)] = false;
}
// A keyDown and keyUp between two samples leave no trace, because only the last wantHeld counts.
// The pending flag makes a tap last a full frame.
void Input::keyTap(KeyCode k) {
  tell(F::KeyTap, k);
  st().wantHeld[idx(k)] = true;
  st().tapPending[idx(k)] = true;
}
void Input::touchBegin(Vector2 pos) {
  tell(F::TouchBegin, KeyCode::None, pos);
  auto& s = st();
  s.wantTouching = true;
  s.touchBeganPending = true;
  s.touch.position = pos;
}
void Input::touchMove(Vector2 d) {
  tell(F::TouchMove, KeyCode::None, d);
  st().pendingDelta = st().pendingDelta + d;
  st().movePending = true;
}
void Input::touchEnd() {
  tell(F::TouchEnd);
  st().touchEndPending = true;
}
void Input::mouseButton(bool down) {
  tell(down ? F::MouseDown : F::MouseUp);
  st().wantMouse = down;
}
void Input::mouseMove(float dx) {
  tell(F::MouseMove, KeyCode::None, Vector2{}, dx);
  st().pendingMouseDX += dx;
}
void Input::setMousePosition(Vector2 p) { st().mousePos = p; }
// The feed listener lives outside State, so it survives a reset.
void Input::reset() { st() = State{}; }

// Input is sampled at the start of every frame, before the Starts.
static const FrameSystem inputSampling(FramePhase::Input, [](double) { Input::sampleFrame(); });

void Input::sampleFrame() {
  auto& s = st();
  for (int k = 0; k < kKeys; ++k) {
    // The release is tested first so that a tap spans two samples: the first moves tapPending to
    // tapRelease and reports down, the second clears wantHeld and reports up.
    if (s.tapRelease[k]) {  // second frame of a tap
      s.tapRelease[k] = false;
      s.wantHeld[k] = false;
    } else if (s.tapPending[k]) {
      s.tapPending[k] = false;
      s.tapRelease[k] = true;
    }
    bool was = s.held[k];
    s.held[k] = s.wantHeld[k];
    s.down[k] = s.held[k] && !was;
    s.up[k] = !s.held[k] && was;
  }
  // First touch: began, then stationary; moved for one frame per move; ended, then none.
  if (s.touching && s.touch.phase == TouchPhase::Ended) s.touching = false;
  // One phase is reported per frame, and the start outranks the end. A touch begun and ended
  // between two samples reads Began, then Ended in the next frame, and is gone in the one after.
  if (s.touchBeganPending) {
    s.touchBeganPending = false;
    s.touching = true;
    s.touch.phase = TouchPhase::Began;
    s.touch.deltaPosition = {};
  } else if (s.touchEndPending && s.touching) {
    s.touchEndPending = false;
    s.touch.phase = TouchPhase::Ended;
    s.touch.deltaPosition = {};
  } else if (s.movePending && s.touching) {
    s.movePending = false;
    s.touch.phase = TouchPhase::Moved;
    // Moves queued since the last sample arrive as one: (3,0) and (2,1) give a delta of (5,1).
    s.touch.deltaPosition = s.pendingDelta;
    s.touch.position = s.touch.position + s.pendingDelta;
    s.pendingDelta = {};
  } else if (s.touching) {
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = {};
  }
  // Without a touch, a leftover end or movement is dropped, or it would act on the next touch.
  if (!s.touching) { s.touchEndPending = false; s.movePending = false; s.pendingDelta = {}; }
  bool wasMouse = s.mouseHeld;
  s.mouseHeld = s.wantMouse;
  s.mouseDown = s.mouseHeld && !wasMouse;
  s.mouseUp = !s.mouseHeld && wasMouse;
  s.mouseDX = s.pendingMouseDX;
  // Cleared after use, so a frame without mouse movement reads 0.
  s.pendingMouseDX = 0;
}

const char* Input::keyName(KeyCode k) { return kNames[idx(k)]; }

void Input::setFeedListener(std::function<void(const InputFeed&)> fn) { listener() = std::move(fn); }

KeyCode Input::keyFromName(const std::string& name) {
  for (int k = 1; k < kKeys; ++k)
    if (name == kNames[k]) return static_cast<KeyCode>(k);
  return KeyCode::None;
}
