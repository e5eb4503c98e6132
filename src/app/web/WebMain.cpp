// The browser entry: the game in the page's canvas (WebGL 2 through SDL), with sound on Web
// Audio, touch and gamepads, and the save store on the browser's persistent storage.
// The page's script (js/pre.js) mounts the storage at kDataDir and fills it before main
// runs; this file keeps it synced: after every change to the data directory (a write or a
// flush of the store, a reminder, an analytics line), at most a few times a second, and at
// once when the page is hidden.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "app/desktop/UiCanvas.h"
#include "app/desktop/Window.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/DiskVfs.h"
#include "platform/store/PlayerPrefs.h"

extern "C" void truck_keep_sdl_helpers();  // js/library.js

namespace {

constexpr const char* kDataDir = "/data";
constexpr double kSyncEvery = 0.25;  // seconds between two syncs of a changing data directory

// The page's side of the storage (js/pre.js): 1 while a sync is under way.
EM_JS(int, savesBusy, (), { return Module.truckSaves.busy ? 1 : 0; });
EM_JS(void, syncSaves, (), { Module.truckSaves.sync(); });
// "" while the storage takes what is written, else why it refused (full, or not allowed).
EM_JS(char*, savesProblem, (), {
  const p = Module.truckSaves.problem || "";
  const n = lengthBytesUTF8(p) + 1;
  const out = _malloc(n);
  stringToUTF8(p, out, n);
  return out;
});
EM_JS(void, pageReady, (int ok, const char* message), {
  if (Module.truckReady) Module.truckReady(ok !== 0, UTF8ToString(message));
});

struct Page {
  GameWindow window;
  double lastFrame = 0, lastSync = 0;
  long long dataStamp = 0;
  bool storageFull = false;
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

// A storage that refuses what is written is a full disk to the store: it keeps the writes,
// tells the player as on the desktop, and saves them once the storage takes them again.
void followStorage(Page& p, double now) {
  char* problem = savesProblem();
  bool full = problem[0] != '\0';
  if (full != p.storageFull) {
    if (full) Debug::LogWarning(std::string("Browser storage refused the saves: ") + problem);
    else Debug::Log("Browser storage takes the saves again");
    storage::setDiskFull(full);
    p.storageFull = full;
  }
  std::free(problem);
  if (savesBusy()) return;
  long long stamp = dataDirStamp();
  bool retry = full && now - p.lastSync >= 5.0;  // a refusing storage is asked again now and then
  if ((stamp != p.dataStamp && now - p.lastSync >= kSyncEvery) || retry) {
    p.dataStamp = stamp;
    p.lastSync = now;
    syncSaves();
  }
}

void frame() {
  Page& p = *gPage;
  Engine& e = Engine::get();
  double now = emscripten_get_now() / 1000.0;
  double dt = now - p.lastFrame;
  p.lastFrame = now;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) p.window.handle(ev);
  p.window.applyInput();
  if (p.window.minimised()) {  // hidden: the browser runs few frames, the real clock runs on
    e.advanceRealTimeWithoutFrames(dt);
  } else {
    e.runFrame(std::clamp(dt, 1e-4, 1.0));
  }
  followStorage(p, now);
  if (e.quitRequested()) {  // a page cannot close itself: the game ends, its saves stay
    e.shutdown();
    Store::close();
    syncSaves();
    emscripten_cancel_main_loop();
  }
}

std::string start(Page& p, int width, int height, int scene) {
  GameOptions g{kDataDir, GameApp::findBaseDir(), 12345};
  g.seed = static_cast<uint64_t>(emscripten_get_now() * 1000) ^ 0x9e3779b97f4a7c15ULL;
  GameApp::configureEngine(g);
  if (std::string err = GameApp::openPlayServices(g.dataDir); !err.empty()) return err;
  ads::SimulatedConsent::get().settings().required = true;  // the player answers the consent form
  ads::SimulatedConsent::get().settings().playerAnswers = true;
  if (std::string err = p.window.open(width, height, true, false); !err.empty()) return err;
  Engine::get().addPhaseHook(FramePhase::Render, [&p](double) { p.window.render(); });
  Engine::get().addPhaseHook(FramePhase::Audio, [&p](double dt) { p.window.mix(dt); });
  return Engine::get().loadSceneNow(scene);
}

}  // namespace

// What the page (and its tests) may ask the game: the scene shown, and where a widget is, so
// that a test presses what a player would press. Read-only.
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
  UiCanvas::Box b = canvas.toWindow(canvas.rectOf(*go));
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f", b.x0, b.y0, b.x1, b.y1);
  out = buf;
  return out.c_str();
}
// The phone's roll from the page's orientation sensor, -1 .. 1 (tilt steering).
EMSCRIPTEN_KEEPALIVE void truck_tilt(float right) {
  if (gPage) gPage->window.tilt(std::clamp(right, -1.0f, 1.0f));
}
// 1 while the consent form waits for the player's answer.
EMSCRIPTEN_KEEPALIVE int truck_consent_pending() { return ads::SimulatedConsent::get().formPending() ? 1 : 0; }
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
  if (std::string err = start(*gPage, width, height, scene); !err.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", err.c_str());
    pageReady(0, err.c_str());
    return 1;
  }
  // Then the page's own choices, "name=value" (its address's ?quality=N).
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("quality=", 0) == 0 && a.size() == 9 && a[8] >= '0' && a[8] <= '2') gPage->window.fixQuality(a[8] - '0');
    else Debug::LogWarning("The page passed an unknown option: " + a);
  }
  gPage->lastFrame = emscripten_get_now() / 1000.0;
  gPage->dataStamp = dataDirStamp();
  pageReady(1, "");
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
