#pragma once
// The page's benchmark (?bench=N&level=L): the level's truck driven in long curves with the
// gas held for N frames, then a report of the frame times in the form --bench-frames gives,
// printed and handed to the page (window.truckPage.bench).
#include <vector>

class GameWindow;

class WebBench {
 public:
  explicit WebBench(int frames) : frames_(frames) {
    times_.reserve(static_cast<size_t>(frames));
    work_.reserve(static_cast<size_t>(frames));
  }
  bool running() const { return frames_ > 0 && !reported_; }
  // Before the frame runs: the driver's input for frame i.
  void drive();
  // After it: the time since the last frame began and the part spent in the game's frame.
  void measured(double frameMs, double workMs, const GameWindow& w);

 private:
  int frames_;
  int seen_ = 0;
  std::vector<double> times_, work_;  // ms
  float topSpeed_ = 0;
  double totalMs_ = 0;
  bool reported_ = false;
};
