#pragma once
// The save store's state, shared by its opening (Store.cpp) and its reads and writes
// (PlayerPrefs.cpp). Main thread only; the checkpointer keeps to its own connection.
#include <chrono>
#include <cstdint>
#include <functional>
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

// What the summary row says of the rows: how many, the sum of their checksums (mod 2^64),
// and how many commits have been made.
struct Summary {
  int64_t rows = 0;
  uint64_t digest = 0;
  int64_t commits = 0;
  bool operator==(const Summary&) const = default;
};

// Above this many frames in the log (16 pages) the checkpointer is asked to fold it back.
constexpr int kFoldFrames = 16;
// How long a commit waits for another program that holds the database's write lock; within
// a spell of failures a retry waits only briefly, so the game does not stall at every write.
constexpr int kBusyWaitMs = 5000, kBusyRetryMs = 50;
// A spell of failures ends (the notice goes, "saved again" is logged) once nothing is
// pending and no commit has failed for this long.
constexpr std::chrono::seconds kCalmTime{5};
// After failures in a row a plain write retries the kept ones only once a pause has passed
// (none after the first failure, then 1 ms, doubling up to this), so a full disk does not
// cost every write a rewrite of everything kept. Save(), the end of a batch and close()
// always retry.
constexpr std::chrono::milliseconds kMaxRetryPause{50};

using Clock = std::chrono::steady_clock;

struct StoreState {
  Values values;
  // Keys whose value in `values` has not reached the database yet (a write refused by a
  // full disk, or a batch still open). Written with the next commit.
  std::set<std::string> pending;
  int batchDepth = 0;
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* seal = nullptr;  // updates the summary row
  Summary summary;               // what the database holds now
  std::unordered_map<std::string, int64_t> sums;  // the checksum of each row in the database
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  uint32_t databaseId = 0;  // keys the row checksums
  int lockFd = -1;
  std::string path;
  bool warnedClosed = false;
  bool dirSynced = false;
  std::string failure;  // why saving failed last ("" once a spell of failures is over)
  std::string notice;   // what the player is told about the save ("" for nothing)
  // The spell of failures under way: when it last failed, when a plain write may retry, and
  // the pause after the next failure.
  Clock::time_point lastFailure{}, retryAt{};
  Clock::duration retryPause{};
  bool failing = false;  // the last commit attempt failed
  int busyWaitMs = kBusyWaitMs;
  int64_t rowPuts = 0;  // rows written (or tried), for the tests
  std::function<Clock::time_point()> now = Clock::now;  // tests set a clock of their own
  Checkpointer checkpointer;
};

StoreState& state();
// Writes every pending key in one commit; false (pending kept, reported once per spell) on
// failure. Unless forced, a write within a spell of failures may leave the retry for later.
bool commitPending(StoreState& s, bool force = true);
// Ends a spell of failures once it has been calm long enough; true while it lasts.
bool spellLasts(StoreState& s);
void warnClosed(StoreState& s);

}  // namespace storage
