// Fuzz target: the scenario file parser (the whole file is parsed before anything runs).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/scenario/Script.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    Log::get().setEcho(false);
    return true;
  }();
  (void)init;
  std::vector<scn::Step> steps;
  int line = 0;
  std::string error;
  bool ok = scn::parseScript(std::string(reinterpret_cast<const char*>(data), size), steps, line, error);
  // Every refusal names a line and what is wrong.
  if (!ok && error.empty()) __builtin_trap();
  return 0;
}
