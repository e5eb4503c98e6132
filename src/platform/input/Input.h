#pragma once
// Input as scripts read it: keys pressed this frame and held, the first touch, the
// primary mouse button and the horizontal mouse axis. Feeders (the scenario runner, the
// desktop frontend) queue changes; they take effect when the next frame samples input.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

enum class KeyCode {
  None, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Escape, Return, Backspace, Tab,
  LeftShift, RightShift, LeftControl, H, L, C, M, P, R, W, A, S, D, E, F, Q, Alpha1, Alpha2, Alpha3,
  Count
};

// The kind of device the player used last: what hints name (keys, on-screen pedals, a pad).
enum class InputDevice { Keyboard, Touch, Gamepad };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// One feeding call as it was made (the session recorder listens to these).
struct InputFeed {
  enum class Kind { KeyDown, KeyUp, KeyTap, TouchBegin, TouchMove, TouchEnd, MouseDown, MouseUp, MouseMove } kind;
  KeyCode key = KeyCode::None;
  Vector2 at;    // touch begin: the position; touch move: the movement
  float dx = 0;  // mouse move
};

struct Input {
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float GetAxis(const std::string& axis);  // "Mouse X", "Horizontal", "Vertical"
  static Vector2 mousePosition();
  // The device the player used last (the keyboard until another is used).
  static InputDevice deviceInUse();
  static void useDevice(InputDevice d);  // the frontends tell which device was just used

  // --- feeding (applied at the next frame's input step) ---
  static void keyDown(KeyCode k);
  static void keyUp(KeyCode k);
  static void keyTap(KeyCode k);  // down in the next frame, up in the one after
  static void touchBegin(Vector2 pos);
  static void touchMove(Vector2 delta);
  static void touchEnd();
  static void mouseButton(bool down);
  static void mouseMove(float dx);
  static void setMousePosition(Vector2 p);
  static void reset();
  // Called by the engine's input step.
  static void sampleFrame();
  static KeyCode keyFromName(const std::string& name);  // KeyCode::None when unknown
  static const char* keyName(KeyCode k);
  // Told of every feeding call, in order (one listener; an empty function removes it).
  static void setFeedListener(std::function<void(const InputFeed&)> listener);
};
