#pragma once
// Start-up shared by normal play and the scenario runner: the build's scene list, the
// scene loader, the data directory and the store.
#include <cstdint>
#include <functional>
#include <string>

class FrameLoop;

struct GameOptions {
  std::string dataDir;   // empty: the default data directory
  std::string baseDir;   // where scenes/ lives
  uint64_t seed = 12345;
};

namespace GameApp {
// The folder holding scenes/ and assets/: the one --game-dir gave, else the program's own
// folder or the one above it (build/truckgame), else the source tree it was built from.
// Never the working directory: starting the game elsewhere must not load that place's files.
std::string findBaseDir();
// --game-dir: "" or why dir cannot be the game's folder.
std::string setGivenBaseDir(const std::string& dir);
// Fresh process state: engine, device, input, log history, class-wide values.
void resetProcessState();
// Installs the scene list and loader. Does not open the store.
void configureEngine(const GameOptions& o);
// Normal play (headless or in a window): opens the store and the services that keep state
// in the data directory, and sets the device clock from the real local time.
// Returns "" or the error that stops the game.
std::string openPlayServices(const std::string& dataDir);
// Play's start-up in every frontend (the window, the page, headless play): the scene list
// and loader, the store and the services, the frontend's own part (`ready`, run with the
// store open; "" or its error), then the first scene, through the loop's start (which
// closes the store again after an error). "" or the error that stops the game.
std::string startPlay(FrameLoop& loop, const GameOptions& o, int scene, const std::function<std::string()>& ready = {});
// Loads every scene file without running it; prints each error; returns the failures.
int checkScenes(const std::string& baseDir);
}  // namespace GameApp
