/*
 * Reads and writes the desktop settings in the save store, and draws the settings section and the
 * controls help with ImGui. Getters bring a stored value into range or replace it, so callers need
 * not check it again; the window's place instead carries a valid flag. Each draw() sets the style
 * afresh, then draws the section if its tagged object is found, then the help if it is open.
 * Clicking a key row sets waiting_, and the next key passed to takeKey() ends that wait. Changes
 * go to the store, to the WindowControls callbacks, or to both.
 */
#include "app/screen/DesktopSettings.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/screen/KeyBindings.h"
#include "app/screen/UiFonts.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"

namespace DesktopSettings {

namespace {
// Flags are stored as 1 or 0 and saved at once; the getters read any other number than 0 as on.
void setFlag(const SaveKey<int>& key, bool on) {
  key.set(on ? 1 : 0);
  PlayerPrefs::Save();
}
}  // namespace

bool fullscreen() { return Save::DesktopFullscreen.get() != 0; }
void setFullscreen(bool on) { setFlag(Save::DesktopFullscreen, on); }
bool vsync() { return Save::DesktopVSync.get() != 0; }
void setVsync(bool on) { setFlag(Save::DesktopVSync, on); }
std::optional<int> storedGraphicsQuality() {
  if (!Save::GraphicsQuality.stored()) return std::nullopt;
  // A stored number out of range goes to the nearest end, for example 7 to 2.
  return std::clamp(Save::GraphicsQuality.get(), 0, 2);
}
void setGraphicsQuality(int q) {
  Save::GraphicsQuality.set(std::clamp(q, 0, 2));
  PlayerPrefs::Save();
}
float masterVolume() { return std::clamp(Save::DesktopMasterVolume.get(), 0.0f, 1.0f); }
// No PlayerPrefs::Save() here, unlike the setters above: the volume slider calls this on each
// change during a drag.
void setMasterVolume(float v) { Save::DesktopMasterVolume.set(std::clamp(v, 0.0f, 1.0f)); }

namespace {
// A desktop's interface shrinks from the size it is laid out at; a touch screen's grows.
constexpr int kInterfaceSizes[] = {70, 80, 90, 100};
// With a single entry the settings section leaves out the size row.
constexpr int kTouchInterfaceSizes[] = {100};
// 0 has to stay first: the settings section shows the entry at index 0 as "Automatic".
constexpr int kRenderScales[] = {0, 50, 60, 70, 80, 90, 100};
bool offered(std::span<const int> sizes, int percent) { return std::find(sizes.begin(), sizes.end(), percent) != sizes.end(); }
}  // namespace

std::span<const int> interfaceSizes(bool touch) {
  if (touch) return kTouchInterfaceSizes;
  return kInterfaceSizes;
}
std::span<const int> interfaceSizes() { return interfaceSizes(UiCanvas::currentScreen().touch); }

// Tries in turn: nothing stored, a size this screen offers, a size of the other kind of screen,
// and last a warning with the fallback. A stored 80 is returned as it is on a desktop and becomes
// 100 on a touch screen. The clamp yields an offered size because the touch list has one entry;
// with more entries it could return a number between two of them.
int interfaceSize() {
  if (!Save::DesktopScale.stored()) return Save::DesktopScale.fallback();
  int v = PlayerPrefs::GetInt(Save::DesktopScale.name(), -1);  // -1 also when it is not stored as a whole number
  auto sizes = interfaceSizes();
  if (offered(sizes, v)) return v;
  // A size chosen on the other kind of screen: the nearest this one offers.
  if (offered(interfaceSizes(true), v) || offered(interfaceSizes(false), v)) return std::clamp(v, sizes.front(), sizes.back());
  static std::optional<int> told;  // once per value, though the window asks every frame
  if (told != v) {
    told = v;
    std::string list;
    for (int s : sizes) list += (list.empty() ? "" : ", ") + std::to_string(s);
    Debug::LogWarning(std::string("Desktop: the stored interface size ") + Save::DesktopScale.name() + " = " +
                      std::to_string(v) + " is not one of " + list + " (percent); using " +
                      std::to_string(Save::DesktopScale.fallback()));
  }
  return Save::DesktopScale.fallback();
}
// A size not offered on the current screen is ignored, and the stored one stays.
void setInterfaceSize(int percent) {
  if (!offered(interfaceSizes(), percent)) return;
  Save::DesktopScale.set(percent);
  PlayerPrefs::Save();
}

std::span<const int> renderScales() { return kRenderScales; }

// Works like interfaceSize(), without the step for the other kind of screen, as there is one list
// for both.
int renderScale() {
  if (!Save::DesktopRenderScale.stored()) return Save::DesktopRenderScale.fallback();
  int v = PlayerPrefs::GetInt(Save::DesktopRenderScale.name(), -1);
  if (offered(kRenderScales, v)) return v;
  static std::optional<int> told;  // once per value, though the window asks every frame
  if (told != v) {
    told = v;
    // The list in this message is written out by hand, so it has to change with kRenderScales.
    Debug::LogWarning(std::string("Desktop: the stored 3D resolution ") + Save::DesktopRenderScale.name() + " = " +
                      std::to_string(v) + " is not one of 0 (automatic), 50, 60, 70, 80, 90, 100 (percent); using 0");
  }
  return Save::DesktopRenderScale.fallback();
}

void setRenderScale(int percent) {
  if (!offered(kRenderScales, percent)) return;
  Save::DesktopRenderScale.set(percent);
  PlayerPrefs::Save();
}

Place place() {
  Place p;
  // The width alone tells whether a place was ever stored, so setPlace() has to write all four
  // values together.
  if (!Save::DesktopWindowW.stored()) return p;
  p = {Save::DesktopWindowX.get(), Save::DesktopWindowY.get(), Save::DesktopWindowW.get(), Save::DesktopWindowH.get(),
       true};
  // The limits are inclusive: 320x200 is valid, 319x200 is not. Only the size is judged; x and y
  // are passed on as stored.
  p.valid = p.w >= 320 && p.h >= 200 && p.w <= 16384 && p.h <= 16384;
  return p;
}

// p.valid is not stored, since place() works it out again. Nothing is saved here either; that is
// left to the caller.
void setPlace(const Place& p) {
  Save::DesktopWindowX.set(p.x);
  Save::DesktopWindowY.set(p.y);
  Save::DesktopWindowW.set(p.w);
  Save::DesktopWindowH.set(p.h);
}

}  // namespace DesktopSettings

namespace {

// The interface's look for the overlay's own widgets: the game's navy panels and orange buttons.
void styleFor(float scale) {
  ImGuiStyle& st = ImGui::GetStyle();
  // Back to ImGui's defaults before scaling, because ScaleAllSizes multiplies the current values.
  // Without this, a scale of 0.5 would halve the paddings again on each frame.
  st = ImGuiStyle();
  st.WindowRounding = 18;
  st.FrameRounding = 10;
  st.GrabRounding = 10;
  st.WindowPadding = {22, 18};
  st.FramePadding = {12, 5};
  st.ItemSpacing = {12, 8};
  st.WindowBorderSize = 2;
  st.GrabMinSize = 16;
  st.ScaleAllSizes(scale);
  ImVec4* c = st.Colors;
  c[ImGuiCol_WindowBg] = {0.07f, 0.11f, 0.21f, 0.96f};
  c[ImGuiCol_Border] = {1, 1, 1, 0.25f};
  c[ImGuiCol_Text] = {0.97f, 0.97f, 0.97f, 1};
  c[ImGuiCol_Button] = {0.72f, 0.24f, 0.05f, 1};
  c[ImGuiCol_ButtonHovered] = {0.85f, 0.32f, 0.08f, 1};
  c[ImGuiCol_ButtonActive] = {0.60f, 0.18f, 0.04f, 1};
  c[ImGuiCol_FrameBg] = {0.03f, 0.05f, 0.10f, 0.9f};
  c[ImGuiCol_FrameBgHovered] = {0.06f, 0.09f, 0.17f, 0.9f};
  c[ImGuiCol_SliderGrab] = {0.95f, 0.55f, 0.12f, 1};  // the orange of the menu's own sliders
  c[ImGuiCol_SliderGrabActive] = {1, 0.85f, 0.3f, 1};
  c[ImGuiCol_CheckMark] = {1, 0.62f, 0.15f, 1};
  c[ImGuiCol_Header] = {0.72f, 0.24f, 0.05f, 0.8f};
  c[ImGuiCol_Separator] = {1, 1, 1, 0.2f};
}

constexpr ImGuiWindowFlags kPanel = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;

void heading(const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, {1, 0.78f, 0.35f, 1});
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

}  // namespace

void SettingsOverlay::draw(const UiCanvas& canvas, const UiFonts& fonts, const WindowControls& window) {
  styleFor(canvas.scale);
  if (canvas.screen.touch) {  // rows a thumb can hit: each at least a touch target tall
    ImGuiStyle& st = ImGui::GetStyle();
    float target = ScreenProfile::kTouchTarget * canvas.screen.pixelsPerCss, text = 34 * canvas.scale;
    // A row is the text plus the padding above and below. With a target of 88 pixels and text of
    // 34 the padding is 28, so the row is 90 tall, just over the target. This must follow
    // styleFor(), which resets the style.
    st.FramePadding.y = std::max(st.FramePadding.y, (target - text) / 2 + 1);
    st.ItemSpacing.y = std::max(st.ItemSpacing.y, 8 * canvas.screen.pixelsPerCss);
  }
  drawSection(canvas, fonts, window);
  if (help_) drawHelp(canvas, fonts);
}

namespace {
// The ImGui window's text at this pixel height, from the font baked nearest above it.
void windowText(const UiFonts& fonts, float pixels) {
  // Call it after Begin(), as the font scale belongs to the current window, and match it with
  // PopFont() before End(). For 34 pixels from a font baked at 40 the scale is 0.85.
  ImFont& f = fonts.at(pixels);
  ImGui::PushFont(&f);
  ImGui::SetWindowFontScale(pixels / f.FontSize);
}

// A choice among `count` steps as a slider with a narrow handle, so that the step's name
// in the middle stays readable (an integer slider's handle is a step wide). True when
// moved; `step` is then the step under the handle.
bool stepSlider(const char* id, int& step, int count, const std::string& name) {
  float f = static_cast<float>(step);
  std::string format;  // the name, as a format without conversions
  // SliderFloat reads the text as a printf format, so "80%" has to be passed as "80%%".
  for (char c : name) format += c == '%' ? std::string("%%") : std::string(1, c);
  if (!ImGui::SliderFloat(id, &f, 0, static_cast<float>(count - 1), format.c_str(), ImGuiSliderFlags_NoInput)) return false;
  int was = step;
  // The handle moves freely and is rounded to a step: 1.6 gives step 2, while 1.4 stays at step 1
  // and reports no move.
  step = std::clamp(static_cast<int>(std::lround(f)), 0, count - 1);
  return step != was;
}
}  // namespace

// The interface size as steps; a drag is applied when let go (the section resizes with it).
void SettingsOverlay::interfaceSizeSlider() {
  auto sizes = DesktopSettings::interfaceSizes();
  int now = DesktopSettings::interfaceSize();
  // While dragging, the handle follows sizeDragged_ and not the stored size. Otherwise
  // interfaceSize() must return an offered size, or the index would lie past the end of sizes.
  int at = sizeDragged_ >= 0 ? sizeDragged_ : static_cast<int>(std::find(sizes.begin(), sizes.end(), now) - sizes.begin());
  if (stepSlider("##size", at, static_cast<int>(sizes.size()), std::to_string(sizes[at]) + "%")) sizeDragged_ = at;
  // A click that moved nothing also ends here, with sizeDragged_ still -1 and nothing to store.
  if (ImGui::IsItemDeactivated() && sizeDragged_ >= 0) {
    DesktopSettings::setInterfaceSize(sizes[sizeDragged_]);
    sizeDragged_ = -1;
  }
}

void SettingsOverlay::drawSection(const UiCanvas& canvas, const UiFonts& fonts, const WindowControls& window) {
  GameObject* spot = GameObject::FindWithTag("DesktopSettings");
  if (!spot) {
    // The panel is gone, so the wait for a key ends too; otherwise takeKey() would still claim the
    // next key press.
    waiting_ = -1;
    return;
  }
  UiCanvas::Box b = canvas.toWindow(canvas.rectOf(*spot));
  ImGui::SetNextWindowPos({b.x0, b.y0});
  ImGui::SetNextWindowSize({b.x1 - b.x0, b.y1 - b.y0});
  ImGui::SetNextWindowBgAlpha(0);  // the scene's panel lies behind it
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("Display and controls", nullptr, kPanel);
  windowText(fonts, 34 * canvas.scale);
  // Two equal columns: label() writes in the left one and sets the width of the next widget in the
  // right one, so it must come directly before that widget.
  float col = ImGui::GetContentRegionAvail().x * 0.5f, wide = ImGui::GetContentRegionAvail().x - col;
  auto label = [&](const char* text) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text);
    ImGui::SameLine(col);
    ImGui::SetNextItemWidth(wide);
  };
  heading("Display");
  // The box shows the window's real state. A click changes only this copy and goes to the
  // callback, which must be set, since calling an empty std::function throws.
  bool full = window.fullscreenNow, sync = DesktopSettings::vsync();
  label("Full screen");
  if (ImGui::Checkbox("##full", &full)) window.fullscreen(full);
  if (window.vsyncRow) {
    label("Vertical sync");
    if (ImGui::Checkbox("##vsync", &sync)) window.vsync(sync);
  }
  if (DesktopSettings::interfaceSizes().size() > 1) {  // a touch screen keeps the size laid out
    label("Interface size");
    interfaceSizeSlider();
  }
  // Has to be 0 to 2, as it indexes names. A move of the slider only stores the choice; the handle
  // shows it once the renderer reports that quality.
  int q = window.quality();
  const char* names[] = {"Low", "Medium", "High"};
  label("Graphics");
  if (stepSlider("##quality", q, 3, names[q])) DesktopSettings::setGraphicsQuality(q);
  auto scales = DesktopSettings::renderScales();
  int at = static_cast<int>(std::find(scales.begin(), scales.end(), DesktopSettings::renderScale()) - scales.begin());
  label("3D resolution");
  // Applied at each step of the drag, unlike the interface size. The choice is stored first, then
  // passed to the window if it set a callback.
  if (stepSlider("##renderscale", at, static_cast<int>(scales.size()), at == 0 ? "Automatic" : std::to_string(scales[at]) + "%")) {
    DesktopSettings::setRenderScale(scales[at]);
    if (window.renderScale) window.renderScale(scales[at]);
  }
  // Stored as 0 to 1 and shown in percent: 0.35 appears as 35 and is divided by 100 again on a
  // change.
  float master = DesktopSettings::masterVolume() * 100;
  label("Master volume");
  if (ImGui::SliderFloat("##master", &master, 0, 100, "%.0f%%")) DesktopSettings::setMasterVolume(master / 100);
  if (window.keyRows) {
    ImGui::Separator();
    heading("Keys");
    ImGui::SameLine(col);
    if (ImGui::Button("Default keys", {wide, 0})) KeyBindings::reset();
    for (int i = 0; i < KeyBindings::kCount; ++i) {
      auto a = static_cast<DriveAction>(i);
      std::string key = waiting_ == i ? "press a key" : KeyBindings::keyName(KeyBindings::key(a));
      // ImGui derives a button's identity from its text, so two rows showing the same text would
      // clash without an id of their own.
      ImGui::PushID(i);
      label(KeyBindings::label(a));
      if (ImGui::Button(key.c_str(), {wide, 0})) waiting_ = i;
      ImGui::PopID();
    }
  } else {
    // Without key rows no binding can be waiting.
    waiting_ = -1;
  }
  // Undone in reverse: the font was pushed inside the window, the border style before Begin().
  ImGui::PopFont();
  ImGui::End();
  ImGui::PopStyleVar();
}

void SettingsOverlay::drawHelp(const UiCanvas& canvas, const UiFonts& fonts) {
  float s = canvas.scale;
  // The pivot of one half centres the window on the point given. The height of 0 below lets it fit
  // its rows.
  ImGui::SetNextWindowPos({canvas.pixelsW / 2.0f, canvas.pixelsH / 2.0f}, ImGuiCond_Always, {0.5f, 0.5f});
  ImGui::SetNextWindowSize({900 * s, 0});
  ImGui::SetNextWindowBgAlpha(1);  // over a busy level: nothing shows through
  ImGui::Begin("Controls", nullptr, kPanel | ImGuiWindowFlags_AlwaysAutoResize);
  windowText(fonts, 34 * s);
  heading("Controls");
  ImGui::Separator();
  auto row = [](const std::string& key, const char* what) {
    ImGui::TextUnformatted(key.c_str());
    ImGui::SameLine(ImGui::GetWindowWidth() * 0.42f);
    ImGui::TextUnformatted(what);
  };
  // Read from the bindings on each draw, so changed keys show at once. The rows after the loop are
  // fixed text and must be kept in step with the key handling by hand.
  for (int i = 0; i < KeyBindings::kCount; ++i) {
    auto a = static_cast<DriveAction>(i);
    row(KeyBindings::keyName(KeyBindings::key(a)), KeyBindings::label(a));
  }
  row("R", "Truck back on its wheels");
  row("Arrow keys", "Headlights and the cab camera");
  row("Escape", "Pause, or back one screen");
  row("F11, Alt+Enter", "Full screen");
  row("F1", "This help");
  row("F3", "Frame figures");
  row("F9", "Save the session as a playtest");
  row("Mouse, touch", "The on-screen buttons and pedals");
  ImGui::Separator();
  ImGui::TextUnformatted("Keys can be changed in Settings.");
  ImGui::PopFont();
  ImGui::End();
}

// Returns true for Escape as well, so the caller can tell that the press was used up and not treat
// it as a command.
bool SettingsOverlay::takeKey(int scancode) {
  if (waiting_ < 0) return false;
  if (scancode != SDL_SCANCODE_ESCAPE) KeyBindings::bind(static_cast<DriveAction>(waiting_), scancode);
  waiting_ = -1;
  return true;
}

// Returns the state from before, so one Escape press can close the help and do nothing else.
bool SettingsOverlay::closeHelp() {
  bool was = help_;
  help_ = false;
  return was;
}
