#pragma once
// The headless scenario runner (docs/scenarios.md) and plain headless play.
#include <cstdint>
#include <string>
#include <vector>

struct RunnerOptions {
  std::string dataDir;  // empty: a fresh temporary directory per file
  std::string baseDir;
  uint64_t seed = 12345;
  int fps = 60;
  bool quiet = false;
  // Replaces the build's scene list (index 0, 1 ...) with these files (--scenes DIR).
  std::vector<std::string> sceneFiles;
};

// Runs each file in a fresh process state; prints PASS/FAIL lines and the summary.
// Returns 0 only when every file passed.
int runScenarioFiles(const std::vector<std::string>& files, const RunnerOptions& o);
// Starts the game headless with the store in the data directory: loads scene 0 and runs.
int playHeadless(const RunnerOptions& o);
