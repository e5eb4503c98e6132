#pragma once
// The save store's state, shared by its opening (Store.cpp) and its reads and writes
// (PlayerPrefs.cpp). Main thread only; the checkpointer keeps to its own connection.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/store/Checkpointer.h"
#include "platform/store/PlayerPrefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace storage {

struct Value {
  Store::Kind kind;
  int32_t bits;  // the integer, or the float's bit pattern
};
using Values = std::unordered_map<std::string, Value>;

// Above this many frames in the log (16 pages) the checkpointer is asked to fold it back.
constexpr int kFoldFrames = 16;

struct StoreState {
  Values values;
  // Keys whose value in `values` has not reached the database yet (a write refused by a
  // full disk, or a batch still open). Written with the next commit.
  std::set<std::string> pending;
  int batchDepth = 0;
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  uint32_t databaseId = 0;  // keys the row checksums
  int lockFd = -1;
  std::string path;
  bool warnedClosed = false;
  bool dirSynced = false;
  std::string failure;  // why saving fails right now ("" while it works)
  std::string notice;   // what the player is told about the save ("" for nothing)
  Checkpointer checkpointer;
};

StoreState& state();
// Writes every pending key in one commit; false (pending kept, reported once) on failure.
bool commitPending(StoreState& s);
void warnClosed(StoreState& s);

}  // namespace storage
