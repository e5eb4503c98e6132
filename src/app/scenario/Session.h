#pragma once
// One scenario file's run: the app it launches, steps, quits and kills, the device and the
// presets it sets up, and the output lines. Implements what commands may use (ScenarioWorld).
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/ScenarioApi.h"
#include "app/scenario/Selector.h"
#include "platform/frontend/FrameLoop.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Data.h"

namespace scn {

struct Preset {
  const TypeInfo* type;
  const FieldInfo* field;
  Value value;
};

class Session : public ScenarioWorld {
 public:
  Session(std::string dataDir, const RunnerOptions& opts);
  ~Session() override;

  // --- ScenarioWorld ---
  GameObject* object(const std::string& selector, std::string& error) override;
  Component* component(const std::string& selector, const std::function<bool(const Component*)>& isKind,
                       const std::string& kindName, std::string& error) override;
  bool launched() const override { return launched_; }
  int fps() const override { return fps_; }
  const std::string& dataDir() const override { return dataDir_; }

  std::string target(const std::string& selector, Target& out);
  template <class T>
  T* componentOf(const std::string& selector, const std::string& kindName, std::string& error) {
    return static_cast<T*>(
        component(selector, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, kindName, error));
  }

  // --- the app ---
  std::string launch(int scene);
  // Runs n frames (fewer when the game quits).
  void frames(int64_t n);
  void frame();
  // One frame of dt real seconds (recorded sessions replay their own frame times).
  void frame(double dt);
  // The frames S seconds take at the file's rate (S at most kMaxWaitSeconds, checked when
  // the file is parsed).
  int64_t framesFor(double seconds) const;
  static constexpr double kMaxWaitSeconds = 86400;  // one day of play
  static constexpr int64_t kMaxFrames = 86400 * 60;  // frames one step or frame line may run
  void quit();
  void kill();
  bool appEnded() const { return ended_; }
  std::string ensureStore();
  void finish();  // end of the file

  // --- set-up ---
  void setFps(int fps) { fps_ = fps; }
  void setSeed(uint64_t seed) { opts_.seed = seed; }
  int memoryMB = 4096;
  NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::optional<int64_t> clock;  // set since the last launch
  std::vector<Preset> presets;

  // Log lines since launch (after quit or kill: those of the launch that ended).
  const std::deque<LogEntry>& log() const;
  void clearLog();

  const RunnerOptions& options() const { return opts_; }

 private:
  void stopApp(bool orderly);
  void applyPresets(Component& c);

  std::string dataDir_;
  RunnerOptions opts_;
  int fps_;
  FrameLoop loop_;  // no parts of its own: a scenario's commands feed its input
  bool launched_ = false;  // between launch and quit/kill
  bool ended_ = false;     // the game quit by itself; no frame runs
  bool dirty_ = false;     // a launch happened since the last reset
  int64_t continueClock_ = -1;
  std::deque<LogEntry> endedLog_;
};

}  // namespace scn
