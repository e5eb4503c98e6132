// Fuzz target: the scene file loader, on any bytes, with every script type registered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/serialize/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    Log::get().setEcho(false);
    SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
    return true;
  }();
  (void)init;
  Scene scene;
  std::string err = SceneLoader::loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", scene);
  // A refused file leaves nothing behind; an accepted one can be dropped again.
  if (!err.empty() && !scene.roots.empty()) __builtin_trap();
  Log::get().clear();
  return 0;
}
