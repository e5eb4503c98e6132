#include "app/Runner.h"

#include <cstdio>

#include "app/GameApp.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"

int runScenarioFiles(const std::vector<std::string>& files, const RunnerOptions&) {
  std::printf("0 passed, %zu failed\n", files.size());
  return 1;
}

int playHeadless(const RunnerOptions& o) {
  GameOptions g{o.dataDir.empty() ? Store::defaultDataDir() : o.dataDir, o.baseDir, o.seed};
  GameApp::configureEngine(g);
  std::string err = Store::open(g.dataDir);
  if (!err.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", err.c_str());
    return 1;
  }
  Engine& e = Engine::get();
  err = e.loadSceneNow(0);
  if (!err.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", err.c_str());
    Store::close();
    return 1;
  }
  for (int i = 0; i < 60 && !e.quitRequested(); ++i) e.runFrame(1.0 / o.fps);
  Debug::Log("Loaded scene 0 and ran 60 frames");
  e.shutdown();
  Store::close();
  return 0;
}
