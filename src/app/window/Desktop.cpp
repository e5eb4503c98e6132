#include "app/window/Desktop.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/GameApp.h"
#include "app/Runner.h"
#include "app/ScenarioApi.h"
#include "MenuManager.h"
#include "app/window/PlayBench.h"
#include "app/screen/StartupClock.h"
#include "app/screen/Window.h"
#include "app/record/SessionRecorder.h"
#include "app/scenario/Script.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/frontend/FrameLoop.h"
#include "platform/render/GlProgramCache.h"
#include "platform/render/RenderScale.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {

struct Click { int x, y; double at; bool done = false; };
// A key held from `at` to `until` seconds (a tap: one frame), with Alt when asked.
struct KeyPress {
  int scancode = 0;
  bool alt = false;
  double at = 0, until = 0;
  bool down = false, up = false;
};

KeyPress parseKey(const std::string& v) {
  KeyPress k;
  size_t atSign = v.find('@');
  std::string name = v.substr(0, atSign);
  if (name.rfind("Alt+", 0) == 0) {
    k.alt = true;
    name = name.substr(4);
  }
  k.scancode = SDL_GetScancodeFromName(name.c_str());
  double from = -1, to = -1;
  char tail = 0;
  int n = atSign == std::string::npos ? 0 : std::sscanf(v.c_str() + atSign + 1, "%lf-%lf%c", &from, &to, &tail);
  if (k.scancode == SDL_SCANCODE_UNKNOWN || (n != 1 && n != 2) || from < 0 || (n == 2 && to < from))
    throw std::invalid_argument("--key expects [Alt+]KEY@SECONDS or KEY@FROM-TO with an SDL key name, got '" + v + "'");
  k.at = from;
  k.until = n == 2 ? to : from + 1.0 / 60;
  return k;
}

struct Options {
  enum class Mode { Play, Probe, Screenshot, Bench } mode = Mode::Play;
  int width = 1280, height = 720;
  int scene = 0;
  std::string screenshot, dataDir;
  std::string recordFile;  // --record: the session as a scenario file, written when the window closes
  double after = -1;
  int benchFrames = 0;
  int level = -1;  // --level: the level the gameplay scene starts (benchmarks, screenshots)
  bool mirror = false;  // --mirror: benchmarks with the rear views open
  bool night = false;   // --night: benchmarks play the level by night (else by day)
  bool firstFrame = false;  // --first-frame: ends once the first frame is shown, saying when that was
  float renderScale = 0;  // --render-scale: the 3D pass's fixed scale (else the setting's, or automatic)
  uint64_t seed = 12345;
  std::vector<Click> clicks;
  std::vector<KeyPress> keys;
  std::vector<std::string> scenarios;
};

GameWindow* gWindow = nullptr;  // the open window and its frames, for the scenario launch step
FrameLoop* gLoop = nullptr;

[[noreturn]] void fail(const std::string& msg) {
  std::fprintf(stderr, "truckgame: %s\n", msg.c_str());
  std::exit(2);
}

double number(const std::string& text, const char* what, double lo, double hi) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(v >= lo && v <= hi))
    fail(std::string(what) + " expects a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
         ", got '" + text + "'");
  return v;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--window") o.mode = Options::Mode::Play;
    else if (a == "--has-window") o.mode = Options::Mode::Probe;
    else if (a == "--screenshot") { o.mode = Options::Mode::Screenshot; o.screenshot = value(); }
    else if (a == "--after") o.after = number(value(), "--after", 0, 36000);
    else if (a == "--level") o.level = static_cast<int>(number(value(), "--level", 0, 99));
    else if (a == "--bench-frames") { o.mode = Options::Mode::Bench; o.benchFrames = static_cast<int>(number(value(), "--bench-frames", 1, 1000000)); }
    else if (a == "--mirror") o.mirror = true;
    else if (a == "--night") o.night = true;
    else if (a == "--first-frame") o.firstFrame = true;
    else if (a == "--render-scale") o.renderScale = static_cast<float>(number(value(), "--render-scale", RenderScale::kMin, RenderScale::kMax));
    else if (a == "--scene") o.scene = static_cast<int>(number(value(), "--scene", 0, 2));
    else if (a == "--data-dir") o.dataDir = value();
    else if (a == "--record") o.recordFile = value();
    else if (a == "--seed") o.seed = static_cast<uint64_t>(number(value(), "--seed", 0, 1e15));
    else if (a == "--size") {
      std::string v = value();
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 7680 || h > 4320)
        fail("--size expects WIDTHxHEIGHT from 64x64 to 7680x4320, got '" + v + "'");
      o.width = w;
      o.height = h;
    } else if (a == "--click") {  // X,Y@SECONDS: a left click at window pixel X,Y after SECONDS
      std::string v = value();
      Click c{};
      char tail = 0;
      if (std::sscanf(v.c_str(), "%d,%d@%lf%c", &c.x, &c.y, &c.at, &tail) != 3 || c.x < 0 || c.y < 0 || c.at < 0)
        fail("--click expects X,Y@SECONDS, got '" + v + "'");
      o.clicks.push_back(c);
    } else if (a == "--key") {  // [Alt+]NAME@S or NAME@FROM-TO: a key pressed (and held) in a live screenshot
      try {
        o.keys.push_back(parseKey(value()));
      } catch (const std::invalid_argument& err) {
        fail(err.what());
      }
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) fail("unknown option '" + a + "' for the window");
    else o.scenarios.push_back(a);
  }
  if (o.mode != Options::Mode::Screenshot && !o.scenarios.empty()) fail("scenario files go with --screenshot only");
  if (o.mode != Options::Mode::Screenshot && (o.after >= 0 || !o.clicks.empty() || !o.keys.empty()))
    fail("--after, --click and --key go with --screenshot only");
  if (!o.scenarios.empty() && (!o.clicks.empty() || !o.keys.empty()))
    fail("--click and --key do not go with scenario files (use press and key in the file)");
  if (o.mode != Options::Mode::Play && !o.recordFile.empty()) fail("--record goes with --window only");
  if (o.mode != Options::Mode::Play && o.firstFrame) fail("--first-frame goes with --window only");
  if (o.mode != Options::Mode::Bench && (o.mirror || o.night)) fail("--mirror and --night go with --bench-frames only");
  if (!o.recordFile.empty()) {  // found out now, not when the session is over
    std::filesystem::path dir = std::filesystem::absolute(o.recordFile).parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0)
      fail("--record: cannot write in '" + dir.string() + "' (no such folder, or not writable)");
    if (std::filesystem::is_directory(o.recordFile, ec)) fail("--record: '" + o.recordFile + "' is a folder");
    // Written by renaming a new file over it: a device or a FIFO there must not be replaced.
    if (std::filesystem::exists(o.recordFile, ec) && !std::filesystem::is_regular_file(o.recordFile, ec))
      fail("--record: '" + o.recordFile + "' is not a regular file");
  }
  if (o.mode == Options::Mode::Bench) o.scene = 2;
  return o;
}

std::string dataDirOf(const Options& o) { return o.dataDir.empty() ? Store::defaultDataDir() : o.dataDir; }

std::string startGame(FrameLoop& loop, const Options& o, SessionRecorder* recorder) {
  GameOptions g{dataDirOf(o), GameApp::findBaseDir(), o.seed};
  return GameApp::startPlay(loop, g, o.scene, [&] {
    // In the window the consent form asks the player (once per install, then remembered).
    if (o.mode == Options::Mode::Play) {
      ads::SimulatedConsent::get().settings().required = true;
      ads::SimulatedConsent::get().settings().playerAnswers = true;
    }
    if (o.mode == Options::Mode::Bench) seedBenchLighting(o.night);
    if (recorder) recorder->start(o.scene, o.seed);
    if (o.level >= 0) MenuManager::LEVELSELECTION_NO = o.level;
    return std::string();
  });
}

// The window's parts of every frame: it draws, plays the sound when it has any, and feeds
// the player's held input unless something else drives (the benchmark's autopilot).
void joinFrames(FrameLoop& loop, GameWindow& w, bool sound, bool input) {
  if (input) loop.feedInput([&w](double) { w.applyInput(); });
  loop.draw([&w] { w.render(); });
  if (sound) loop.mix([&w](double dt) { w.mix(dt); });
}

// Scenario launches start from a fresh engine: draw every frame they run (their input
// comes from the scenario).
const ScenarioRegistration regLaunch([] {
  registerScenarioLifecycle({nullptr,
                             [](const std::string&) {
                               if (!gWindow || !gLoop) return;
                               gLoop->clearParts();
                               joinFrames(*gLoop, *gWindow, false, false);
                             },
                             nullptr});
});

// Pumps window events; false when the window was closed.
bool pump(GameWindow& w) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e))
    if (!w.handle(e)) open = false;
  return open;
}

// SIGINT, SIGTERM and SIGHUP (the terminal it ran in went away) close the window as its
// close button does (the recording is written).
volatile sig_atomic_t gStopSignal = 0;
extern "C" void stopOnSignal(int) { gStopSignal = 1; }

void closeOnStopSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction sa {};
    sa.sa_handler = stopOnSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
  }
}

// A start-up error in the window stays on screen until the player closes it (or a stop
// signal comes); a screenshot takes its picture.
int showStartupError(GameWindow& w, const Options& o, const std::string& err) {
  std::fprintf(stderr, "truckgame: %s\n", err.c_str());
  if (o.mode == Options::Mode::Screenshot) {
    w.showError(err);
    if (std::string shot = w.screenshot(o.screenshot); shot.empty())
      std::printf("wrote %s (the start-up error)\n", o.screenshot.c_str());
    return 1;
  }
  if (o.mode != Options::Mode::Play) return 1;
  closeOnStopSignals();
  for (bool open = true; open && !gStopSignal;) {
    w.showError(err);
    w.present();
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 200)) continue;
    do open = e.type != SDL_QUIT && !(e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) &&
              !(e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
    while (open && SDL_PollEvent(&e));
  }
  return 1;
}

// The player's session, recorded throughout (F9 saves it so far; --record writes it at the
// end, before the game ends: the recording's last lines read the store).
int play(GameWindow& w, FrameLoop& loop, SessionRecorder& rec, const Options& o) {
  closeOnStopSignals();
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (bool running = true; running && !gStopSignal && pump(w);) {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = (now - last) / freq;
    last = now;
    w.frameTime(dt * 1000);  // the whole last frame: work, swap and any wait for the display
    bool away = w.minimised();  // in the background: no frames, the real clock runs on
    running = loop.frame(dt, away);
    if (away) {
      SDL_Delay(50);
      continue;
    }
    rec.endFrame();
    w.present();
    if (o.firstFrame) {
      std::printf("%s\n", startup_clock::report().c_str());
      break;
    }
  }
  int rc = 0;
  if (!o.recordFile.empty()) {
    if (std::string err = rec.write(o.recordFile); !err.empty()) {
      std::string kept = rec.saveSnapshot();  // the session is not lost
      std::fprintf(stderr, "truckgame: --record: %s%s\n", err.c_str(),
                   kept.empty() ? "" : ("; saved to " + kept + " instead").c_str());
      rc = 1;
    } else {
      std::printf("recorded the session in %s\n", o.recordFile.c_str());
    }
  }
  FrameLoop::end();
  return rc;
}

// Fixed 60 Hz frames so a screenshot after S seconds shows the same thing every time.
int screenshotLive(GameWindow& w, FrameLoop& loop, Options& o) {
  double after = o.after < 0 ? 1.0 : o.after;
  int frames = std::max(1, static_cast<int>(after * 60 + 0.5));
  bool running = true;
  for (int i = 0; i < frames && running; ++i) {
    double t = i / 60.0;
    for (auto& c : o.clicks)
      if (!c.done && t >= c.at) {
        GameWindow::pushClick(c.x, c.y);
        c.done = true;
      }
    for (auto& k : o.keys)
      for (bool down : {true, false})
        if (!(down ? k.down : k.up) && t >= (down ? k.at : k.until) && (down || k.down)) {
          GameWindow::pushKey(k.scancode, down, k.alt);
          (down ? k.down : k.up) = true;
        }
    pump(w);
    running = loop.frame(1.0 / 60, false);
    w.present();
  }
  std::string err = w.screenshot(o.screenshot);
  std::optional<float> speedKmh;
  if (TruckController* t = VehicleControls::activeTruck()) speedKmh = std::fabs(t->speedKmh());
  FrameLoop::end();
  if (!err.empty()) {
    std::fprintf(stderr, "truckgame: --screenshot: %s\n", err.c_str());
    return 1;
  }
  std::printf("wrote %s (%dx%d)\n", o.screenshot.c_str(), w.width(), w.height());
  if (speedKmh) std::printf("the truck drives at %.0f km/h\n", *speedKmh);
  return 0;
}

int screenshotScenario(GameWindow& w, const Options& o) {
  RunnerOptions ro;
  ro.baseDir = GameApp::findBaseDir();
  ro.seed = o.seed;
  ro.dataDir = o.dataDir;
  bool ok = true;
  if (o.after >= 0) w.captureAt(o.after);
  for (auto& f : o.scenarios) {
    std::string dir = o.dataDir;
    if (dir.empty()) dir = (std::filesystem::temp_directory_path() / ("truckgame-shot-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    ok = scn::runFile(f, dir, ro) && ok;
    if (o.dataDir.empty()) std::filesystem::remove_all(dir);
  }
  std::string err = w.screenshot(o.screenshot);
  if (!err.empty()) {
    std::fprintf(stderr, "truckgame: --screenshot: %s\n", err.c_str());
    return 1;
  }
  std::printf("wrote %s after %zu scenario file(s)\n", o.screenshot.c_str(), o.scenarios.size());
  return ok ? 0 : 1;
}

// The benchmark plays from a store of its own unless --data-dir names one: seeding the
// lighting never touches the player's saved game.
int bench(GameWindow& w, FrameLoop& loop, const Options& o) {
  int rc = runPlayBench(w, loop, {o.benchFrames, std::max(0, o.level), o.night, o.mirror});
  FrameLoop::end();
  return rc;
}

}  // namespace

bool isDesktopOption(const std::string& a) {
  return a == "--window" || a == "--has-window" || a == "--screenshot" || a == "--bench-frames";
}

int desktopMain(int argc, char** argv) {
  startup_clock::mark("program loaded");
  Options o = parse(argc, argv);
  struct OwnDir {  // a benchmark's own store, removed after it
    std::string path;
    ~OwnDir() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } benchDir;
  if ((o.mode == Options::Mode::Bench || o.firstFrame) && o.dataDir.empty()) {
    benchDir.path = (std::filesystem::temp_directory_path() / ("truckgame-bench-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(benchDir.path);
    o.dataDir = benchDir.path;
  }
  if (o.mode == Options::Mode::Probe) return canOpenWindow() ? 0 : 1;
  bool sound = o.mode == Options::Mode::Play;
  if (!sound) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Linked shader programs are kept with the player's data, so later starts skip compiling.
  setProgramCacheDir(dataDirOf(o) + "/shaders");
  GameWindow w;
  if (std::string err = w.open(o.width, o.height, sound, o.mode == Options::Mode::Screenshot); !err.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", err.c_str());
    // No window to draw it in: a message box says it, where a display is there to show one.
    if (o.mode == Options::Mode::Play)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Truck delivery cannot start", err.c_str(), nullptr);
    return 1;
  }
  gWindow = &w;
  if (o.renderScale > 0) w.setRenderScale(o.renderScale);  // over the saved setting too: applied after it
  int rc = 0;
  if (o.mode == Options::Mode::Screenshot && !o.scenarios.empty()) {
    FrameLoop shots;  // the scenarios' frames, drawn in the window
    gLoop = &shots;
    rc = screenshotScenario(w, o);
    gLoop = nullptr;
  } else {
    std::unique_ptr<SessionRecorder> recorder;
    FrameLoop::Options frames;
    if (o.mode == Options::Mode::Play) {  // frame times and time away in the recording's whole milliseconds
      recorder = std::make_unique<SessionRecorder>(dataDirOf(o));
      frames.frameTime = [r = recorder.get()](double measured) { return r->frameTime(measured); };
      frames.away = [r = recorder.get()](double measured) { r->away(measured); };
    }
    FrameLoop loop(std::move(frames));
    if (std::string err = startGame(loop, o, recorder.get()); !err.empty()) {
      gWindow = nullptr;
      return showStartupError(w, o, err);
    }
    startup_clock::mark("game and first scene loaded");
    joinFrames(loop, w, sound, o.mode != Options::Mode::Bench);
    if (recorder) loop.feedInput([r = recorder.get()](double dt) { r->beginFrame(dt); });  // notes what the window fed
    if (o.mode == Options::Mode::Play) w.applySavedSettings();
    if (o.renderScale > 0) w.setRenderScale(o.renderScale);
    if (o.mode == Options::Mode::Screenshot) rc = screenshotLive(w, loop, o);
    else if (o.mode == Options::Mode::Bench) rc = bench(w, loop, o);
    else rc = play(w, loop, *recorder, o);
  }
  gWindow = nullptr;
  // Scenes go while the engine's own registries still exist (not in static destruction).
  GameApp::resetProcessState();
  return rc;
}
