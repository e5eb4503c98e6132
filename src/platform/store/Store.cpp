// Opening and closing the save store: one table of (key, kind, value, sum) rows, mirrored in
// memory. The database runs in WAL mode with synchronous=NORMAL: a commit appends to the
// log without syncing and survives a killed process; the checkpointer thread folds the log
// back (syncing it and the database file) once it holds storage::kFoldFrames frames and at
// every Save(), so the log stays small. The store belongs to the main thread.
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
#include "platform/store/StoreState.h"

namespace fs = std::filesystem;
using storage::StoreState;
using storage::Values;

namespace {

// kind 0: value is the integer; kind 1: value holds the float's 32 bits (exact, NaN included).
// sum: storage::rowSum of the row (absent in stores written before it was kept).
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value INTEGER NOT NULL, sum INTEGER) "
    "WITHOUT ROWID";
// What pragma_table_info reports: name type notnull pk, per column; older stores lack sum.
constexpr const char* kOldColumns = "key TEXT 1 1, kind INTEGER 1 0, value INTEGER 1 0";
constexpr const char* kColumns = "key TEXT 1 1, kind INTEGER 1 0, value INTEGER 1 0, sum INTEGER 0 0";
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs(key, kind, value, sum) VALUES(?1, ?2, ?3, ?4)";

// Why a database cannot be used: a bad file is set aside, anything else is an error.
struct Problem {
  bool badFile;
  std::string what;
};

Problem sqliteProblem(sqlite3* db, int rc) {
  int primary = rc & 0xff;
  bool bad = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  std::string what = primary == SQLITE_FULL ? "the disk is full" : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {bad, what};
}

std::string text(sqlite3_stmt* st, int col) {
  const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Runs sql; `row` sees each result row and returns a reason when the row shows a bad file.
using RowCheck = std::function<std::optional<std::string>(sqlite3_stmt*)>;
std::optional<Problem> query(sqlite3* db, const char* sql, const RowCheck& row = {}) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    if (auto bad = row ? row(st) : std::nullopt) {
      sqlite3_finalize(st);
      return Problem{true, *bad};
    }
  }
  std::optional<Problem> p;
  if (rc != SQLITE_DONE && rc != SQLITE_OK) p = sqliteProblem(db, rc);
  sqlite3_finalize(st);
  return p;
}

RowCheck firstColumn(std::string& into) {
  return [&into](sqlite3_stmt* st) {
    into += (into.empty() ? "" : ", ") + text(st, 0);
    return std::nullopt;
  };
}

void closeWithoutCheckpoint(StoreState& s) {
  s.checkpointer.stop();
  for (sqlite3_stmt** st : {&s.put, &s.begin, &s.commit, &s.rollback}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (s.db) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(s.db);
  s.db = nullptr;
}

// What the file holds before anything is written to it.
struct Contents {
  enum class Layout { Empty, Old, Current } layout = Layout::Empty;
  uint32_t id = 0;
  Values values;
};

// Checks that the database is whole and ours and reads it, without writing to it.
std::optional<Problem> checkAndRead(sqlite3* db, const storage::DiskHeader& disk, Contents& out) {
  std::string check, objects, columns, id;
  if (auto p = query(db, "PRAGMA quick_check(1)", firstColumn(check))) return p;
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');
    return Problem{true, "it fails its quick check: " + check};
  }
  if (auto p = query(db, "SELECT type || ' ' || name FROM sqlite_schema", firstColumn(objects))) return p;
  if (!objects.empty()) {
    if (objects != "table prefs") return Problem{true, "it holds tables that are not the save store's: " + objects};
    const char* info = "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('prefs')";
    if (auto p = query(db, info, firstColumn(columns))) return p;
    if (columns != kColumns && columns != kOldColumns)
      return Problem{true, "its prefs table has the wrong columns: " + columns};
    out.layout = columns == kColumns ? Contents::Layout::Current : Contents::Layout::Old;
  }
  if (auto p = query(db, "PRAGMA application_id", firstColumn(id))) return p;
  out.id = static_cast<uint32_t>(std::stoll(id.empty() ? "0" : id));
  // Our own log never changes the identity; a log from another database brings its own.
  if (disk.applicationId != 0 && out.id != disk.applicationId)
    return Problem{true, "its log belongs to another database"};
  if (out.layout == Contents::Layout::Empty) return std::nullopt;

  const bool summed = out.layout == Contents::Layout::Current;
  auto load = [&](sqlite3_stmt* st) -> std::optional<std::string> {
    std::string key = text(st, 0);
    int64_t kind = sqlite3_column_int64(st, 1);
    int64_t v = sqlite3_column_int64(st, 2);
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER ||
        sqlite3_column_type(st, 2) != SQLITE_INTEGER || (kind != 0 && kind != 1) || v < INT32_MIN || v > INT32_MAX)
      return "key \"" + key + "\" holds a value of the wrong type or out of range";
    auto bits = static_cast<int32_t>(v);
    if (summed && (sqlite3_column_type(st, 3) != SQLITE_INTEGER ||
                   sqlite3_column_int64(st, 3) != storage::rowSum(out.id, key, static_cast<int>(kind), bits)))
      return "the row of key \"" + key + "\" is damaged (its checksum does not match)";
    out.values[key] = storage::Value{kind == 0 ? Store::Kind::Int : Store::Kind::Float, bits};
    return std::nullopt;
  };
  return query(db, summed ? "SELECT key, kind, value, sum FROM prefs" : "SELECT key, kind, value FROM prefs", load);
}

// Creates the table in a new file, or adds the checksums to an older one, in one commit.
std::optional<Problem> upgrade(sqlite3* db, Contents& c) {
  if (c.layout == Contents::Layout::Current && c.id != 0) return std::nullopt;
  std::string sql = "BEGIN IMMEDIATE;";
  if (c.layout == Contents::Layout::Empty) sql += std::string(kSchema) + ";";
  if (c.layout == Contents::Layout::Old) sql += "ALTER TABLE prefs ADD COLUMN sum INTEGER;";
  while (c.id == 0) sqlite3_randomness(sizeof c.id, &c.id);
  // application_id is a signed 32-bit field.
  sql += "PRAGMA application_id=" + std::to_string(static_cast<int32_t>(c.id)) + ";";
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  sqlite3_free(err);
  sqlite3_stmt* st = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "UPDATE prefs SET sum = ?1 WHERE key = ?2", -1, &st, nullptr);
  for (auto it = c.values.begin(); rc == SQLITE_OK && it != c.values.end(); ++it) {
    int kind = it->second.kind == Store::Kind::Float ? 1 : 0;
    sqlite3_bind_int64(st, 1, storage::rowSum(c.id, it->first, kind, it->second.bits));
    sqlite3_bind_text(st, 2, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
    rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return std::nullopt;
  Problem p = sqliteProblem(db, rc);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return Problem{false, "cannot prepare it for saving: " + p.what};
}

int walHook(void* ctx, sqlite3*, const char*, int frames) {
  if (frames >= storage::kFoldFrames) static_cast<StoreState*>(ctx)->checkpointer.request();
  return SQLITE_OK;
}

std::optional<Problem> prepare(StoreState& s) {
  struct {
    sqlite3_stmt** st;
    const char* sql;
  } statements[] = {{&s.put, kPut}, {&s.begin, "BEGIN IMMEDIATE"}, {&s.commit, "COMMIT"}, {&s.rollback, "ROLLBACK"}};
  for (auto& [st, sql] : statements)
    if (int rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr); rc != SQLITE_OK)
      return sqliteProblem(s.db, rc);
  sqlite3_wal_hook(s.db, walHook, &s);
  std::string err = s.checkpointer.start(s.path);
  if (!err.empty()) return Problem{false, "cannot start folding its log: " + err};
  return std::nullopt;
}

std::optional<Problem> openAndLoad(StoreState& s, Contents& c) {
  for (const std::string& file : {s.path, s.path + "-wal", s.path + "-shm"})
    if (auto why = storage::openProblem(file)) return Problem{false, *why};
  storage::DiskHeader disk = storage::readDiskHeader(s.path);
  if (auto why = storage::logProblem(s.path)) return Problem{true, *why};
  // Saved progress is the player's own: the file (and so its log) is readable by them only.
  if (int fd = ::open(s.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                           storage::vfsName());
  if (rc != SQLITE_OK) return sqliteProblem(s.db, rc);
  // Another program (a backup, a shell) may hold the file for a moment: wait for it.
  sqlite3_busy_timeout(s.db, s.busyWaitMs);
  if (auto p = checkAndRead(s.db, disk, c)) return p;
  // Small pages for a new store: a commit rewrites one page of the table, and the log then
  // grows by little more than a kilobyte.
  if (c.layout == Contents::Layout::Empty && disk.pageSize == 0)
    if (auto p = query(s.db, "PRAGMA page_size=1024")) return p;
  std::string mode;
  if (auto p = query(s.db, "PRAGMA journal_mode=WAL", firstColumn(mode))) return p;
  if (mode != "wal") return Problem{false, "cannot switch it to write-ahead logging (journal mode " + mode + ")"};
  if (sqlite3_db_readonly(s.db, "main") == 1) return Problem{false, "the file cannot be written"};
  if (auto p = query(s.db, "PRAGMA synchronous=NORMAL")) return p;
  // A log folded back restarts at its beginning and is cut down to this size.
  if (auto p = query(s.db, "PRAGMA journal_size_limit=131072")) return p;
  if (auto p = upgrade(s.db, c)) return p;
  return prepare(s);
}

// Opens s.path into s; on failure nothing stays open.
std::optional<Problem> openDatabase(StoreState& s) {
  Contents c;
  if (auto p = openAndLoad(s, c)) {
    closeWithoutCheckpoint(s);
    return p;
  }
  s.values = std::move(c.values);
  s.databaseId = c.id;
  s.pending.clear();
  s.failure.clear();
  return std::nullopt;
}

bool present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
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
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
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
  s.retrySkip = 0;
  s.retryGap = 1;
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
  if (problem && problem->badFile && !present(s.path)) problem->badFile = false;  // nothing to set aside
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
  for (sqlite3_stmt** st : {&s.put, &s.begin, &s.commit, &s.rollback}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  // The last connection's close folds the log into the database file and syncs both.
  sqlite3_close(s.db);
  s.db = nullptr;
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
