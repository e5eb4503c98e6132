// Fuzz target: opening an existing store made of any bytes. The store must open (setting a
// bad file aside) or refuse with a message; it never crashes or half-opens. An input that
// starts with "WAL!" and a 4-byte length holds the database file, then its log.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// A directory on the real file system (the store's syncs and renames as the game meets
// them), removed when the run ends.
const std::string& workDir() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string* dir = [] {
    auto* made = new std::string((std::filesystem::temp_directory_path() / "store-fuzz-XXXXXX").string());
    if (!mkdtemp(made->data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(workDir(), ec);
    });
    return made;
  }();
  return *dir;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    Log::get().setEcho(false);
    return true;
  }();
  (void)init;
  const std::string dir = workDir() + "/data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  size_t dbSize = size;
  const uint8_t* log = nullptr;
  if (size >= 8 && std::memcmp(data, "WAL!", 4) == 0) {
    uint32_t n;
    std::memcpy(&n, data + 4, 4);
    data += 8, size -= 8;
    dbSize = n < size ? n : size;
    log = data + dbSize;
  }
  writeFile(dir + "/store.db", data, dbSize);
  if (log) writeFile(dir + "/store.db-wal", log, size - dbSize);
  std::string err = Store::open(dir);
  if (err.empty()) {
    // Whatever was in the files, the open store works.
    PlayerPrefs::SetInt("probe", 7);
    if (PlayerPrefs::GetInt("probe") != 7) __builtin_trap();
    Store::close();
  }
  Log::get().clear();
  return 0;
}
