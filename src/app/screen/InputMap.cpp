/*
 * Turns SDL events and touches into held state, then once a frame folds that state into one drive
 * input and one walking vector. handle and pointer record what is down, and apply sums keyboard,
 * gamepad, touch and tilt, so several devices can act at once and opposite presses cancel. Layout
 * computes where the on-screen controls stand, and hit tests, drawing and drivingControlRects all
 * take their corners from it, so a control is pressed where it is drawn. Visibility comes from the
 * scene's controls panel together with the covered flag.
 */
#include "app/screen/InputMap.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/screen/KeyBindings.h"
#include "app/screen/UiFonts.h"
#include "app/screen/UiPictures.h"
#include "app/record/Record.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/WalkingController.h"

namespace {

// Indexes into keys_. heldOf casts a DriveAction straight to this index, so the order must match
// the first five actions: Accelerate, SteerLeft, Reverse, SteerRight, Brake.
enum Held { kW, kA, kS, kD, kSpace };

// Works on the physical key and ignores the player's bindings, so a rebound driving key still
// reaches scripts under its own letter. Keys without a case give None, which handle does not pass
// on.
KeyCode keyOf(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_H: return KeyCode::H;
    case SDL_SCANCODE_L: return KeyCode::L;
    case SDL_SCANCODE_C: return KeyCode::C;
    case SDL_SCANCODE_M: return KeyCode::M;
    case SDL_SCANCODE_P: return KeyCode::P;
    case SDL_SCANCODE_R: return KeyCode::R;
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_D: return KeyCode::D;
    case SDL_SCANCODE_E: return KeyCode::E;
    case SDL_SCANCODE_F: return KeyCode::F;
    case SDL_SCANCODE_Q: return KeyCode::Q;
    case SDL_SCANCODE_1: return KeyCode::Alpha1;
    case SDL_SCANCODE_2: return KeyCode::Alpha2;
    case SDL_SCANCODE_3: return KeyCode::Alpha3;
    default: return KeyCode::None;
  }
}

// The held driving keys, as the player has bound them (the first five actions).
int heldOf(SDL_Scancode s) {
  DriveAction a = KeyBindings::actionOf(s);
  // An unbound key comes back as Count, which is not below CabView either, so it gives -1 as
  // CabView does.
  return a < DriveAction::CabView ? static_cast<int>(a) : -1;
}

// SDL axes run from -32768 to 32767, so full left divides to a hair below -1; the clamps in apply
// absorb that.
float axis(int16_t v) { return VehicleControls::deadZone(v / 32767.0f, 0.12f); }

// The on-screen driving controls, laid out on the 1920x1080 canvas (origin bottom-left)
// where the scene's tutorial points: the accelerator bottom right with the brake beside
// it, the steering arrows or the wheel bottom left, above the corner the bottom-left
// rectangle ad takes when it is up (it can be during a level). Each side keeps to its own
// corner when the canvas is wider or taller than 16:9. On a touch screen each control is at
// least kTouchControl CSS pixels across (the brake grows away from the accelerator).
struct Layout {
  UiCanvas c;
  float least;  // canvas units
  explicit Layout(const UiCanvas& canvas)
      : c(canvas), least(canvas.screen.touch ? canvas.cssToCanvas(ScreenProfile::kTouchControl) : 0) {}
  Layout(float w, float h) : Layout(UiCanvas::forWindow(static_cast<int>(w), static_cast<int>(h))) {}
  // Canvas x values below 960 keep their distance from the left edge, the others from the right
  // edge. On a canvas 2340 wide, 40 stays 40 and 1720 becomes 2340 - 200 = 2140.
  float x(float cx) const { return cx < 960 ? cx : c.width - (1920 - cx); }
  ImVec2 at(float cx, float cy) const { return {c.originX + x(cx) * c.scale, c.originY + (c.height - cy) * c.scale}; }
  // Corner a (top-left) and b (bottom-right) in window pixels, grown to `least` canvas units:
  // about the middle, or from the right edge leftwards.
  std::pair<ImVec2, ImVec2> grown(float cx0, float cy0, float cx1, float cy1, bool fromRight = false) const {
    // cy0 is the top edge and the larger number, since canvas y grows upwards. With least at 150,
    // the brake's 110 units lack 40: from the right its left edge moves from 1400 to 1360 and 1510
    // stays, while its height of 190 needs nothing.
    float gw = std::max(0.0f, least - (cx1 - cx0)), gh = std::max(0.0f, least - (cy0 - cy1));
    cx0 -= fromRight ? gw : gw / 2;
    cx1 += fromRight ? 0 : gw / 2;
    return {at(cx0, cy0 + gh / 2), at(cx1, cy1 - gh / 2)};
  }
  ImVec2 gas0() const { return grown(1520, 330, 1720, 70).first; }
  ImVec2 gas1() const { return grown(1520, 330, 1720, 70).second; }
  ImVec2 brake0() const { return grown(1400, 260, 1510, 70, true).first; }
  ImVec2 brake1() const { return grown(1400, 260, 1510, 70, true).second; }
  // How far the left-hand controls stand above the bottom: clear of the 300x250 rectangle.
  float base() const {
    // A made-up banner record, used to ask the canvas how high such an ad would stand. The room is
    // kept whether or not an ad is up, so the controls do not jump when one appears.
    ads::BannerRecord rectangle;
    rectangle.size = ads::AdSize::mediumRectangle();
    rectangle.position = ads::AdPosition::BottomLeft;
    return std::max(70.0f, c.bannerRect(rectangle).h + 5);
  }
  // The arrows' bottom edge, so that grown for a thumb they still clear the rectangle.
  float arrowsBase() const { return base() + std::max(0.0f, least - 190) / 2; }
  ImVec2 left0() const { return grown(40, arrowsBase() + 190, 230, arrowsBase()).first; }
  ImVec2 left1() const { return grown(40, arrowsBase() + 190, 230, arrowsBase()).second; }
  ImVec2 right0() const { return grown(260, arrowsBase() + 190, 450, arrowsBase()).first; }
  ImVec2 right1() const { return grown(260, arrowsBase() + 190, 450, arrowsBase()).second; }
  float wheelRadius() const { return std::max(160.0f, least / 2); }  // canvas units
  // The centre sits one radius above base(), so the rim touches that line however large the wheel
  // gets.
  ImVec2 wheel() const { return at(230, base() + wheelRadius()); }
  float wheelR() const { return wheelRadius() * c.scale; }
  // A control's rectangle in canvas units (origin bottom-left) from its two window corners.
  Rect rect(ImVec2 a, ImVec2 b) const {
    // Window y grows downwards, so the lower edge in canvas units comes from b, the bottom-right
    // corner.
    return {c.canvasX(a.x), c.canvasY(b.y), (b.x - a.x) / c.scale, (b.y - a.y) / c.scale};
  }
};
// The right and bottom edges are excluded, so a point on the border of two touching rectangles
// belongs to one of them.
bool inside(float x, float y, ImVec2 a, ImVec2 b) { return x >= a.x && x < b.x && y >= a.y && y < b.y; }

// R on the keyboard and Y on the gamepad: the driven truck back on its wheels, while a
// level runs (not paused).
void recoverTruck() {
  if (Engine::get().timeScale() <= 0.01f) return;
  if (TruckController* t = VehicleControls::activeTruck()) {
    record::call(*t, "Recover");
    t->Recover();
  }
}

// The on-screen controls panel that is shown, or nullptr.
const MobileControlsPanel* shownControls() {
  const MobileControlsPanel* shown = nullptr;
  Engine::get().findRoot([&](GameObject& root) {
    if (!root.activeInHierarchy()) return false;
    auto* p = root.GetComponentInChildren<MobileControlsPanel>();
    // Each active root visited overwrites the result, so the search has to end at the first hit;
    // the true returned below reports it. Otherwise a later root without a panel would set it back
    // to nullptr.
    shown = p && p->gameObject().activeInHierarchy() ? p : nullptr;
    return shown != nullptr;
  });
  return shown;
}
bool controlsShown() { return shownControls() != nullptr; }

}  // namespace

InputMap::~InputMap() {
  for (void*& p : pads_)
    if (p) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
}

// Closes and reopens every pad instead of tracking single devices, because SDL's device indexes
// can shift when one comes or goes. Closing first matters as SDL counts the opens of a controller.
void InputMap::openGamepads() {
  for (void*& p : pads_)
    if (p) {
      SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
      p = nullptr;
    }
  // slot advances on a successful open, while i also passes plain joysticks and pads that fail to
  // open. The open pads therefore fill pads_ from the front without gaps, up to four.
  int slot = 0;
  for (int i = 0; i < SDL_NumJoysticks() && slot < 4; ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) pads_[slot++] = c;
}

bool InputMap::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed here, so a key held down counts as one press for scripts and for
      // recoverTruck.
      if (e.key.repeat) return true;
      bool down = e.type == SDL_KEYDOWN;
      if (down) Input::useDevice(InputDevice::Keyboard);
      // One key can act twice: as a bound driving action here and as a script key below.
      if (int h = heldOf(e.key.keysym.scancode); h >= 0) keys_[h] = down;
      if (down && e.key.keysym.scancode == SDL_SCANCODE_R) recoverTruck();
      KeyCode k = keyOf(e.key.keysym.scancode);
      if (k != KeyCode::None) down ? Input::keyDown(k) : Input::keyUp(k);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // These values are shared by all pads, so removing one clears them for the others too. A
      // stick held on another pad counts again from its next motion event.
      padThrottle_ = padReverse_ = padSteer_ = 0;
      padBrake_ = false;
      [[fallthrough]];
    case SDL_CONTROLLERDEVICEADDED:
      openGamepads();
      if (e.type == SDL_CONTROLLERDEVICEADDED) Input::useDevice(InputDevice::Gamepad);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // The threshold for switching the device is higher than the dead zone, so a slightly
      // drifting stick does not take over from the keyboard. Any axis counts, even one that drives
      // nothing.
      if (std::abs(axis(e.caxis.value)) > 0.3f) Input::useDevice(InputDevice::Gamepad);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padSteer_ = axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) padThrottle_ = std::max(0.0f, axis(e.caxis.value));
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) padReverse_ = std::max(0.0f, axis(e.caxis.value));
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down) Input::useDevice(InputDevice::Gamepad);
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_B: padBrake_ = down; break;
        case SDL_CONTROLLER_BUTTON_Y: if (down) recoverTruck(); break;
        // The remaining buttons act as key presses, so scripts that read H, Escape or the arrows
        // need no gamepad code of their own.
        case SDL_CONTROLLER_BUTTON_X: down ? Input::keyDown(KeyCode::H) : Input::keyUp(KeyCode::H); break;
        case SDL_CONTROLLER_BUTTON_START: down ? Input::keyDown(KeyCode::Escape) : Input::keyUp(KeyCode::Escape); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: down ? Input::keyDown(KeyCode::UpArrow) : Input::keyUp(KeyCode::UpArrow); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: down ? Input::keyDown(KeyCode::DownArrow) : Input::keyUp(KeyCode::DownArrow); break;
        default: break;
      }
      return true;
    }
    default:
      return false;
  }
}

// Keeps one entry per id. A move rewrites the entry in place, which keeps the order of touches
// that apply relies on for the wheel, and a release of an unknown id does nothing, as happens
// after setCovered has emptied the list.
void InputMap::pointer(long long id, bool down, float x, float y) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  if (!down) {
    if (it != pointers_.end()) pointers_.erase(it);
  } else if (it != pointers_.end()) {
    *it = {id, x, y};
  } else {
    pointers_.push_back({id, x, y});
  }
}

bool InputMap::heldIn(ImVec2 a, ImVec2 b) const {
  return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return inside(p.x, p.y, a, b); });
}

bool InputMap::shown() const { return !covered_ && controlsShown(); }

bool InputMap::steersByTilt() const { return shown() && VehicleControls::controlType() == ControlType::Gyro; }

void InputMap::setCovered(bool covered) {
  // Clears on the change to covered, so repeated calls with true do no more. shown() keeps
  // pointers that arrive meanwhile from driving.
  if (covered && !covered_) pointers_.clear();
  covered_ = covered;
}

bool InputMap::pointerOnControls(float x, float y, int width, int height) const {
  if (!shown()) return false;
  Layout L{static_cast<float>(width), static_cast<float>(height)};
  if (inside(x, y, L.gas0(), L.gas1()) || inside(x, y, L.brake0(), L.brake1())) return true;
  if (VehicleControls::controlType() == ControlType::TouchButtons)
    return inside(x, y, L.left0(), L.left1()) || inside(x, y, L.right0(), L.right1());
  if (VehicleControls::controlType() == ControlType::SteeringWheel) {
    ImVec2 c = L.wheel();
    // The hit area ends at the rim here, while apply accepts touches out to one and a half radii,
    // so a finger that slides off the wheel goes on steering.
    return std::hypot(x - c.x, y - c.y) <= L.wheelR();
  }
  return false;
}

void InputMap::rumbleOnImpacts() {
  // Compares the truck's running count of impacts with the count at the last call. With no truck
  // the count falls to 0, so the next truck is measured from there.
  TruckController* truck = VehicleControls::activeTruck();
  int impacts = truck ? truck->impacts() : 0;
  if (impacts > impactsFelt_ && truck) {
    // Harder knocks shake longer and stronger, where the pad can rumble at all.
    float strength = std::clamp(truck->lastImpact() / 8.0f, 0.25f, 1.0f);
    auto low = static_cast<Uint16>(0xFFFF * strength), high = static_cast<Uint16>(0x9FFF * strength);
    for (void* p : pads_)
      if (p) SDL_GameControllerRumble(static_cast<SDL_GameController*>(p), low, high, static_cast<Uint32>(120 + 250 * strength));
  }
  impactsFelt_ = impacts;
}

// Meant for one call per frame, since the easing of digitalSteer_ advances by dt each time.
// Sources are added first and clamped afterwards, so two that push the same way do not exceed full
// throttle or full lock.
void InputMap::apply(int width, int height, float cameraYaw, float dt) {
  rumbleOnImpacts();
  float throttle = (keys_[kW] ? 1.0f : 0.0f) - (keys_[kS] ? 1.0f : 0.0f) + padThrottle_ - padReverse_;
  // Digital and analogue steering are summed apart because the first alone goes through the
  // easing.
  float digital = (keys_[kD] ? 1.0f : 0.0f) - (keys_[kA] ? 1.0f : 0.0f);
  float analogue = padSteer_;
  float brake = keys_[kSpace] || padBrake_ ? 1.0f : 0.0f;
  bool shown = this->shown();
  Layout L{static_cast<float>(width), static_cast<float>(height)};
  ControlType type = VehicleControls::controlType();
  if (shown) {
    if (heldIn(L.gas0(), L.gas1())) throttle += 1;
    // The brake pedal lowers the throttle as the Reverse key does; the brake value itself comes
    // from the hand brake key or the pad's B button.
    if (heldIn(L.brake0(), L.brake1())) throttle -= 1;
    if (type == ControlType::TouchButtons) {
      if (heldIn(L.left0(), L.left1())) digital -= 1;
      if (heldIn(L.right0(), L.right1())) digital += 1;
    } else if (type == ControlType::SteeringWheel) {
      ImVec2 c = L.wheel();
      for (const Pointer& p : pointers_)  // the first touch on the wheel turns it
        if (std::hypot(p.x - c.x, p.y - c.y) <= L.wheelR() * 1.5f) {
          // Just the sideways offset counts: a touch half a radius right of the centre steers 0.5
          // before the dead zone. Stopping at the first match keeps a second finger on the wheel
          // from adding to it.
          analogue += VehicleControls::deadZone((p.x - c.x) / L.wheelR(), 0.05f);
          break;
        }
    }
  }
  if (shown && type == ControlType::Gyro) analogue += VehicleControls::deadZone(tilt_, 0.05f);
  // Runs with nothing pressed as well, since that is how the steering eases back to centre. D and
  // the right arrow together make 2, which is clamped to 1 before the easing.
  digitalSteer_ = VehicleControls::easeDigitalSteer(digitalSteer_, std::clamp(digital, -1.0f, 1.0f), dt);
  float steer = std::clamp(digitalSteer_ + analogue, -1.0f, 1.0f);
  throttle = std::clamp(throttle, -1.0f, 1.0f);
  const DriveInput& cur = VehicleControls::input();
  // An exact comparison is enough, as it merely skips a call that would set the same values.
  if (cur.throttle != throttle || cur.steer != steer || cur.brake != brake) VehicleControls::setInput(throttle, steer, brake);
  // Walking: W ahead along the view, D to its right.
  float yaw = cameraYaw * Mathf::Deg2Rad;
  // Built anew instead of reusing throttle and steer, so walking takes neither the on-screen
  // controls nor the easing.
  float fwd = (keys_[kW] ? 1.0f : 0.0f) - (keys_[kS] ? 1.0f : 0.0f) + padThrottle_ - padReverse_;
  float side = (keys_[kD] ? 1.0f : 0.0f) - (keys_[kA] ? 1.0f : 0.0f) + padSteer_;
  // At yaw 0, ahead is (0, 1) and right is (1, 0). At yaw 90, ahead becomes (1, 0) and right
  // becomes (0, -1).
  Vector2 walk{std::sin(yaw) * fwd + std::cos(yaw) * side, std::cos(yaw) * fwd - std::sin(yaw) * side};
  float m = std::hypot(walk.x, walk.y);
  // W and D together have length 1.41 and are scaled to (0.71, 0.71), so diagonals are no faster.
  // Shorter vectors stay as they are, which keeps a half-pushed stick slow.
  if (m > 1) walk = walk * (1 / m);
  Vector2 was = WalkingController::input();
  if (was.x != walk.x || was.y != walk.y) WalkingController::setInput(walk);
}

std::vector<std::pair<std::string, Rect>> drivingControlRects(const UiCanvas& canvas) {
  std::vector<std::pair<std::string, Rect>> out;
  // Asks the scene's panel alone, as the covered flag belongs to an InputMap. The canvas is the
  // caller's, so the places can be worked out for window shapes other than the current one.
  if (!controlsShown()) return out;
  Layout L(canvas);
  out.push_back({"the accelerator", L.rect(L.gas0(), L.gas1())});
  out.push_back({"the brake", L.rect(L.brake0(), L.brake1())});
  ControlType type = VehicleControls::controlType();
  if (type == ControlType::TouchButtons) {
    out.push_back({"the left arrow", L.rect(L.left0(), L.left1())});
    out.push_back({"the right arrow", L.rect(L.right0(), L.right1())});
  } else if (type == ControlType::SteeringWheel) {
    ImVec2 c = L.wheel();
    float r = L.wheelR();
    // The square around the wheel, whose corners lie outside the round area that takes a press.
    out.push_back({"the steering wheel", L.rect({c.x - r, c.y - r}, {c.x + r, c.y + r})});
  }
  return out;
}

void InputMap::drawControls(ImDrawList& dl, const UiFonts& fonts, int width, int height) {
  if (!shown()) return;
  Layout L{static_cast<float>(width), static_cast<float>(height)};
  // A control: a see-through plate, lit while held, with its picture (a pedal, an arrow);
  // its label instead where the picture is missing.
  auto control = [&](ImVec2 a, ImVec2 b, const char* picture, const char* label) {
    bool held = heldIn(a, b);
    float r = (b.x - a.x) * 0.14f;
    dl.AddRectFilled(a, b, ImGui::ColorConvertFloat4ToU32({0.08f, 0.09f, 0.12f, held ? 0.62f : 0.34f}), r);
    dl.AddRect(a, b, IM_COL32(255, 255, 255, held ? 220 : 120), r, 0, std::max(1.5f, (b.x - a.x) * 0.015f));
    if (UiPicture* pic = uiPicture(picture)) {
      float pad = held ? 0.12f : 0.08f;  // pressed in a little while held
      float w = (b.x - a.x) * (1 - 2 * pad), h = (b.y - a.y) * (1 - 2 * pad);
      // One factor for both sides keeps the picture's proportions. A 100x200 picture in a 168x218
      // space gets the smaller of 1.68 and 1.09, and is centred at 109x218.
      float k = std::min(w / pic->width, h / pic->height), pw = pic->width * k, ph = pic->height * k;
      ensureUiTexture(*pic, k);
      ImVec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
      dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pic->texture)), {c.x - pw / 2, c.y - ph / 2},
                  {c.x + pw / 2, c.y + ph / 2}, {0, 0}, {1, 1}, IM_COL32(255, 255, 255, held ? 255 : 225));
      return;
    }
    float size = (b.y - a.y) * 0.28f;
    ImVec2 t = fonts.measure(size, label);
    if (t.x > (b.x - a.x) * 0.9f) {  // narrow pedals: shrink the label to fit
      size *= (b.x - a.x) * 0.9f / t.x;
      // Measured again because the centring below needs the size of the shrunken text.
      t = fonts.measure(size, label);
    }
    fonts.draw(dl, size, {(a.x + b.x - t.x) / 2, (a.y + b.y - t.y) / 2}, IM_COL32(255, 255, 255, 230), label);
  };
  control(L.gas0(), L.gas1(), "pedal_gas", "GAS");
  control(L.brake0(), L.brake1(), "pedal_brake", "BRAKE");
  ControlType type = VehicleControls::controlType();
  if (type == ControlType::TouchButtons) {
    control(L.left0(), L.left1(), "steer_left", "<");
    control(L.right0(), L.right1(), "steer_right", ">");
  } else if (type == ControlType::SteeringWheel) {
    ImVec2 c = L.wheel();
    float r = L.wheelR();
    dl.AddCircle(c, r, IM_COL32(230, 230, 230, 110), 64, r * 0.05f);  // how far a touch reaches
    // The wheel itself, turned as the controls panel turns the scene's wheel.
    if (UiPicture* pic = uiPicture("steering_wheel")) {
      float turn = 0;
      if (const MobileControlsPanel* p = shownControls(); p && p->steeringWheel)
        turn = -p->steeringWheel->transform().localEulerAngles().z * Mathf::Deg2Rad;
      ensureUiTexture(*pic, 2 * r / std::max(pic->width, pic->height));
      float cs = std::cos(turn), sn = std::sin(turn);
      auto corner = [&](float dx, float dy) { return ImVec2{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs}; };
      dl.AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pic->texture)), corner(-r, -r), corner(r, -r),
                      corner(r, r), corner(-r, r), {0, 0}, {1, 0}, {1, 1}, {0, 1}, IM_COL32(255, 255, 255, 235));
    }
  } else {
    // The tilt marker shows the steering that apply has set, other sources included. Steer -1 is
    // the left edge and 0 the middle; 0.5 on a 1280-pixel window lands at 960.
    float x = (VehicleControls::input().steer + 1) / 2 * width;
    dl.AddRectFilled({0, height - 8.0f}, {static_cast<float>(width), static_cast<float>(height)}, IM_COL32(0, 0, 0, 90));
    dl.AddCircleFilled({x, height - 14.0f}, 12, IM_COL32(255, 220, 80, 220));
  }
}
