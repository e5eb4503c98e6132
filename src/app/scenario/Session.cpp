/*
 * Drives the app through launch, frames and shutdown for a scenario, several times over if asked.
 * The app is running while launched_ is set and ended_ is not; both are set once it has quit by
 * itself. dirty_ records that process state is left over and must be reset before another launch.
 * A launch must come before frames have any effect, and finish is the last call.
 */
#include "app/scenario/Session.h"

#include <cmath>
#include <filesystem>

#include "app/GameApp.h"
#include "app/scenario/Lexer.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"

namespace scn {

Session::Session(std::string dataDir, const RunnerOptions& opts)
    : dataDir_(std::move(dataDir)), opts_(opts), fps_(opts.fps) {
  Log::get().keepAll(true);
  Log::get().setEcho(!opts.quiet);
  GameApp::resetProcessState();
  // Passes the member, because the parameter has been moved from.
  for (auto& l : scenarioLifecycles())
    if (l.fileStart) l.fileStart(dataDir_);
}

Session::~Session() = default;

std::string Session::target(const std::string& selector, Target& out) {
  Selector s;
  if (auto e = parseSelector(selector, s); !e.empty()) return e;
  return resolve(s, out);
}

GameObject* Session::object(const std::string& selector, std::string& error) {
  Target t;
  error = target(selector, t);
  return error.empty() ? t.object : nullptr;
}

// A component named directly is used if it is of the right kind. Otherwise the object is searched
// and must hold exactly one match, so the choice is never arbitrary.
Component* Session::component(const std::string& selector, const std::function<bool(const Component*)>& isKind,
                              const std::string& kindName, std::string& error) {
  Target t;
  error = target(selector, t);
  if (!error.empty()) return nullptr;
  if (t.component && isKind(t.component)) return t.component;
  std::vector<Component*> found;
  for (auto& c : t.object->components())
    if (!c->isDestroyed() && isKind(c.get())) found.push_back(c.get());
  if (found.size() == 1) return found[0];
  error = found.empty() ? t.object->path() + " has no " + kindName
                        : t.object->path() + " has " + std::to_string(found.size()) + " " + kindName +
                              " components; name one through a field";
  return nullptr;
}

std::string Session::ensureStore() {
  if (Store::isOpen()) return "";
  std::string err = Store::open(dataDir_);
  if (err.empty()) Save::storeOpened();
  return err;
}

// Runs from the engine's create hook, which has no way to return an error, so failures go to the
// log. When two presets set the same field, the later one wins.
void Session::applyPresets(Component& c) {
  for (auto& p : presets)
    if (p.type->isA(&c)) {
      std::string e = p.field->set(&c, p.value);
      if (!e.empty()) Debug::LogError("preset " + p.type->name + "." + p.field->name + ": " + e);
    }
}

std::string Session::launch(int scene) {
  if (launched_ && !ended_) return "the app is running: quit or kill it first";
  if (dirty_) {
    // The game quit by itself: its process is over; start a fresh one.
    stopApp(true);
    GameApp::resetProcessState();
  }
  endedLog_.clear();
  Log::get().clear();
  // Set before the steps that can fail, so after a failed launch the session still counts as
  // running and finish() abandons the store.
  dirty_ = true;
  launched_ = true;
  ended_ = false;
  Device& d = Device::get();
  d.systemMemoryMB = memoryMB;
  d.reachability = network;
  // An explicit clock serves one launch only. Without one, time carries on from where the previous
  // run stopped, if there was one.
  if (clock) d.launchLocalTime = *clock;
  else if (continueClock_ >= 0) d.launchLocalTime = continueClock_;
  clock.reset();
  GameOptions g{dataDir_, opts_.baseDir, opts_.seed};
  GameApp::configureEngine(g);
  Engine& e = Engine::get();
  if (!opts_.sceneFiles.empty()) {
    std::vector<Engine::SceneEntry> list;
    for (auto& f : opts_.sceneFiles) list.push_back({std::filesystem::path(f).stem().string(), f});
    e.setBuildScenes(std::move(list));
  }
  // Must be installed before the scene loads at the end, or that scene's components would miss
  // their presets.
  if (!presets.empty()) e.setCreateHook([this](Component& c) { applyPresets(c); });
  if (auto err = ensureStore(); !err.empty()) return err;
  for (auto& l : scenarioLifecycles())
    if (l.launch) l.launch(dataDir_);
  return e.loadSceneNow(scene);
}

int64_t Session::framesFor(double seconds) const {
  // Written as a negated test so that NaN also gives 0. At 60 frames per second 0.5 s gives 30
  // frames; 0.001 s rounds to 0 and is raised to 1.
  if (!(seconds > 0)) return 0;
  int64_t n = std::llround(std::min(seconds, kMaxWaitSeconds) * fps_);
  return n < 1 ? 1 : n;
}

void Session::frame() { frame(1.0 / fps_); }

void Session::frame(double dt) {
  if (!launched_ || ended_) return;
  if (!loop_.frame(dt, false)) {
    // A quit request ends the app after this frame: quit hooks run, the store is saved.
    ended_ = true;
    FrameLoop::end();
    for (auto& l : scenarioLifecycles())
      if (l.shutdown) l.shutdown();
  }
}

void Session::frames(int64_t n) {
  for (int64_t i = 0; i < n && !ended_; ++i) frame();
}

// An app that already ended by itself had its end and shutdown hooks run in frame(), so only its
// store is left to close. Otherwise an orderly stop ends the frame loop and a kill abandons the
// store. The clock is read here, before callers reset the process state.
void Session::stopApp(bool orderly) {
  if (!ended_) {
    if (orderly) {
      FrameLoop::end();
    } else {
      Store::abandon();
    }
    for (auto& l : scenarioLifecycles())
      if (l.shutdown) l.shutdown();
  } else if (Store::isOpen()) {
    Store::close();
  }
  continueClock_ = Device::get().localNow();
  launched_ = false;
  ended_ = false;
}

void Session::quit() {
  stopApp(true);
  // Copied before the reset, so log() can still show the run's entries afterwards.
  endedLog_ = Log::get().entries();
  GameApp::resetProcessState();
  dirty_ = false;
}

void Session::kill() {
  stopApp(false);
  endedLog_ = Log::get().entries();
  GameApp::resetProcessState();
  dirty_ = false;
}

// Does not run quit or shutdown hooks: a store still in use by a running app is abandoned, any
// other open one is closed.
void Session::finish() {
  if (launched_ && !ended_) Store::abandon();
  else if (Store::isOpen()) Store::close();
}

const std::deque<LogEntry>& Session::log() const { return launched_ ? Log::get().entries() : endedLog_; }

// Clears both, since log() may return either one.
void Session::clearLog() {
  Log::get().clear();
  endedLog_.clear();
}

}  // namespace scn
