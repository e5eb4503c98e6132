// Opening and closing the save store: one table of (key, kind, value, sum) rows and their
// summary (StoreFile.h), mirrored in memory. The database runs in WAL mode with
// synchronous=NORMAL: a commit appends to the log without syncing and survives a killed
// process; the checkpointer thread folds the log back (syncing it and the database file)
// once it holds storage::kFoldFrames frames and at every Save(), so the log stays small.
// The store belongs to the main thread.
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/Debug.h"
#include "platform/store/DiskVfs.h"
#include "platform/store/Integrity.h"
#include "platform/store/StoreFile.h"
#include "platform/store/StoreState.h"

namespace fs = std::filesystem;
using storage::StoreState;

namespace {

using storage::Contents;
using storage::Problem;
using storage::query;
using storage::sqliteProblem;

void closeWithoutCheckpoint(StoreState& s) {
  s.checkpointer.stop();
  for (sqlite3_stmt** st : {&s.put, &s.seal, &s.begin, &s.commit, &s.rollback}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (s.db) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(s.db);
  s.db = nullptr;
}

int walHook(void* ctx, sqlite3*, const char*, int frames) {
  if (frames >= storage::kFoldFrames) static_cast<StoreState*>(ctx)->checkpointer.request();
  return SQLITE_OK;
}

std::optional<Problem> prepare(StoreState& s) {
  struct {
    sqlite3_stmt** st;
    const char* sql;
  } statements[] = {{&s.put, storage::kPut},
                    {&s.seal, storage::kSeal},
                    {&s.begin, "BEGIN IMMEDIATE"},
                    {&s.commit, "COMMIT"},
                    {&s.rollback, "ROLLBACK"}};
  for (auto& [st, sql] : statements)
    if (int rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr); rc != SQLITE_OK)
      return sqliteProblem(s.db, rc);
  sqlite3_wal_hook(s.db, walHook, &s);
  std::string err = s.checkpointer.start(s.path, s.databaseId);
  if (!err.empty()) return Problem{false, "cannot start folding its log: " + err};
  return std::nullopt;
}

bool present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

int64_t fileSize(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// A log that does not continue the database's last commit (put back from an earlier time)
// is refused; a database that is itself older than its mark (a copy put back) is only told.
std::optional<Problem> checkMark(const StoreState& s, const Contents& c, bool withLog) {
  if (c.layout != Contents::Layout::Current) return std::nullopt;
  std::string damaged;
  auto mark = storage::readMark(s.path, damaged);
  if (!damaged.empty()) Debug::LogWarning("save store: " + damaged + "; it is written again at the next fold");
  if (!mark || mark->databaseId != c.id || c.summary.commits >= mark->commits) return std::nullopt;
  const std::string when = "commit " + std::to_string(c.summary.commits) + ", where the store had reached commit " +
                           std::to_string(mark->commits);
  if (withLog) return Problem{true, "its log is older than the database: it ends at " + when};
  Debug::LogWarning("save store: " + s.path + " is older than its last fold (it holds " + when +
                    "); it was put back from a copy, and is used as it is");
  return std::nullopt;
}

std::optional<Problem> openAndLoad(StoreState& s, Contents& c) {
  for (const std::string& file : {s.path, s.path + "-wal", s.path + "-shm"})
    if (auto why = storage::openProblem(file)) return Problem{false, *why};
  const int64_t size = fileSize(s.path), logSize = fileSize(s.path + "-wal");
  const bool withLog = logSize > 32;  // more than a log header: frames that SQLite would apply
  // Shorter than a page and no log to fill it: a file cut short, never a store of ours (a new
  // one is made whole before it takes the name).
  if (size >= 0 && size < 512 && !withLog)
    return Problem{true, "it is " + std::to_string(size) + " bytes long, too short for a save database"};
  // A log without its database would be applied to the new one: it is kept aside instead.
  if (size < 0 && withLog) return Problem{true, "the database file is gone but its log " + s.path + "-wal is there"};
  if (size < 0) {
    for (const char* empty : {"-wal", "-shm"}) std::remove((s.path + empty).c_str());  // nothing in them
    if (std::string err = storage::createStore(s.path); !err.empty()) return Problem{false, err};
  }
  storage::DiskHeader disk = storage::readDiskHeader(s.path);
  if (auto why = storage::logProblem(s.path)) return Problem{true, *why};
  int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                           storage::vfsName());
  if (rc != SQLITE_OK) return sqliteProblem(s.db, rc);
  // Another program (a backup, a shell) may hold the file for a moment: wait for it.
  sqlite3_busy_timeout(s.db, s.busyWaitMs);
  if (auto p = storage::checkAndRead(s.db, disk, c)) return p;
  if (auto p = checkMark(s, c, withLog)) return p;
  std::string mode;
  if (auto p = query(s.db, "PRAGMA journal_mode=WAL", storage::firstColumn(mode))) return p;
  if (mode != "wal") return Problem{false, "cannot switch it to write-ahead logging (journal mode " + mode + ")"};
  if (sqlite3_db_readonly(s.db, "main") == 1) return Problem{false, "the file cannot be written"};
  if (auto p = query(s.db, "PRAGMA synchronous=NORMAL")) return p;
  // A log folded back restarts at its beginning and is cut down to this size.
  if (auto p = query(s.db, "PRAGMA journal_size_limit=131072")) return p;
  if (auto p = storage::upgrade(s.db, c)) return p;
  s.databaseId = c.id;
  return prepare(s);
}

// Opens s.path into s; on failure nothing stays open.
std::optional<Problem> openDatabase(StoreState& s) {
  Contents c;
  if (auto p = openAndLoad(s, c)) {
    closeWithoutCheckpoint(s);
    return p;
  }
  s.sums.clear();
  for (auto& [key, v] : c.values)
    s.sums[key] = storage::rowSum(c.id, key, v.kind == Store::Kind::Float ? 1 : 0, v.bits);
  s.values = std::move(c.values);
  s.summary = c.summary;
  s.pending.clear();
  s.failure.clear();
  return std::nullopt;
}

// Renames path and its companions to path.corrupt-<local time>; sets `aside` to the new name.
std::string setAside(const std::string& path, std::string& aside) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
  const std::string base = path + ".corrupt-" + stamp;
  aside = base;
  for (int n = 2; present(aside) || present(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
  for (const char* suffix : {"", "-wal", "-shm", "-journal", "-mark"}) {
    std::string from = path + suffix;
    if (present(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0)
      return "cannot move " + from + " aside: " + std::strerror(errno);
  }
  return "";
}

// After the database is closed: drops the lock; the next memory-only call warns again.
void releaseLock(StoreState& s) {
  if (s.lockFd >= 0) ::close(s.lockFd);  // closing the only descriptor drops the flock
  s.lockFd = -1;
  s.path.clear();
  s.warnedClosed = false;
}

void forget(StoreState& s) {
  s.values.clear();
  s.pending.clear();
  s.batchDepth = 0;
  s.failure.clear();
  s.notice.clear();
  s.failing = false;
  s.retryPause = {};
}

// Takes dir's lock into s.lockFd; "" or the error.
std::string lockDirectory(StoreState& s, const std::string& dir) {
  std::error_code ec;
  // A data directory made here is the player's only; one that exists keeps its mode.
  if (fs::create_directories(dir, ec)) fs::permissions(dir, fs::perms::owner_all, ec);
  if (ec || !fs::is_directory(dir, ec))
    return "save store: cannot create the data directory " + dir + ": " + (ec ? ec.message() : "not a directory");
  const std::string lockPath = dir + "/store.lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 && present(lockPath))  // there, but not ours to use (another user's, a directory)
    return "save store: cannot open the lock file " + lockPath + ": " + std::strerror(errno);
  if (fd >= 0 && ::access(dir.c_str(), W_OK | X_OK) != 0) {  // the database's log is made there too
    int err = errno;
    ::close(fd);
    errno = err;
    fd = -1;
  }
  if (fd < 0) return "save store: cannot write in the data directory " + dir + ": " + std::strerror(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      return "save store: the data directory " + dir + " is in use by another game process (" + lockPath +
             " is locked); this process leaves its store alone";
    return "save store: cannot lock " + lockPath + ": " + std::strerror(err);
  }
  s.lockFd = fd;
  return "";
}

}  // namespace

std::string Store::open(const std::string& dir) {
  StoreState& s = storage::state();
  if (s.db) return "save store: already open at " + s.path;
  if (dir.empty()) return "save store: no data directory given";
  if (std::string err = lockDirectory(s, dir); !err.empty()) return err;
  s.path = dir + "/store.db";
  forget(s);

  auto problem = openDatabase(s);
  if (problem && problem->badFile && !present(s.path) && !present(s.path + "-wal"))
    problem->badFile = false;  // nothing to set aside
  if (problem && problem->badFile) {
    std::string aside;
    std::string err = setAside(s.path, aside);
    if (err.empty()) {
      Debug::LogError("save store: " + s.path + " is not a usable save database (" + problem->what + "); moved it to " +
                      aside + " and started with an empty store");
      problem = openDatabase(s);
      if (!problem)
        s.notice = "Saved progress was damaged and could not be used; it was kept as " +
                   fs::path(aside).filename().string() + " and a new save was started";
    } else {
      problem = Problem{false, err};
    }
  }
  if (problem) {
    std::string message = "save store: cannot use " + s.path + ": " + problem->what + "; the file was left as it is";
    releaseLock(s);
    return message;
  }
  s.dirSynced = false;
  return "";
}

void Store::close() {
  StoreState& s = storage::state();
  if (!s.db) return;
  s.batchDepth = 0;
  bool saved = storage::commitPending(s);
  s.checkpointer.stop();
  if (!saved) {  // a log folded back here has room again at its beginning
    sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    saved = storage::commitPending(s);
  }
  if (!saved)
    Debug::LogError("save store: " + std::to_string(s.pending.size()) + " changed values could not be saved to " +
                    s.path + " and are lost: " + s.failure);
  for (sqlite3_stmt** st : {&s.put, &s.seal, &s.begin, &s.commit, &s.rollback}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  // The last connection's close folds the log into the database file, syncs both and
  // removes the log; then the file holds every commit.
  sqlite3_close(s.db);
  s.db = nullptr;
  if (!present(s.path + "-wal")) storage::writeMark(s.path, {s.databaseId, s.summary.commits});
  if (!s.dirSynced) {
    int fd = ::open(fs::path(s.path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) ::fsync(fd), ::close(fd);
  }
  releaseLock(s);
  forget(s);
}

void Store::abandon() {
  StoreState& s = storage::state();
  closeWithoutCheckpoint(s);
  releaseLock(s);
  forget(s);
}

bool Store::isOpen() { return storage::state().db != nullptr; }

std::string Store::databasePath() { return storage::state().path; }

std::string Store::defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/truckgame";  // relative values are ignored
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  return home && home[0] ? std::string(home) + "/.local/share/truckgame" : std::string();
}
