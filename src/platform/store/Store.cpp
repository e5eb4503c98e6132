// The save store on SQLite: one table of (key, kind, value) rows, mirrored in a map that
// serves every read. Each write is its own committed transaction in WAL mode with
// synchronous=NORMAL, which survives a killed process; Save() runs a full checkpoint, which
// syncs the log and the database file and so survives a power loss too.
// The store belongs to the main thread, like every script that calls it.
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// kind 0: value is the integer; kind 1: value holds the float's 32 bits (exact, NaN included).
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
// What pragma_table_info reports for kSchema: name type notnull pk, per column.
constexpr const char* kColumns = "key TEXT 1 1, kind INTEGER 1 0, value INTEGER 1 0";
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";

struct Value {
  Store::Kind kind;
  int32_t bits;  // the integer, or the float's bit pattern
};
using Values = std::unordered_map<std::string, Value>;

struct State {
  Values values;
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  int lockFd = -1;
  std::string path;
  bool warnedClosed = false;
  bool dirSynced = false;
};

State& state() {
  static State s;
  return s;
}

// Why a database cannot be used: a bad file is set aside, anything else is an error.
struct Problem {
  bool badFile;
  std::string what;
};

Problem sqliteProblem(sqlite3* db, int rc) {
  int primary = rc & 0xff;
  bool bad = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
             rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
  return {bad, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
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
  if (rc != SQLITE_DONE) p = sqliteProblem(db, rc);
  sqlite3_finalize(st);
  return p;
}

void closeWithoutCheckpoint(State& s) {
  sqlite3_finalize(s.put);
  s.put = nullptr;
  if (s.db) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(s.db);
  s.db = nullptr;
}

// Checks that the database is readable and ours, loads it, then switches it to WAL (a
// file found bad is left as it was).
std::optional<Problem> checkAndLoad(sqlite3* db, Values& out) {
  // One connection for the game's lifetime under our own directory lock: exclusive locking
  // keeps the log index in memory and spares the file locks on every commit.
  if (auto p = query(db, "PRAGMA locking_mode=EXCLUSIVE")) return p;
  std::string check;
  if (auto p = query(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* st) { check = text(st, 0); return std::nullopt; }))
    return p;
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');
    return Problem{true, "it fails its quick check: " + check};
  }

  std::string objects, columns;
  auto collect = [](std::string& into) {
    return [&into](sqlite3_stmt* st) {
      into += (into.empty() ? "" : ", ") + text(st, 0);
      return std::nullopt;
    };
  };
  if (auto p = query(db, "SELECT type || ' ' || name FROM sqlite_schema", collect(objects))) return p;
  if (objects.empty()) {
    if (auto p = query(db, kSchema)) return p;
  } else if (objects != "table prefs") {
    return Problem{true, "it holds tables that are not the save store's: " + objects};
  } else {
    const char* info = "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('prefs')";
    if (auto p = query(db, info, collect(columns))) return p;
    if (columns != kColumns) return Problem{true, "its prefs table has the wrong columns: " + columns};
  }

  auto load = [&](sqlite3_stmt* st) -> std::optional<std::string> {
    std::string key = text(st, 0);
    int64_t kind = sqlite3_column_int64(st, 1);
    int64_t v = sqlite3_column_int64(st, 2);
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER ||
        sqlite3_column_type(st, 2) != SQLITE_INTEGER || (kind != 0 && kind != 1) || v < INT32_MIN || v > INT32_MAX)
      return "key \"" + key + "\" holds a value of the wrong type or out of range";
    out[key] = Value{kind == 0 ? Store::Kind::Int : Store::Kind::Float, static_cast<int32_t>(v)};
    return std::nullopt;
  };
  if (auto p = query(db, "SELECT key, kind, value FROM prefs", load)) return p;

  std::string mode;
  if (auto p = query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* st) { mode = text(st, 0); return std::nullopt; }))
    return p;
  if (mode != "wal") return Problem{false, "cannot switch it to write-ahead logging (journal mode " + mode + ")"};
  if (sqlite3_db_readonly(db, "main") == 1) return Problem{false, "the file cannot be written"};
  return query(db, "PRAGMA synchronous=NORMAL");
}

// Opens s.path into s; on failure nothing stays open.
std::optional<Problem> openDatabase(State& s) {
  Values loaded;
  int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                                      SQLITE_OPEN_EXRESCODE, nullptr);
  std::optional<Problem> p;
  if (rc != SQLITE_OK) p = sqliteProblem(s.db, rc);
  if (!p) p = checkAndLoad(s.db, loaded);
  if (!p && (rc = sqlite3_prepare_v3(s.db, kPut, -1, SQLITE_PREPARE_PERSISTENT, &s.put, nullptr)) != SQLITE_OK)
    p = sqliteProblem(s.db, rc);
  if (p) {
    closeWithoutCheckpoint(s);
    return p;
  }
  s.values = std::move(loaded);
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
void releaseLock(State& s) {
  if (s.lockFd >= 0) ::close(s.lockFd);  // closing the only descriptor drops the flock
  s.lockFd = -1;
  s.path.clear();
  s.warnedClosed = false;
}

void warnClosed(State& s) {
  if (s.warnedClosed) return;
  s.warnedClosed = true;
  Debug::LogWarning("save store: no store is open; values are kept in memory only and will not be saved");
}

template <class T>
T read(const std::string& key, Store::Kind kind, T defaultValue) {
  State& s = state();
  if (!s.db) warnClosed(s);
  auto it = s.values.find(key);
  if (it == s.values.end() || it->second.kind != kind) return defaultValue;
  return std::bit_cast<T>(it->second.bits);
}

void write(const std::string& key, Store::Kind kind, int32_t bits) {
  State& s = state();
  s.values.insert_or_assign(key, Value{kind, bits});
  if (!s.db) {
    warnClosed(s);
    return;
  }
  sqlite3_bind_text(s.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(s.put, 2, kind == Store::Kind::Float ? 1 : 0);
  sqlite3_bind_int(s.put, 3, bits);
  int rc = sqlite3_step(s.put);
  sqlite3_reset(s.put);
  sqlite3_clear_bindings(s.put);
  if (rc != SQLITE_DONE)
    Debug::LogError("save store: could not write \"" + key + "\" to " + s.path + ": " + sqlite3_errmsg(s.db));
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return read(key, Store::Kind::Int, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return read(key, Store::Kind::Float, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { write(key, Store::Kind::Int, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  write(key, Store::Kind::Float, std::bit_cast<int32_t>(value));
}

bool PlayerPrefs::HasKey(const std::string& key) {
  State& s = state();
  if (!s.db) warnClosed(s);
  return s.values.count(key) != 0;
}

void PlayerPrefs::Save() {
  State& s = state();
  if (!s.db) return warnClosed(s);
  int logFrames = 0, copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
  if (rc != SQLITE_OK || logFrames != copied) {
    Debug::LogError("save store: could not make " + s.path + " durable: " + sqlite3_errmsg(s.db));
    return;
  }
  if (!s.dirSynced) {  // a new database file's directory entry must reach the disk too
    int fd = ::open(fs::path(s.path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    s.dirSynced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  }
}

std::string Store::open(const std::string& dir) {
  State& s = state();
  if (s.db) return "save store: already open at " + s.path;
  if (dir.empty()) return "save store: no data directory given";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec))
    return "save store: cannot create the data directory " + dir + ": " + (ec ? ec.message() : "not a directory");
  const std::string lockPath = dir + "/store.lock";
  int fd = ::access(dir.c_str(), W_OK | X_OK) == 0 ? ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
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
  s.path = dir + "/store.db";

  auto problem = openDatabase(s);
  if (problem && problem->badFile && !present(s.path)) problem->badFile = false;  // nothing to set aside
  if (problem && problem->badFile) {
    std::string aside;
    std::string err = setAside(s.path, aside);
    if (err.empty()) {
      Debug::LogError("save store: " + s.path + " is not a usable save database (" + problem->what + "); moved it to " +
                      aside + " and started with an empty store");
      problem = openDatabase(s);
    } else {
      problem = Problem{false, err};
    }
  }
  if (problem) {
    std::string message = "save store: cannot use " + s.path + ": " + problem->what;
    releaseLock(s);
    return message;
  }
  s.dirSynced = false;
  return "";
}

void Store::close() {
  State& s = state();
  if (!s.db) return;
  PlayerPrefs::Save();
  sqlite3_finalize(s.put);
  s.put = nullptr;
  sqlite3_close(s.db);  // a clean close folds the log into the database file
  s.db = nullptr;
  releaseLock(s);
  s.values.clear();
}

void Store::abandon() {
  State& s = state();
  closeWithoutCheckpoint(s);
  releaseLock(s);
  s.values.clear();
}

bool Store::isOpen() { return state().db != nullptr; }

std::string Store::databasePath() { return state().path; }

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
