#include "app/screen/Window.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/screen/AdsOverlay.h"
#include "app/screen/ErrorScreen.h"
#include "app/screen/SaveNotice.h"
#include "app/screen/StartupClock.h"
#include "app/screen/DesktopSettings.h"
#include "app/screen/ImGuiPointer.h"
#include "app/screen/InputMap.h"
#include "app/screen/KeyBindings.h"
#include "app/screen/RecordNotice.h"
#include "app/screen/TouchFingers.h"
#include "app/screen/UiFonts.h"
#include "app/screen/UiPictures.h"
#include "app/screen/WidgetPainter.h"
#include "app/record/Record.h"
#include "app/record/SessionRecorder.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"
#include "platform/vehicle/PlayerCamera.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {
// The browser build draws with WebGL 2, which SDL offers as OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
constexpr int kGlMinor = 0, kGlProfile = SDL_GL_CONTEXT_PROFILE_ES;
const char* kImguiGlsl = "#version 300 es";
#else
constexpr int kGlMinor = 3, kGlProfile = SDL_GL_CONTEXT_PROFILE_CORE;
const char* kImguiGlsl = "#version 330 core";
#endif

SDL_Window* makeWindow(int w, int h, Uint32 extra, SDL_GLContext& ctx) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* win = SDL_CreateWindow("Truck Delivery", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_OPENGL | extra);
  if (!win) return nullptr;
  ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    SDL_DestroyWindow(win);
    return nullptr;
  }
  return win;
}

// SDL falls back to its off-screen driver when there is no display; a player sees nothing
// there, so it counts only when asked for by name (SDL_VIDEODRIVER).
bool visibleDriver() {
  const char* d = SDL_GetCurrentVideoDriver();
  std::string name = d ? d : "";
  return (name != "offscreen" && name != "dummy" && name != "evdev") || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}
// Each finger is a pointer of its own on the driving controls (the mouse is pointer 0).
long long fingerPointer(const SDL_Event& e) { return static_cast<long long>(e.tfinger.fingerId) + 1; }
}  // namespace

bool canOpenWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  if (!visibleDriver()) {
    SDL_Quit();
    return false;
  }
  SDL_GLContext ctx = nullptr;
  SDL_Window* w = makeWindow(64, 64, SDL_WINDOW_HIDDEN, ctx);
  bool ok = w != nullptr;
  if (ctx) SDL_GL_DeleteContext(ctx);
  if (w) SDL_DestroyWindow(w);
  SDL_Quit();
  return ok;
}

struct GameWindow::Impl {
  SDL_Window* win = nullptr;
  SDL_GLContext ctx = nullptr;
  bool imgui = false;
  // What the first frame shown does not need waits for the next frame: the sound device
  // (opening one can take a tenth of a second, longer where none answers) and the
  // interface pictures' mipmaps.
  bool soundToOpen = false;
  int framesDrawn = 0;
  void afterFirstFrame() {
    deferUiMipmaps(false);
    if (soundToOpen)
      if (std::string err = mixer.open(); !err.empty()) Debug::LogWarning("Desktop: " + err);
    soundToOpen = false;
  }
  TouchFingers fingers;  // what each finger on the screen does
  bool tiltSensor = false;  // a real orientation sensor reports the tilt (the browser on a phone)
  UiFonts fonts;
  ImGuiPointer pointer;  // ImGui's, in drawable pixels
  GLuint fbo = 0, color = 0, depth = 0;
  int fw = 0, fh = 0;  // off-screen frame size
  GlRenderer renderer;
  WidgetPainter widgets;
  AdsOverlay ads;
  InputMap input;
  SettingsOverlay settings;
  Mixer mixer;
  bool remembersPlace = false;  // playing: the window's place and size are saved as they change
  bool keepFrames = false, focused = true, paused = false, mouseDown = false, onControls = false;
  bool touching = false;  // the press went to the world (Input's touch and mouse button)
  float lastMouseX = 0;
  bool overlay = false;  // F3: frame figures and driving state
  bool timed = false;    // benchmarks: each pass timed to the end of its drawing
  double uiMs = 0;
  int uiDrawCalls = 0;
  double captureAt = -1;
  // The settings the renderer, the mixer and the interface follow, pushed when written (and
  // when a store opens); last, so they go before what they push to.
  std::vector<Hook> settingHooks;
  std::optional<int> fixedQuality;  // for this run, whatever is stored

  // The fixed quality, else the stored choice, else the renderer's for the device.
  void applyQuality() {
    int device = static_cast<int>(renderer.deviceQuality());
    int q = fixedQuality ? *fixedQuality : DesktopSettings::storedGraphicsQuality().value_or(device);
    renderer.setQuality(static_cast<RenderQuality>(q));
  }

  void followSettings() {
    settingHooks.push_back(Save::GraphicsQuality.watch([this](int) { applyQuality(); }));
    // The sound-volume slider's saved value (0.5 by default) sets the made sounds' loudness.
    settingHooks.push_back(Save::VolumeLevels.watch([this](float v) { mixer.setSoundVolume(v * 2); }));
    settingHooks.push_back(
        Save::DesktopMasterVolume.watch([this](float) { mixer.setMasterVolume(DesktopSettings::masterVolume()); }));
    settingHooks.push_back(Save::DesktopScale.watch(
        [](int) { UiCanvas::setInterfaceSize(DesktopSettings::interfaceSize() / 100.0f); }));
    if (Store::isOpen()) Save::storeOpened();
  }

  void drawOverlay() {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("debug", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
    int w, h;
    size(w, h);
    float px = std::max(14.0f, 20 * UiCanvas::forWindow(w, h).scale);
    ImGui::PushFont(&fonts.at(px));
    ImGui::SetWindowFontScale(px / fonts.at(px).FontSize);
    Engine& e = Engine::get();
    ImGui::Text("%.0f fps  %.2f ms  %d draw calls", ImGui::GetIO().Framerate, 1000.0f / ImGui::GetIO().Framerate,
                renderer.lastDrawCalls());
    ImGui::Text("scene %d  time %.1f s  time scale %.3f", SceneManager::activeBuildIndex(), e.time(), e.timeScale());
    ImGui::Text("controls %s", VehicleControls::controlTypeName(VehicleControls::controlType()));
    const UiFonts::Figures& f = fonts.figures();
    ImGui::Text("font atlas %dx%d, %.2f MB, for canvas scale %.2f", f.width, f.height, f.bytes / 1048576.0, f.bakeScale);
    if (TruckController* t = VehicleControls::activeTruck())
      ImGui::Text("truck %s  %.0f km/h  %d wheels down", t->gameObject().name().c_str(), t->speedKmh(), t->wheelsOnGround());
    ImGui::PopFont();
    ImGui::End();
  }
  std::vector<unsigned char> captured;  // RGBA, bottom row first
  int capturedW = 0, capturedH = 0;

  void readFrame(std::vector<unsigned char>& px) const {
    px.resize(static_cast<size_t>(fw) * fh * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fw, fh, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }

  void size(int& w, int& h) const { SDL_GL_GetDrawableSize(win, &w, &h); }

  // Binds what a frame is drawn into (the kept frame, or the window itself) at the window's
  // size; false while the window has no area to draw in.
  bool beginFrame(int& w, int& h) {
    size(w, h);
    if (w <= 0 || h <= 0) return false;
    if (keepFrames) ensureFrame(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, keepFrames ? fbo : 0);
    return true;
  }
  // Copies the kept frame to the window.
  void showKeptFrame(int w, int h) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void ensureFrame(int w, int h) {
    if (fbo && w == fw && h == fh) return;
    if (fbo) {
      glDeleteFramebuffers(1, &fbo);
      glDeleteTextures(1, &color);
      glDeleteRenderbuffers(1, &depth);
    }
    fw = w;
    fh = h;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }

  int windowedW = 0, windowedH = 0;  // the size to come back to from full screen
  void setFullscreen(bool on) {
    if (on == fullscreen()) return;
#ifdef __EMSCRIPTEN__
    // The page's full screen: the browser allows it for a while after the player's press.
    EM_ASM({ if (Module.truckFullscreen) Module.truckFullscreen($0 !== 0); }, on ? 1 : 0);
#else
    if (on) SDL_GetWindowSize(win, &windowedW, &windowedH);
    SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager (or with some) the old size does not come back by itself.
    if (!on && windowedW > 0) SDL_SetWindowSize(win, windowedW, windowedH);
    DesktopSettings::setFullscreen(on);
#endif
  }
  bool fullscreen() const {
#ifdef __EMSCRIPTEN__
    // The page asks for full screen itself (at the player's gestures): SDL does not see it.
    return EM_ASM_INT({ return document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0; }) != 0;
#else
    return (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
#endif
  }
  WindowControls controls() {
    WindowControls c{[this](bool on) { setFullscreen(on); },
                     [this](bool on) {
                       DesktopSettings::setVsync(on);
                       if (remembersPlace) SDL_GL_SetSwapInterval(on ? 1 : 0);
                     },
                     [this] { return static_cast<int>(renderer.quality()); }};
    c.renderScale = [this](int percent) { renderer.setRenderScale(percent / 100.0f); };
    c.fullscreenNow = fullscreen();
#ifdef __EMSCRIPTEN__
    c.vsyncRow = false;  // the browser paces the frames
    c.keyRows = !UiCanvas::currentScreen().touch;
#endif
    return c;
  }
  // The window's place and size while it is an ordinary window (not full screen or maximised).
  void rememberPlace() {
    if (!remembersPlace || fullscreen() || (SDL_GetWindowFlags(win) & SDL_WINDOW_MAXIMIZED)) return;
    DesktopSettings::Place p;
    SDL_GetWindowPosition(win, &p.x, &p.y);
    SDL_GetWindowSize(win, &p.w, &p.h);
    DesktopSettings::setPlace(p);
  }
  // The desktop's keys: help, back, full screen, cab view, frame figures. True when taken.
  bool desktopKey(const SDL_KeyboardEvent& k) {
    if (k.repeat) return false;
    SDL_Scancode sc = k.keysym.scancode;
    if (settings.takeKey(sc)) return true;
    bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
      setFullscreen(!fullscreen());
      return true;
    }
    if (sc == SDL_SCANCODE_F1) settings.toggleHelp();
    else if (sc == SDL_SCANCODE_ESCAPE) settings.closeHelp() || widgets.pressCancel();
    else if (sc == SDL_SCANCODE_F3) overlay = !overlay;
    else return false;
    return true;
  }

  // A press of the mouse or of the primary finger: an ad, a widget, the driving controls
  // (mouse only: each finger on them is its own pointer), else a touch of the world.
  void pressAt(float x, float y, int w, int h, bool mouse) {
    mouseDown = true;
    lastMouseX = x;
    if (ads.press(x, y, w, h)) return;  // the ad takes the press; its mark closes it
    if (widgets.press(x, y)) return;
    if (mouse && input.pointerOnControls(x, y, w, h)) {
      onControls = true;
      Input::useDevice(InputDevice::Touch);  // the on-screen pedals, pressed with the mouse
      input.pointer(true, x, y);
      return;
    }
    touching = true;
    Input::mouseButton(true);
    Input::touchBegin({x, static_cast<float>(h) - y});
  }
  // The mouse or the primary finger moved to (x, y); dy: upwards, in pixels.
  void moveTo(float x, float y, float dy, int w, int h) {
    float dx = x - lastMouseX;
    lastMouseX = x;
    Input::setMousePosition({x, static_cast<float>(h) - y});
    if (!tiltSensor) input.tilt(x / std::max(1, w) * 2 - 1);  // the mouse stands in for a tilt sensor
    Input::mouseMove(dx / std::max(1, w) * 40.0f);
    if (!mouseDown) return;
    widgets.drag(x);
    if (onControls) input.pointer(true, x, y);
    else if (touching) Input::touchMove({dx, dy});
  }
  void releasePress() {
    if (!mouseDown) return;
    mouseDown = false;
    widgets.release();
    if (onControls) {
      onControls = false;
      input.pointer(false, 0, 0);
    }
    if (touching) {
      touching = false;
      Input::mouseButton(false);
      Input::touchEnd();
    }
  }

  // Background and foreground of the phone: pause and focus in the documented order.
  void setFocus(bool f) {
    if (f == focused) return;
    focused = f;
    record::focus(f);
    Engine::get().sendFocus(f);
  }
  void setPaused(bool p) {
    if (p == paused) return;
    if (p) setFocus(false);
    paused = p;
    record::pause(p);
    Engine::get().sendPause(p);
    if (!p) setFocus(true);
  }
};

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {}

GameWindow::~GameWindow() {
  Impl& m = *impl_;
  m.mixer.close();
  for (UiPicture* p : loadedUiPictures())  // textures go with the context; a new window uploads again
    if (p->texture) {
      GLuint t = p->texture;
      glDeleteTextures(1, &t);
      p->texture = 0;
    }
  m.fonts.release();
  if (m.imgui) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (m.ctx) SDL_GL_DeleteContext(m.ctx);
  if (m.win) SDL_DestroyWindow(m.win);
  if (m.win) SDL_Quit();
}

namespace {
// A software renderer takes and frees buffers of several megabytes for every frame's
// geometry. By default the C library hands the top of the heap back (and maps big blocks
// afresh) each time, and the next frame faults every page in again: a third of the main
// thread's frame went to the kernel. The heap keeps what it had instead.
void keepHeapBetweenFrames() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
#endif
}
}  // namespace

std::string GameWindow::open(int width, int height, bool withSound, bool keepFrames) {
  Impl& m = *impl_;
  m.keepFrames = keepFrames;
  keepHeapBetweenFrames();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    return std::string("cannot start the video system: ") + SDL_GetError();
  startup_clock::mark("SDL");
  if (!visibleDriver()) return "no display to open a window on (DISPLAY or WAYLAND_DISPLAY)";
  m.win = makeWindow(width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, m.ctx);
  if (!m.win) return std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
  SDL_GL_MakeCurrent(m.win, m.ctx);
  startup_clock::mark("window and OpenGL context");
  // Players get frames paced by the display; screenshots and benchmarks run flat out.
  if (!withSound || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(m.win, m.ctx);
  ImGui_ImplOpenGL3_Init(kImguiGlsl);
  m.imgui = true;
  startup_clock::mark("interface set-up");
  if (std::string err = m.renderer.init(); !err.empty()) return err;
  startup_clock::mark("3D renderer (shaders, meshes)");
  m.widgets.setViewDrawer([&r = m.renderer](const ViewSetup& v, int x, int y, int w, int h) { r.drawView(v, x, y, w, h); });
  m.input.openGamepads();
  m.soundToOpen = withSound;
  deferUiMipmaps(true);
  m.followSettings();
  startup_clock::mark("settings");
  return "";
}

int GameWindow::width() const { int w, h; impl_->size(w, h); return w; }
int GameWindow::height() const { int w, h; impl_->size(w, h); return h; }
int GameWindow::drawCalls() const { return impl_->renderer.lastDrawCalls(); }
int GameWindow::graphicsQuality() const { return static_cast<int>(impl_->renderer.quality()); }
int GameWindow::interfaceDrawCalls() const { return impl_->uiDrawCalls; }
void GameWindow::timePasses(bool on) {
  impl_->timed = on;
  impl_->renderer.setTimed(on);
}
void GameWindow::fixQuality(int quality) {
  impl_->fixedQuality = std::clamp(quality, 0, 2);
  impl_->applyQuality();
}
GameWindow::PassTimes GameWindow::passTimes() const {
  const Impl& m = *impl_;
  return {m.timed ? m.renderer.lastDrawMs() : 0, m.timed ? m.renderer.lastViewsMs() : 0, m.timed ? m.uiMs : 0};
}
void GameWindow::setRenderScale(float scale) { impl_->renderer.setRenderScale(scale); }
float GameWindow::renderScale() const { return impl_->renderer.renderScale(); }
bool GameWindow::drewWorld() const { return impl_->renderer.lastView() != nullptr; }
void GameWindow::frameTime(double ms) { impl_->renderer.addFrameTime(ms); }
bool GameWindow::minimised() const { return (SDL_GetWindowFlags(impl_->win) & SDL_WINDOW_MINIMIZED) != 0; }

void GameWindow::render() {
  Impl& m = *impl_;
  int w, h;
  if (!m.beginFrame(w, h)) return;
  if (m.framesDrawn++ == 1) m.afterFirstFrame();  // the first is on the screen by now
  m.renderer.draw(w, h);
  startup_clock::mark("first 3D pass");

  Uint64 uiStart = SDL_GetPerformanceCounter();
  finishUiMipmaps();
  m.fonts.update(UiCanvas::forWindow(w, h).scale);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  m.pointer.intoDrawablePixels(ImGui::GetIO(), w, h);
  ImGui::NewFrame();
  if (m.overlay) m.drawOverlay();
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  m.widgets.draw(dl, m.fonts, w, h);
  m.input.setCovered(m.widgets.backdropShown());
  m.input.drawControls(dl, m.fonts, w, h);
  m.settings.draw(UiCanvas::forWindow(w, h), m.fonts, m.controls());
  m.ads.draw(*ImGui::GetForegroundDrawList(), m.fonts, w, h);
  drawSaveNotice(*ImGui::GetForegroundDrawList(), m.fonts, w, h);
  drawRecordNotice(*ImGui::GetForegroundDrawList(), m.fonts, w, h);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  m.uiDrawCalls = 0;
  for (int i = 0; i < ImGui::GetDrawData()->CmdListsCount; ++i) m.uiDrawCalls += ImGui::GetDrawData()->CmdLists[i]->CmdBuffer.Size;
  startup_clock::mark("first interface pass");
  if (m.timed) {  // the rear views drawn among the widgets are the renderer's share, not the interface's
    glFinish();
    m.uiMs = (SDL_GetPerformanceCounter() - uiStart) * 1000.0 / SDL_GetPerformanceFrequency() - m.renderer.lastViewsMs();
  }

  if (!m.keepFrames) return;
  if (m.captureAt >= 0 && m.captured.empty() && Engine::get().realtimeSinceStartup() >= m.captureAt) {
    m.readFrame(m.captured);
    m.capturedW = m.fw;
    m.capturedH = m.fh;
  }
  m.showKeptFrame(w, h);
}

void GameWindow::showError(const std::string& reason) {
  Impl& m = *impl_;
  int w, h;
  if (!m.beginFrame(w, h)) return;
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  m.fonts.update(UiCanvas::forWindow(w, h).scale);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  drawErrorScreen(*ImGui::GetBackgroundDrawList(), m.fonts, w, h, reason);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (!m.keepFrames) return;
  m.showKeptFrame(w, h);
}

void GameWindow::tilt(float right) {
  impl_->tiltSensor = true;
  impl_->input.tilt(right);
}

bool GameWindow::steersByTilt() const { return impl_->input.steersByTilt(); }

void GameWindow::present() {
  SDL_GL_SwapWindow(impl_->win);
  startup_clock::mark("swap");
}

void GameWindow::applySavedSettings() {
  Impl& m = *impl_;
  m.remembersPlace = true;
  m.renderer.setRenderScale(DesktopSettings::renderScale() / 100.0f);
  DesktopSettings::Place p = DesktopSettings::place();
  if (p.valid) {
    SDL_Rect r{p.x, p.y, p.w, p.h}, d;
    bool onScreen = false;  // a place on a screen that is no longer there is forgotten
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
      if (SDL_GetDisplayBounds(i, &d) == 0 && SDL_HasIntersection(&r, &d)) onScreen = true;
    SDL_SetWindowSize(m.win, p.w, p.h);
    if (onScreen) SDL_SetWindowPosition(m.win, p.x, p.y);
  }
  if (DesktopSettings::fullscreen()) m.setFullscreen(true);
  SDL_GL_SetSwapInterval(DesktopSettings::vsync() ? 1 : 0);
}

void GameWindow::mix(double dt) {
  impl_->mixer.mix(dt);
}

void GameWindow::applyInput() {
  Impl& m = *impl_;
  int w, h;
  m.size(w, h);
  float yaw = 0;
  if (const auto* cam = m.renderer.lastView(); cam) yaw = cam->rotation.eulerAngles().y;
  m.input.apply(w, h, yaw, Time::unscaledDeltaTime());
}

bool GameWindow::handle(const SDL_Event& e) {
  Impl& m = *impl_;
  ImGui_ImplSDL2_ProcessEvent(&e);
  int w, h;
  m.size(w, h);
  // Pointer positions in drawable pixels (they differ from window units on dense screens).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(m.win, &ww, &wh);
  float kx = static_cast<float>(w) / std::max(1, ww), ky = static_cast<float>(h) / std::max(1, wh);
  if (e.type == SDL_MOUSEMOTION) m.pointer.moved(e.motion.x * kx, e.motion.y * ky);
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) m.pointer.moved(e.button.x * kx, e.button.y * ky);
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) m.pointer.left();
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: m.setFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m.paused ? m.setPaused(false) : m.setFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: m.setPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED: m.setPaused(false); break;
#ifdef __EMSCRIPTEN__
        // A page in a hidden tab or behind the phone's home screen is the app in the background.
        case SDL_WINDOWEVENT_HIDDEN: m.setPaused(true); break;
        case SDL_WINDOWEVENT_SHOWN: m.setPaused(false); break;
#endif
        case SDL_WINDOWEVENT_CLOSE: return false;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: m.rememberPlace(); break;
        default: break;
      }
      return true;
    case SDL_FINGERDOWN: {
      if (ImGui::GetIO().WantCaptureMouse) return true;  // the settings section or the help takes it
      float x = e.tfinger.x * w, y = e.tfinger.y * h;
      Input::useDevice(InputDevice::Touch);
      bool onControls = !m.ads.coversScreen() && m.input.pointerOnControls(x, y, w, h);
      switch (m.fingers.down(e.tfinger.fingerId, onControls)) {
        case TouchFingers::Role::Controls: m.input.pointer(fingerPointer(e), true, x, y); break;
        case TouchFingers::Role::Primary: m.pressAt(x, y, w, h, false); break;
        default: break;  // a further finger beside the widgets
      }
      return true;
    }
    case SDL_FINGERMOTION: {
      float x = e.tfinger.x * w, y = e.tfinger.y * h;
      TouchFingers::Role was = m.fingers.roleOf(e.tfinger.fingerId);
      bool onControls = !m.ads.coversScreen() && m.input.pointerOnControls(x, y, w, h);
      TouchFingers::Role now = m.fingers.move(e.tfinger.fingerId, onControls, !m.widgets.dragging());
      if (was == TouchFingers::Role::Primary && now == TouchFingers::Role::Controls) m.releasePress();
      if (now == TouchFingers::Role::Controls) m.input.pointer(fingerPointer(e), true, x, y);
      if (now == TouchFingers::Role::Primary) m.moveTo(x, y, -e.tfinger.dy * h, w, h);
      return true;
    }
    case SDL_FINGERUP:
      switch (m.fingers.up(e.tfinger.fingerId)) {
        case TouchFingers::Role::Controls: m.input.pointer(fingerPointer(e), false, 0, 0); break;
        case TouchFingers::Role::Primary: m.releasePress(); break;
        default: break;
      }
      return true;
    // The mouse; SDL's copies of touches as mouse events are left out (the fingers above).
    case SDL_MOUSEBUTTONDOWN:
      if (ImGui::GetIO().WantCaptureMouse) return true;
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return true;
      m.pressAt(e.button.x * kx, e.button.y * ky, w, h, true);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      m.moveTo(e.motion.x * kx, e.motion.y * ky, -e.motion.yrel * ky, w, h);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return true;
      m.releasePress();
      return true;
    case SDL_KEYDOWN:
      if (m.desktopKey(e.key)) return true;
      if (e.key.keysym.scancode == KeyBindings::key(DriveAction::CabView) && !e.key.repeat) {  // cab view and back
        if (PlayerCamera* cam = PlayerCamera::active()) {
          record::call(*cam, "SwitchMode");
          cam->SwitchMode();
        }
        return true;
      }
      if (e.key.keysym.scancode == SDL_SCANCODE_F9 && !e.key.repeat) {  // save the session so far as a playtest
        if (SessionRecorder* r = SessionRecorder::active()) r->saveSnapshot();
        return true;
      }
      m.input.handle(e);
      return true;
    default:
      m.input.handle(e);
      return true;
  }
}

void GameWindow::pushClick(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
  }
}

void GameWindow::pushKey(int scancode, bool down, bool alt) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
  SDL_PushEvent(&e);
}

void GameWindow::captureAt(double seconds) { impl_->captureAt = seconds; }

std::string GameWindow::screenshot(const std::string& file) const {
  const Impl& m = *impl_;
  std::vector<unsigned char> px;
  int w = m.capturedW, h = m.capturedH;
  if (!m.captured.empty()) {
    px = m.captured;
  } else {
    if (!m.fbo) return "nothing has been drawn off screen yet";
    m.readFrame(px);
    w = m.fw;
    h = m.fh;
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  stbi_flip_vertically_on_write(1);  // OpenGL reads rows from the bottom up
  std::string png;
  auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), size); };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4)) return "cannot encode the picture";
  return files::writeWhole(file, png);
}
