// Fuzz target: opening an existing store database made of any bytes. The store must open
// (setting a bad file aside) or refuse with a message; it never crashes or half-opens.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string dir = [] {
    Log::get().setEcho(false);
    // On tmpfs when there is one: the open path is under test, not the disk's syncs.
    char shm[] = "/dev/shm/store-fuzz-XXXXXX";
    if (mkdtemp(shm)) return std::string(shm);
    char tmpl[] = "/tmp/store-fuzz-XXXXXX";
    return std::string(mkdtemp(tmpl) ? tmpl : "/tmp/store-fuzz");
  }();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (FILE* f = std::fopen((dir + "/store.db").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::string err = Store::open(dir);
  if (err.empty()) {
    // Whatever was in the file, the open store works.
    PlayerPrefs::SetInt("probe", 7);
    if (PlayerPrefs::GetInt("probe") != 7) __builtin_trap();
    Store::close();
  }
  Log::get().clear();
  return 0;
}
