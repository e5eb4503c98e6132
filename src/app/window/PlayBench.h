#pragma once
// `truckgame --bench-frames N --level L [--night] [--mirror]`: frame times while a level is
// played as a player plays it. The store is seeded for day (or night), the level's intro is
// skipped, the driver is brought to the truck on levels that start on foot, and once the
// truck is handed over the autopilot drives the route while N frames are timed.
class FrameLoop;
class GameWindow;

struct PlayBenchOptions {
  int frames = 600;
  int level = 0;
  bool night = false;
  bool mirror = false;  // the rear views open, and their own share of the 3D frame
};

// The store key that holds day (1) or night (0) for the gameplay scene; set before it loads.
void seedBenchLighting(bool night);
// Runs the benchmark on the loaded gameplay scene, in frames of the window's loop, and prints
// its one-line report; the exit code.
int runPlayBench(GameWindow& window, FrameLoop& loop, const PlayBenchOptions& options);
