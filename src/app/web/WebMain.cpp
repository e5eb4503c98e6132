// The browser entry: the game in the page's canvas (WebGL 2 through SDL), with sound on Web
// Audio, touch and gamepads, and the save store on the browser's persistent storage.
// The page's script (js/pre.js) mounts the storage at kDataDir and fills it before main
// runs; this file keeps it synced: after every change to the data directory (a write or a
// flush of the store, a reminder, an analytics line), at most a few times a second, and at
// once when the page is hidden.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MenuManager.h"
#include "app/GameApp.h"
#include "app/screen/DesktopSettings.h"
#include "app/screen/InputMap.h"
#include "app/screen/SaveNotice.h"
#include "app/screen/UiCanvas.h"
#include "app/screen/DesktopSettings.h"
#include "app/screen/Window.h"
#include "app/web/ScaleProbe.h"
#include "app/web/WebBench.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/frontend/FrameLoop.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/VehicleControls.h"

extern "C" void truck_keep_sdl_helpers();  // js/library.js

namespace {

constexpr const char* kDataDir = "/data";
constexpr double kSyncEvery = 0.25;  // seconds between two syncs of a changing data directory

// The page's side of the storage (js/pre.js): 1 while a sync is under way.
EM_JS(int, savesBusy, (), { return Module.truckSaves.busy ? 1 : 0; });
EM_JS(void, syncSaves, (), { Module.truckSaves.sync(); });
// "" while the storage takes what is written, else why it refused (full, not allowed, aborted).
EM_JS(char*, savesProblem, (), {
  const p = Module.truckSaves.problem || "";
  const n = lengthBytesUTF8(p) + 1;
  const out = _malloc(n);
  stringToUTF8(p, out, n);
  return out;
});
// The game has ended (a quit): the page says so and offers to start it again.
EM_JS(void, pageEnded, (), {
  if (Module.truckEnded) Module.truckEnded();
});
EM_JS(void, pageReady, (int ok, const char* message), {
  if (Module.truckReady) Module.truckReady(ok !== 0, UTF8ToString(message));
});

struct Page {
  GameWindow window;
  // The page's frames: within the page's limits, whatever the browser measured.
  FrameLoop loop{{FrameLoop::withinPageLimits, {}}};
  std::unique_ptr<WebBench> bench;
  ScaleProbe probe;  // the first render scale, unless the player or the page chose one
  double lastFrame = 0, lastSync = 0;
  long long dataStamp = 0;
  bool storageRefused = false;
};
Page* gPage = nullptr;

// Changes whenever a file in the data directory is written, added or removed.
long long dataDirStamp() {
  namespace fs = std::filesystem;
  long long stamp = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(kDataDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    stamp += static_cast<long long>(it->file_size(e2)) * 31 +
             static_cast<long long>(fs::last_write_time(*it, e2).time_since_epoch().count());
  }
  return stamp;
}

// The browser's storage under the store: what it refuses (full, not allowed, aborted) is
// told to the player as the store tells a full disk, in its own words; the store goes on
// writing into memory, and the saves are offered to the storage again now and then.
void followStorage(Page& p, double now) {
  char* problem = savesProblem();
  std::string why = problem;
  std::free(problem);
  bool refused = !why.empty();
  if (refused != p.storageRefused) {
    if (refused) Debug::LogWarning("Browser storage refused the saves: " + why + "; they are kept and tried again");
    else Debug::Log("Browser storage takes the saves again");
    p.storageRefused = refused;
  }
  setStorageNotice(refused ? "Progress could not be saved: " + why : "");
  if (savesBusy()) return;
  long long stamp = dataDirStamp();
  bool retry = refused && now - p.lastSync >= 5.0;  // a refusing storage is asked again now and then
  if ((stamp != p.dataStamp && now - p.lastSync >= kSyncEvery) || retry) {
    p.dataStamp = stamp;
    p.lastSync = now;
    syncSaves();
  }
}

// One requestAnimationFrame of the page (hidden, the browser runs few; the real clock runs on).
void frame() {
  Page& p = *gPage;
  double now = emscripten_get_now() / 1000.0;
  double dt = now - p.lastFrame;
  p.lastFrame = now;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) p.window.handle(ev);
  bool benching = p.bench && p.bench->running();
  bool running = p.loop.frame(dt, p.window.minimised());
  if (benching) p.bench->measured(dt * 1000, emscripten_get_now() - now * 1000, p.window);
  if (!p.probe.done())
    if (float scale = p.probe.add(dt * 1000, p.window.drewWorld(), p.window.renderScale())) {
      p.window.setRenderScale(scale);
      Debug::Log("3D resolution in this browser: " + std::to_string(static_cast<int>(std::lround(scale * 100))) +
                 "% of the screen's pixels on each side");
    }
  followStorage(p, now);
  if (!running) {  // a page cannot close itself: the game ends, its saves stay
    FrameLoop::end();
    syncSaves();
    emscripten_cancel_main_loop();
    pageEnded();
  }
}

// The whole number after `name` ("bench=600") when it lies in [low, high].
std::optional<int> optionValue(const std::string& option, const char* name, int low, int high) {
  size_t n = std::strlen(name);
  if (option.compare(0, n, name) != 0 || option.size() == n || option.size() > n + 6) return std::nullopt;
  int v = 0;
  for (size_t i = n; i < option.size(); ++i) {
    if (option[i] < '0' || option[i] > '9') return std::nullopt;
    v = v * 10 + (option[i] - '0');
  }
  if (v < low || v > high) return std::nullopt;
  return v;
}

std::string start(Page& p, int width, int height, int scene) {
  GameOptions g{kDataDir, GameApp::findBaseDir(), 12345};
  g.seed = static_cast<uint64_t>(emscripten_get_now() * 1000) ^ 0x9e3779b97f4a7c15ULL;
  Device::get().appCanClose = false;  // a page is closed by the player: Exit is not offered
  return GameApp::startPlay(p.loop, g, scene, [&] {
    ads::SimulatedConsent::get().settings().required = true;  // the player answers the consent form
    ads::SimulatedConsent::get().settings().playerAnswers = true;
    if (std::string err = p.window.open(width, height, true, false); !err.empty()) return err;
    // The window's parts of every frame; the benchmark's driver takes over from the player's input.
    p.loop.feedInput([&p](double) {
      p.window.applyInput();
      if (p.bench && p.bench->running()) p.bench->drive();
    });
    p.loop.draw([&p] { p.window.render(); });
    p.loop.mix([&p](double dt) { p.window.mix(dt); });
    return std::string();
  });
}

}  // namespace

namespace {
std::string boxText(const UiCanvas::Box& b) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f", b.x0, b.y0, b.x1, b.y1);
  return buf;
}
}  // namespace

// What the page (and its tests) may ask the game: the scene shown, where a widget or a
// driving control is (so that a test presses what a player would press), the drive input
// and the save notice; and what the page tells it: the screen and the phone's tilt.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* truck_scene() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name.c_str() : "";
}
// The widget at `path` ("/Canvas/Button") in canvas pixels "x0 y0 x1 y1", or "" when it is
// not shown.
EMSCRIPTEN_KEEPALIVE const char* truck_widget_box(const char* path) {
  static std::string out;
  out.clear();
  GameObject* go = path ? GameObject::Find(path) : nullptr;
  if (!gPage || !go || !go->activeInHierarchy()) return out.c_str();
  UiCanvas canvas = UiCanvas::forWindow(gPage->window.width(), gPage->window.height());
  out = boxText(canvas.toWindow(canvas.rectOf(*go)));
  return out.c_str();
}
// The text the widget at `path` shows, or "" when it is not shown.
EMSCRIPTEN_KEEPALIVE const char* truck_text(const char* path) {
  GameObject* go = path ? GameObject::Find(path) : nullptr;
  const Text* t = go && go->activeInHierarchy() ? go->GetComponent<Text>() : nullptr;
  return t && t->enabled ? t->text.c_str() : "";
}
// The screen as the page sees it: a touch screen or not, canvas pixels per CSS pixel, and the
// safe area's insets in CSS pixels (left, top, right, bottom). Out-of-range values are
// kept to what a screen can have.
EMSCRIPTEN_KEEPALIVE void truck_screen(int touch, float pixelsPerCss, float left, float top, float right, float bottom) {
  auto css = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 500.0f) : 0.0f; };
  ScreenProfile p;
  p.touch = touch != 0;
  p.pixelsPerCss = std::isfinite(pixelsPerCss) ? std::clamp(pixelsPerCss, 0.25f, 8.0f) : 1.0f;
  p.insetL = css(left);
  p.insetT = css(top);
  p.insetR = css(right);
  p.insetB = css(bottom);
  // A touch screen starts on its pedals, so the first hint names them before a finger lands.
  if (p.touch && !UiCanvas::currentScreen().touch) Input::useDevice(InputDevice::Touch);
  UiCanvas::setScreen(p);
  // The sizes offered differ between a touch screen and one with a mouse.
  if (Store::isOpen()) UiCanvas::setInterfaceSize(DesktopSettings::interfaceSize() / 100.0f);
}
// 1 while the driving controls steer by the phone's tilt (the page keeps the screen awake).
EMSCRIPTEN_KEEPALIVE int truck_tilt_steering() { return gPage && gPage->window.steersByTilt() ? 1 : 0; }
// A shown driving control ("the accelerator", "the left arrow" ...) in canvas pixels
// "x0 y0 x1 y1", or "" when it is not shown.
EMSCRIPTEN_KEEPALIVE const char* truck_control_box(const char* name) {
  static std::string out;
  out.clear();
  if (!gPage || !name) return out.c_str();
  UiCanvas canvas = UiCanvas::forWindow(gPage->window.width(), gPage->window.height());
  for (auto& [n, r] : drivingControlRects(canvas))
    if (n == name) out = boxText(canvas.toWindow(r));
  return out.c_str();
}
// The truck's drive input now: "throttle steer brake".
EMSCRIPTEN_KEEPALIVE const char* truck_drive() {
  static char buf[96];
  const DriveInput& d = VehicleControls::input();
  std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f", d.throttle, d.steer, d.brake);
  return buf;
}
// The phone's roll from the page's orientation sensor, -1 .. 1 (tilt steering).
EMSCRIPTEN_KEEPALIVE void truck_tilt(float right) {
  if (gPage) gPage->window.tilt(std::clamp(right, -1.0f, 1.0f));
}
// 1 while the consent form waits for the player's answer.
EMSCRIPTEN_KEEPALIVE int truck_consent_pending() { return ads::SimulatedConsent::get().formPending() ? 1 : 0; }
// The save notice the player sees now ("" for none).
EMSCRIPTEN_KEEPALIVE const char* truck_save_notice() {
  static std::string out;
  out = saveNotice();
  return out.c_str();
}
// 1 while a full-screen ad covers the game.
EMSCRIPTEN_KEEPALIVE int truck_ad_on_screen() { return ads::SimulatedAdNetwork::get().fullScreenOnScreen() != 0 ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int truck_frames() { return static_cast<int>(Time::frameCount()); }
}

int main(int argc, char** argv) {
  int width = 1280, height = 720, scene = 0;
  if (argc >= 3) {  // the page passes its canvas size, then the scene to start at
    width = std::clamp(std::atoi(argv[1]), 64, 7680);
    height = std::clamp(std::atoi(argv[2]), 64, 4320);
  }
  if (argc >= 4) scene = std::clamp(std::atoi(argv[3]), 0, 2);
  truck_keep_sdl_helpers();
  gPage = new Page;
  // Then the page's own choices from its address, "name=value".
  int quality = -1, bench = 0, scalePercent = 0;
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (std::optional<int> q = optionValue(a, "quality=", 0, 2)) quality = *q;
    else if (std::optional<int> n = optionValue(a, "bench=", 1, 100000)) bench = *n;
    else if (std::optional<int> l = optionValue(a, "level=", 0, 99)) MenuManager::LEVELSELECTION_NO = *l;
    else if (std::optional<int> r = optionValue(a, "scale=", 50, 100)) scalePercent = *r;
    else Debug::LogWarning("The page passed an option it does not know or a value out of range: " + a);
  }
  if (bench > 0) {
    scene = 2;
    gPage->bench = std::make_unique<WebBench>(bench);
  }
  if (std::string err = start(*gPage, width, height, scene); !err.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", err.c_str());
    pageReady(0, err.c_str());
    return 1;
  }
  if (quality >= 0) gPage->window.fixQuality(quality);
  // The 3D resolution: the page's ?scale=, else the player's setting, else the probe's pick.
  if (scalePercent == 0) scalePercent = DesktopSettings::renderScale();
  if (scalePercent > 0) {
    gPage->window.setRenderScale(static_cast<float>(scalePercent) / 100);
    gPage->probe.stop();
  }
  gPage->lastFrame = emscripten_get_now() / 1000.0;
  gPage->dataStamp = dataDirStamp();
  pageReady(1, "");
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
