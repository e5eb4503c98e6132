/*
 * Keeps a session as scenario text that can be replayed. start writes the set-up, notes gather in
 * pending_, and beginFrame moves them into body_ ahead of the line for the frame that sees them.
 * frameTime comes before beginFrame and supplies its dt in whole milliseconds, so the length
 * written is the length the game ran. endFrame marks scene changes, and text joins everything with
 * the closing expectations without altering the recording, so a snapshot can be taken while the
 * session goes on.
 */
#include "app/record/SessionRecorder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/record/Naming.h"
#include "app/record/Record.h"
#include "app/scenario/Lexer.h"
#include "app/scenario/Selector.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/SaveSchema.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/WalkingController.h"

namespace fs = std::filesystem;

namespace {

// The recorder constructed last, or null once that one is destroyed.
SessionRecorder* gActive = nullptr;

// Longest frame a recording keeps (a debugger stop, a stalled display); the game runs it so.
constexpr int64_t kMaxFrameMs = 10000;

// Works in integers, so no rounding creeps in: 16 becomes "0.016" and 1500 becomes "1.500".
std::string seconds(int64_t ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
  return buf;
}

// The window keeps its own settings (window place, graphics, key bindings) in the store
// under Save::kWindowOnlyPrefix: no script reads them, and a replay without a window never writes them.
bool windowOnly(const std::string& key) { return key.rfind(Save::kWindowOnlyPrefix, 0) == 0; }

// "store int KEY N" (set-up) or "expect store KEY N" (the end).
std::string storeLine(bool expect, const Store::Entry& e) {
  std::string key = record::keyWord(e.key);
  bool isInt = e.kind == Store::Kind::Int;
  std::string head = expect ? "expect store " : isInt ? "store int " : "store float ";
  if (isInt) return head + key + " " + std::to_string(e.bits);
  // The store keeps a float as its bit pattern, so the bits are reinterpreted, not converted as a
  // number.
  float f = std::bit_cast<float>(e.bits);
  // An infinity or NaN has no decimal form, so it leaves a # remark in place of a store line.
  if (!std::isfinite(f)) return "# the store's " + key + " holds a float that no scenario line can write";
  return head + key + " " + record::exactNumber(f);
}

const char* networkWord(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable: return "none";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "carrier";
    default: return "lan";
  }
}

// The ad network's and consent service's settings where they differ from a scenario's defaults.
void serviceLines(std::vector<std::string>& out) {
  const ads::NetworkSettings& n = ads::SimulatedAdNetwork::get().settings();
  const ads::NetworkSettings plain;
  if (n.nextStart != plain.nextStart) out.push_back(n.nextStart == ads::StartAnswer::Fail ? "ads start fail" : "ads start never");
  for (int i = 0; i < ads::kFormatCount; ++i) {
    std::string format = ads::formatName(static_cast<ads::AdFormat>(i));
    if (!n.fill[i]) out.push_back("ads fill " + format + " fail");
    if (!n.showSucceeds[i]) out.push_back("ads show " + format + " fail");
  }
  if (n.latency != plain.latency) out.push_back("ads latency " + record::exactNumber(n.latency));
  if (n.duration != plain.duration) out.push_back("ads duration " + record::exactNumber(n.duration));
  ads::SimulatedConsent& consent = ads::SimulatedConsent::get();
  const ads::ConsentSettings& c = consent.settings();
  // These tests spell out the defaults themselves, canRequest true and the others unset, where the
  // ad settings are compared with a default object. They have to be kept in step with
  // ConsentSettings by hand.
  if (!c.canRequest) out.push_back("consent canRequest false");
  if (c.required) out.push_back("consent required true");
  if (c.playerAnswers) out.push_back("consent player true");
  if (c.updateError) out.push_back("consent error update " + scn::quote(*c.updateError));
  if (c.formError) out.push_back("consent error form " + scn::quote(*c.formError));
  if (consent.consentStatus() != ads::ConsentStatus::Unknown)
    out.push_back(std::string("consent status ") + ads::consentStatusName(consent.consentStatus()));
}

}  // namespace

SessionRecorder::SessionRecorder(std::string dataDir) : dataDir_(std::move(dataDir)) {
  gActive = this;
  // The listener captures this, so the recorder must stay at one address until the destructor
  // removes it.
  Input::setFeedListener([this](const InputFeed& f) { noteFeed(f); });
}

SessionRecorder::~SessionRecorder() {
  if (gActive == this) gActive = nullptr;
  Input::setFeedListener(nullptr);
}

SessionRecorder* SessionRecorder::active() { return gActive; }

void SessionRecorder::start(int scene, uint64_t seed) {
  const Device& d = Device::get();
  setup_ = {"seed " + std::to_string(seed), "device memory " + std::to_string(d.systemMemoryMB),
            std::string("device network ") + networkWord(d.reachability),
            "clock " + scn::quote(Device::formatLocalTime(d.launchLocalTime))};
  serviceLines(setup_);
  // The values at the start are kept so that endExpectations can list just what the session
  // changed.
  storeAtStart_.clear();
  for (const Store::Entry& e : Store::entries()) {
    if (windowOnly(e.key)) continue;
    storeAtStart_.emplace(e.key, e);
    setup_.push_back(storeLine(false, e));
  }
  body_ = {scene == 0 ? "launch" : "launch scene " + std::to_string(scene)};
  pending_.clear();
  // No frame lasts -1 ms, so the first frame opens a line of its own instead of being counted into
  // an earlier one.
  lastFrameMs_ = -1;
  lastScene_ = scene;
}

// Rounds a frame to whole milliseconds and carries the remainder, so the recorded time keeps up
// with the measured time. Three frames of 16.667 ms come out as 17, 16 and 17, together 50. Time
// owed after very short frames is held to 50 ms.
double SessionRecorder::frameTime(double measured) {
  settleAway();  // before the frame, as the replay's "away" line comes before its frame
  carry_ += std::max(0.0, measured);
  int64_t ms = std::clamp<int64_t>(std::llround(carry_ * 1000), 1, kMaxFrameMs);
  // A frame shorter than a millisecond runs as one, and the next ones give the time back.
  carry_ = std::max(-0.05, carry_ - ms / 1000.0);
  // Drops what is left after a capped frame; otherwise a stop of one minute would run as a string
  // of ten-second frames.
  if (ms == kMaxFrameMs) carry_ = 0;
  return ms / 1000.0;
}

// Just adds up, so several stretches in a row become a single "away" line when settleAway runs.
void SessionRecorder::away(double measured) { awayCarry_ += std::max(0.0, measured); }

void SessionRecorder::settleAway() {
  int64_t ms = std::llround(awayCarry_ * 1000);
  awayCarry_ = 0;
  if (ms <= 0) return;
  // The engine's clock moves by the rounded time, the same amount that the line tells the replay
  // to skip.
  Engine::get().advanceRealTimeWithoutFrames(ms / 1000.0);
  pending_.push_back("away " + seconds(ms));
}

void SessionRecorder::note(std::string line) {
  // Time away that passed before this event has to stand before it in the file.
  settleAway();
  pending_.push_back(std::move(line));
}

void SessionRecorder::noteFeed(const InputFeed& f) {
  using K = InputFeed::Kind;
  switch (f.kind) {
    case K::KeyDown: return note(std::string("key down ") + Input::keyName(f.key));
    case K::KeyUp: return note(std::string("key up ") + Input::keyName(f.key));
    case K::KeyTap: return note(std::string("key tap ") + Input::keyName(f.key));
    case K::TouchBegin:
      touchOpen_ = true;
      return note("touch begin " + record::exactNumber(f.at.x) + " " + record::exactNumber(f.at.y));
    case K::TouchMove: return note("touch move " + record::exactNumber(f.at.x) + " " + record::exactNumber(f.at.y));
    // Ending no touch and releasing a released button change nothing (the window does both
    // after a press that a widget took): they are left out.
    case K::TouchEnd:
      if (!std::exchange(touchOpen_, false)) return;
      return note("touch end");
    case K::MouseDown:
    case K::MouseUp:
      // exchange stores the new state and returns the old one; when the two are equal the button
      // did not change. A release while nothing is held compares false with false and is dropped.
      if (std::exchange(mouseHeld_, f.kind == K::MouseDown) == (f.kind == K::MouseDown)) return;
      return note(f.kind == K::MouseDown ? "mouse down" : "mouse up");
    case K::MouseMove: return noteMouseMove(f.dx);
  }
}

// The mouse axis sums a frame's moves from zero, so one line with the same sum, taken in
// the same order, replays them exactly; a move of nothing changes nothing.
void SessionRecorder::noteMouseMove(float dx) {
  if (dx == 0) return;
  if (mouseLine_ < pending_.size()) {
    mouseSum_ += dx;
    pending_[mouseLine_] = "mouse move " + record::exactNumber(mouseSum_);
    return;
  }
  mouseSum_ = dx;
  mouseLine_ = pending_.size();
  note("mouse move " + record::exactNumber(dx));
}

// Drive and walk input as it stands before the frame: a line whenever it changed (to the
// bit: a zero that turned negative is written too).
void SessionRecorder::flushPending() {
  // Must run before the lines are moved, or time away would be written after the frame it
  // preceded.
  settleAway();
  auto differ = [](float a, float b) { return std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(b); };
  const DriveInput& in = VehicleControls::input();
  if (differ(in.throttle, driveThrottle_) || differ(in.steer, driveSteer_) || differ(in.brake, driveBrake_)) {
    driveThrottle_ = in.throttle, driveSteer_ = in.steer, driveBrake_ = in.brake;
    note("drive " + record::exactNumber(in.throttle) + " " + record::exactNumber(in.steer) + " " +
         record::exactNumber(in.brake));
  }
  Vector2 walk = WalkingController::input();
  if (differ(walk.x, walkX_) || differ(walk.y, walkZ_)) {
    walkX_ = walk.x, walkZ_ = walk.y;
    note("walk " + record::exactNumber(walk.x) + " " + record::exactNumber(walk.y));
  }
  for (auto& line : pending_) body_.push_back(std::move(line));
  // Lines now stand between the last frame and the next, so the next one may not be folded into
  // the earlier count even if it is just as long. This has to be tested before pending_ is
  // cleared.
  if (!pending_.empty()) lastFrameMs_ = -1;
  pending_.clear();
  // pending_ is empty now and an old index would point at some other line. No size exceeds
  // SIZE_MAX, so the next move starts a new one.
  mouseLine_ = SIZE_MAX;
}

// Writes out what came before the frame, then the frame itself. Frames of equal length in a row
// share one line with a count: three of 16 ms read "frame 0.016", then "frame 0.016 2", then
// "frame 0.016 3".
void SessionRecorder::beginFrame(double dt) {
  flushPending();
  int64_t ms = std::llround(dt * 1000);
  ++framesRun_;
  msRun_ += ms;
  if (ms == lastFrameMs_) {
    // The last line of body_ is sure to be the frame line here, because whatever else appends to
    // body_ sets lastFrameMs_ back to -1. Keep to that when adding a new kind of line.
    body_.back() = "frame " + seconds(ms) + " " + std::to_string(++lastFrameCount_);
    return;
  }
  body_.push_back("frame " + seconds(ms));
  lastFrameMs_ = ms;
  lastFrameCount_ = 1;
}

void SessionRecorder::endFrame() {
  int scene = SceneManager::activeBuildIndex();
  if (scene == lastScene_) return;
  lastScene_ = scene;
  const auto& list = Engine::get().buildScenes();
  // An index outside the build list, such as a negative one, is written without a name.
  std::string name = scene >= 0 && scene < static_cast<int>(list.size()) ? " (" + list[scene].name + ")" : "";
  body_.push_back("# scene " + std::to_string(scene) + name);
  lastFrameMs_ = -1;
}

std::string SessionRecorder::endExpectations() const {
  std::vector<std::string> out{"", "# where the session ended"};
  // Once the game has asked to quit, that is the one thing checked; scene, store and truck are
  // left out.
  if (Engine::get().quitRequested()) {
    out.push_back("expect quitrequested");
  } else {
    out.push_back("expect scene " + std::to_string(SceneManager::activeBuildIndex()));
    for (const Store::Entry& e : Store::entries()) {
      if (windowOnly(e.key)) continue;
      auto was = storeAtStart_.find(e.key);
      // Kind and raw bits are both compared, so the slightest change of a float counts, and so
      // does a key that is new since the start.
      if (was == storeAtStart_.end() || was->second.kind != e.kind || was->second.bits != e.bits)
        out.push_back(storeLine(true, e));
    }
    if (TruckController* t = VehicleControls::activeTruck()) {
      const GameObject& go = t->gameObject();
      // A truck that no selector designates gets no position or yaw line, as the replay could not
      // find it.
      if (std::string sel = record::selectorFor(go); !sel.empty()) {
        Vector3 p = go.transform().position();
        char buf[160];
        std::snprintf(buf, sizeof buf, "expect position %s %.3f %.3f %.3f 0.5", sel.c_str(), p.x, p.y, p.z);
        out.push_back(buf);
        std::snprintf(buf, sizeof buf, "expect yaw %s %.2f 5", sel.c_str(), go.transform().eulerAngles().y);
        out.push_back(buf);
      }
    }
  }
  std::string text;
  for (auto& l : out) text += l + "\n";
  return text;
}

std::string SessionRecorder::text() const {
  char played[96];
  std::snprintf(played, sizeof played, "# %lld frames, %.1f s of play\n", static_cast<long long>(framesRun_),
                msRun_ / 1000.0);
  std::string t =
      "# A session recorded in the window. It replays headless, frame for frame, and checks where it ended:\n"
      "#   truckgame THIS-FILE.scn\n" +
      std::string(played);
  for (auto& l : setup_) t += l + "\n";
  for (auto& l : body_) t += l + "\n";
  // Notes made since the last frame have not reached body_ yet; they are added here without being
  // flushed, which lets this method stay const.
  for (auto& l : pending_) t += l + "\n";
  return t + endExpectations();
}

std::string SessionRecorder::write(const std::string& file) const { return files::writeWhole(file, text()); }

// Returns the path written, or "" after say has given the reason.
std::string SessionRecorder::saveSnapshot() {
  fs::path dir = fs::path(dataDir_) / "recordings";
  if (std::string err = files::privateDir(dir.string()); !err.empty()) {
    say("Recording not saved: " + err);
    return "";
  }
  std::error_code ec;
  // The local date and time: 2026-01-01 10:00:00 -> session-2026-01-01-100000.scn
  std::string when = Device::formatLocalTime(Device::get().localNow());
  // The date fills places 0 to 9 and a space place 10, so the colons are removed from place 11 on
  // and the space then becomes a dash.
  when.erase(std::remove(when.begin() + 11, when.end(), ':'), when.end());
  when[10] = '-';
  fs::path file = dir / ("session-" + when + ".scn");
  // A second snapshot within the same second gets "-2", the next "-3", so an earlier file is not
  // overwritten.
  for (int n = 2; fs::exists(file, ec); ++n) file = dir / ("session-" + when + "-" + std::to_string(n) + ".scn");
  if (std::string err = write(file.string()); !err.empty()) {
    say("Recording not saved: " + err);
    return "";
  }
  say("Recording saved to " + file.string());
  return file.string();
}

// Besides logging, keeps the message and its real time, from which record::notice decides how long
// to show it.
void SessionRecorder::say(const std::string& message) {
  Debug::Log(message);
  message_ = message;
  messageAt_ = Engine::get().realtimeSinceStartup();
}
