#pragma once
// ImGui in drawable pixels. The ImGui SDL backend measures the display and the pointer in
// window units, which are not the drawable's pixels on a dense screen (a 1920x1080 window
// drawn at 3840x2160); everything here is placed in drawable pixels through the canvas,
// so each frame is put into those. The pointer is taken from the window's events (where
// the backend would ask the system for it), so a touch standing in for the mouse and a
// click pushed by a screenshot run reach ImGui's widgets where they happened.
struct ImGuiIO;

class ImGuiPointer {
 public:
  // A mouse event's position, in drawable pixels.
  void moved(float x, float y) {
    x_ = x;
    y_ = y;
    known_ = true;
  }
  void left() { known_ = false; }
  // After the backend's NewFrame: the display in drawable pixels at a framebuffer scale
  // of 1, and the pointer where the events put it (else where the backend found it,
  // scaled to drawable pixels).
  void intoDrawablePixels(ImGuiIO& io, int drawableW, int drawableH) const;

 private:
  float x_ = 0, y_ = 0;
  bool known_ = false;
};
