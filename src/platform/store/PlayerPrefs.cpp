// Reads and writes of the save store. Reads come from memory. A write updates memory and
// commits at once on the calling thread (SQLite appends to its log; no sync), unless a
// batch is open; whatever the database refused before goes with it in the same commit, and
// so does the summary row with the rows' new count and digest.
#include "platform/store/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/store/Integrity.h"
#include "platform/store/StoreState.h"

namespace storage {

StoreState& state() {
  static StoreState s;
  return s;
}

void warnClosed(StoreState& s) {
  if (s.warnedClosed) return;
  s.warnedClosed = true;
  Debug::LogWarning("save store: no store is open; values are kept in memory only and will not be saved");
}

namespace {

int run(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc;
}

// Writes key's row; its checksum goes to `sum`.
int putRow(StoreState& s, const std::string& key, int64_t& sum) {
  const Value& v = s.values.at(key);
  int kind = v.kind == Store::Kind::Float ? 1 : 0;
  sum = rowSum(s.databaseId, key, kind, v.bits);
  sqlite3_bind_text(s.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(s.put, 2, kind);
  sqlite3_bind_int(s.put, 3, v.bits);
  sqlite3_bind_int64(s.put, 4, sum);
  int rc = run(s.put);
  sqlite3_clear_bindings(s.put);
  ++s.rowPuts;
  return rc;
}

// Writes the summary row for the rows as they will be once this commit is through.
int putSummary(StoreState& s, const Summary& next) {
  sqlite3_bind_int64(s.seal, 1, next.rows);
  sqlite3_bind_int64(s.seal, 2, static_cast<int64_t>(next.digest));
  sqlite3_bind_int64(s.seal, 3, next.commits);
  int rc = run(s.seal);
  if (rc == SQLITE_DONE && sqlite3_changes(s.db) != 1) rc = SQLITE_CORRUPT;  // the row is gone
  return rc;
}

std::string failureText(StoreState& s, int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_BUSY: return "another program holds the save database";
    default: return sqlite3_errmsg(s.db);
  }
}

// Once per spell of failures (and again if the cause changes): one log line, and the notice
// the window shows. The next retry comes a little later than the last.
void reportFailure(StoreState& s, int rc) {
  std::string why = failureText(s, rc);
  s.checkpointer.request();  // a folded log restarts at its beginning and needs no new room
  s.failing = true;
  s.lastFailure = s.now();
  s.retryAt = s.lastFailure + s.retryPause;
  s.retryPause = s.retryPause == Clock::duration{} ? Clock::duration{std::chrono::milliseconds(1)}
                                                   : std::min<Clock::duration>(s.retryPause * 2, kMaxRetryPause);
  sqlite3_busy_timeout(s.db, kBusyRetryMs);
  if (s.failure == why) return;
  s.failure = why;
  s.notice = "Progress could not be saved: " + why;
  Debug::LogError("save store: " + s.notice + " (" + s.path + "); " + std::to_string(s.pending.size()) +
                  " changed values are kept and tried again with the next writes");
}

}  // namespace

bool spellLasts(StoreState& s) {
  if (s.failure.empty()) return false;
  if (!s.pending.empty() || s.failing) return true;
  if (s.now() - s.lastFailure < kCalmTime) return true;
  s.failure.clear();
  s.notice.clear();
  Debug::Log("save store: progress is saved again; every kept value reached " + s.path);
  return false;
}

bool commitPending(StoreState& s, bool force) {
  if (!s.db || s.pending.empty()) return true;
  if (!force && s.failing && s.now() < s.retryAt) return false;  // kept, and already reported
  int rc = run(s.begin);
  Summary next = s.summary;
  ++next.commits;
  std::vector<int64_t> sums;
  sums.reserve(s.pending.size());
  for (auto it = s.pending.begin(); rc == SQLITE_DONE && it != s.pending.end(); ++it) {
    rc = putRow(s, *it, sums.emplace_back());
    auto old = s.sums.find(*it);
    if (old != s.sums.end()) next.digest -= static_cast<uint64_t>(old->second);
    else ++next.rows;
    next.digest += static_cast<uint64_t>(sums.back());
  }
  if (rc == SQLITE_DONE) rc = putSummary(s, next);
  if (rc == SQLITE_DONE) rc = run(s.commit);
  if (rc != SQLITE_DONE) {
    if (!sqlite3_get_autocommit(s.db)) run(s.rollback);
    reportFailure(s, rc);  // a busy database too: another program may hold it for long
    return false;
  }
  size_t i = 0;
  for (const std::string& key : s.pending) s.sums[key] = sums[i++];
  s.summary = next;
  s.pending.clear();
  if (s.failing) sqlite3_busy_timeout(s.db, s.busyWaitMs);
  s.failing = false;
  s.retryPause = {};  // room again: the next failure is retried at the next write
  spellLasts(s);
  return true;
}

namespace {

template <class T>
T read(const std::string& key, Store::Kind kind, T defaultValue) {
  StoreState& s = state();
  if (!s.db) warnClosed(s);
  auto it = s.values.find(key);
  if (it == s.values.end() || it->second.kind != kind) return defaultValue;
  return std::bit_cast<T>(it->second.bits);
}

void write(const std::string& key, Store::Kind kind, int32_t bits) {
  StoreState& s = state();
  s.values.insert_or_assign(key, Value{kind, bits});
  if (!s.db) return warnClosed(s);
  s.pending.insert(key);
  if (s.batchDepth == 0) commitPending(s, false);
}

}  // namespace
}  // namespace storage

using storage::state;

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return storage::read(key, Store::Kind::Int, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return storage::read(key, Store::Kind::Float, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { storage::write(key, Store::Kind::Int, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  storage::write(key, Store::Kind::Float, std::bit_cast<int32_t>(value));
}

bool PlayerPrefs::HasKey(const std::string& key) {
  auto& s = state();
  if (!s.db) storage::warnClosed(s);
  return s.values.count(key) != 0;
}

void PlayerPrefs::Save() {
  auto& s = state();
  if (!s.db) return storage::warnClosed(s);
  if (s.batchDepth == 0) storage::commitPending(s);
  s.checkpointer.request(!s.dirSynced);
  s.dirSynced = true;
}

PlayerPrefs::Batch::Batch() { ++state().batchDepth; }

PlayerPrefs::Batch::~Batch() {
  auto& s = state();
  if (s.batchDepth > 0 && --s.batchDepth == 0) storage::commitPending(s);
}

std::string Store::playerNotice() {
  storage::spellLasts(state());
  return state().notice;
}
size_t Store::pendingWrites() { return state().pending.size(); }

std::vector<Store::Entry> Store::entries() {
  std::vector<Entry> all;
  for (auto& [key, v] : storage::state().values) all.push_back({key, v.kind, v.bits});
  std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return all;
}
