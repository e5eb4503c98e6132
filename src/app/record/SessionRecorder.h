#pragma once
// Records a session in the window as a scenario file that replays it headless, frame for
// frame (docs/scenarios.md, "Recorded sessions"): the set-up that decides the run, launch,
// every frame with its own delta time and the input fed before it, and at the end
// expectations that pin down where the session ended.
//
// Frame times are kept to whole milliseconds: the recorder hands the window the time its
// next frame runs with (the measured time, rounded, the rounding carried over), so the
// file holds exactly the times the game saw.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/store/PlayerPrefs.h"

struct InputFeed;

class SessionRecorder {
 public:
  // Becomes the active recorder (record::... calls reach it) and listens to Input.
  explicit SessionRecorder(std::string dataDir);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  static SessionRecorder* active();

  // Once the services are open, before the first scene loads: notes the seed, the device,
  // the clock, the ad and consent settings and the store's contents, then "launch".
  void start(int scene, uint64_t seed);

  // The frame loop: the delta time the next frame runs with (time away so far reaches the
  // engine first), then the frame's start, in its Input phase after the window fed its
  // input (the drive and walk input are read here), and its end.
  double frameTime(double measured);
  void beginFrame(double dt);
  void endFrame();
  // Real time passing with no frame (the window minimised). It is kept, to whole
  // milliseconds, until the next input or frame, then passed to the engine in one step and
  // written as one "away S" line: the replay adds the very same time.
  void away(double measured);

  // One input line in scenario terms, fed before the next frame.
  void note(std::string line);
  void noteFeed(const InputFeed& f);

  // The file so far, ending with the expectations of the state now.
  std::string text() const;
  // Writes text() to file (whole, through a new file renamed over it); "" or the error.
  std::string write(const std::string& file) const;
  // F9: saves under the data directory's recordings/ with the date and time in the name;
  // logs and returns where ("" and logs the error when it cannot).
  std::string saveSnapshot();
  void say(const std::string& message);
  const std::string& lastMessage() const { return message_; }
  double lastMessageAt() const { return messageAt_; }

 private:
  std::string endExpectations() const;
  void flushPending();
  void settleAway();
  void noteMouseMove(float dx);

  std::string dataDir_;
  std::vector<std::string> setup_;   // before launch
  std::vector<std::string> body_;    // launch, inputs and frames
  std::vector<std::string> pending_; // input since the last frame
  size_t mouseLine_ = SIZE_MAX;       // pending_'s mouse move line, if any
  float mouseSum_ = 0;
  bool mouseHeld_ = false, touchOpen_ = false;  // as the recorded lines leave them
  std::map<std::string, Store::Entry> storeAtStart_;
  double carry_ = 0;                 // measured time not yet given to a frame
  double awayCarry_ = 0;             // time away not yet passed to the engine
  int64_t lastFrameMs_ = -1;         // the last body line is "frame" of this many ms (merge target)
  int64_t lastFrameCount_ = 0;
  int64_t framesRun_ = 0, msRun_ = 0;  // for the file's first lines
  int lastScene_ = -1;
  float driveThrottle_ = 0, driveSteer_ = 0, driveBrake_ = 0, walkX_ = 0, walkZ_ = 0;
  std::string message_;
  double messageAt_ = -1;
};
