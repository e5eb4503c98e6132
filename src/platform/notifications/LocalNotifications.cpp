/*
 * Keeps reminders and their channels in an SQLite database beside the game's store. Calls that
 * change it go through ensureOpen(), which opens the file when needed; trouble there ends in a
 * logged warning and, where there is a result, false or -1. open() checks the file, switches it to
 * WAL and creates the tables, and it replaces a damaged file after moving it aside. listIn() and
 * channelsIn() leave the service's connection alone and read a directory's file through one of
 * their own.
 */
#include "platform/notifications/LocalNotifications.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/store/DiskVfs.h"
#include "platform/store/Integrity.h"
#include "platform/store/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {
// Not owned: whoever installs a service must keep it alive until another one, or null, is
// installed. Null means LocalNotifications.
NotificationService* installed = nullptr;

constexpr const char* kFile = "notifications.db";
// AUTOINCREMENT keeps the id of a deleted reminder from being given out again. IF NOT EXISTS
// accepts a table of the same name with other columns, which is why hasOurTables() looks at the
// columns afterwards.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS channels(id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL,"
    " importance INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS reminders(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL,"
    " title TEXT NOT NULL, body TEXT NOT NULL, fire_time INTEGER NOT NULL);";

std::string lastError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// A prepared statement that finalises itself.
class Statement {
 public:
  // A failed prepare leaves st_ null, and finalising null does nothing. Callers may bind first,
  // but they test ok() before they step or read.
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before step().
  // Parameters count from 1, while the columns read below count from 0.
  void bind(int i, const std::string& s) { sqlite3_bind_text(st_, i, s.c_str(), -1, SQLITE_TRANSIENT); }
  void bind(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
  int step() { return sqlite3_step(st_); }
  std::string text(int col) {
    auto* p = sqlite3_column_text(st_, col);
    return p ? reinterpret_cast<const char*>(p) : "";
  }
  int64_t integer(int col) { return sqlite3_column_int64(st_, col); }

 private:
  sqlite3_stmt* st_ = nullptr;
  bool ok_ = false;
};

// Both tables answer a query with the columns the service uses.
bool hasOurTables(sqlite3* db) {
  // Preparing already proves that the tables and columns exist. The step then reads a first row;
  // an empty table passes too, since only SQLITE_CORRUPT counts against it.
  Statement a(db, "SELECT id, name, description, importance FROM channels LIMIT 1");
  Statement b(db, "SELECT id, channel, title, body, fire_time FROM reminders LIMIT 1");
  return a.ok() && b.ok() && a.step() != SQLITE_CORRUPT && b.step() != SQLITE_CORRUPT;
}

// Why a database at path cannot be used; `bad` when the file itself is damaged or not ours.
struct Refusal {
  std::string what;
  bool bad = false;
};

Refusal refusal(sqlite3* db, int rc) {
  // Extended codes carry the primary one in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff gives 11, SQLITE_CORRUPT. Without the mask such a code would not count as damage.
  int primary = rc & 0xff;
  std::string what = primary == SQLITE_FULL ? "the disk is full" : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {what, primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT};
}

// Checks the file (reading only), then switches it to WAL and creates what is missing.
std::optional<Refusal> prepare(sqlite3* db) {
  std::string check;
  {
    // The inner scope finalises this statement before the journal mode changes, because SQLite
    // refuses the switch to WAL while another statement is active. The argument 1 ends the check
    // at the first problem.
    Statement st(db, "PRAGMA quick_check(1)");
    int rc = st.ok() ? st.step() : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return refusal(db, rc);
    check = st.text(0);
  }
  if (check != "ok") return Refusal{"it fails its quick check: " + check, true};
  char* msg = nullptr;
  int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &msg);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &msg);
  // One free is enough: the second exec runs only if the first succeeded and so left no message.
  sqlite3_free(msg);
  if (rc != SQLITE_OK) return refusal(db, rc);
  if (!hasOurTables(db)) return Refusal{"the file is not a notification database", true};
  return std::nullopt;
}

// Opens and prepares the database at path; nullptr + why when it is not usable.
sqlite3* openDatabase(const std::string& path, Refusal& why) {
  if (auto problem = storage::openProblem(path)) {
    // Not marked bad, so open() reports the problem and does not move the file.
    why = {*problem, false};
    return nullptr;
  }
  // Reminders are the player's own: the file (and so its log) is readable by them only.
  if (int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  sqlite3* db = nullptr;
  // There is no SQLITE_OPEN_CREATE, as the file was created above with mode 0600; SQLite takes an
  // empty file as a new database and gives its log the same permissions.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, storage::vfsName());
  std::optional<Refusal> r;
  if (rc != SQLITE_OK) r = refusal(db, rc);
  if (!r) {
    sqlite3_busy_timeout(db, 2000);
    r = prepare(db);
  }
  if (!r) return db;
  why = *r;
  // SQLite can hand out a connection even when opening fails, so it is closed on this path too.
  // The reason was copied into why beforehand, since the error text belongs to the connection.
  sqlite3_close(db);
  return nullptr;
}

// Moves a database and its journal files aside under a name not yet taken.
std::string setAside(const std::string& path) {
  std::string target;
  for (int n = 1;; ++n) {
    // The names tried are notifications.db.bad, then .bad2, .bad3 and so on, so earlier copies are
    // not overwritten.
    target = path + ".bad" + (n > 1 ? std::to_string(n) : "");
    if (!fs::exists(target)) break;
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  // The log belongs with its database: left behind, it would sit beside the new file of the same
  // name. Only the main file's rename decides the result.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignore;
    if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ignore);
  }
  return ec ? "" : target;
}

// Read-only connection to dir's database; nullptr with an empty error when there is none.
sqlite3* openForReading(const std::string& dir, std::string& error) {
  std::string path = (fs::path(dir) / kFile).string();
  if (!fs::exists(path)) return nullptr;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = path + ": " + lastError(db);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  return db;
}

// Every row of a query on dir's database; an absent database holds none.
template <class Row, class F>
std::optional<std::vector<Row>> readAll(const std::string& dir, const char* sql, std::string& error, F row) {
  std::vector<Row> out;
  sqlite3* db = openForReading(dir, error);
  // The error text tells an absent file (an empty list) from a failed open (nullopt), so callers
  // must pass error in empty.
  if (!db) return error.empty() ? std::optional(out) : std::nullopt;
  {
    // Scoped so that the statement is finalised before sqlite3_close, which refuses to close a
    // connection that still has one.
    Statement st(db, sql);
    if (!st.ok()) error = dir + "/" + kFile + ": " + lastError(db);
    while (st.ok() && st.step() == SQLITE_ROW) out.push_back(row(st));
  }
  sqlite3_close(db);
  if (!error.empty()) return std::nullopt;
  return out;
}
}  // namespace

NotificationService& NotificationService::get() {
  return installed ? *installed : LocalNotifications::instance();
}
void NotificationService::install(NotificationService* service) { installed = service; }

LocalNotifications& LocalNotifications::instance() {
  static LocalNotifications n;
  return n;
}

LocalNotifications::~LocalNotifications() { close(); }

// A non-empty result does not always mean failure: after a damaged file was replaced it carries
// the report while db_ is open. Callers that need to know whether the service works must look at
// db_, as ensureOpen() does.
std::string LocalNotifications::open(const std::string& dir) {
  close();
  warned_ = false;
  std::string path = (fs::path(dir) / kFile).string();
  Refusal why;
  db_ = openDatabase(path, why);
  if (db_) return "";
  // Only a damaged file is set aside; one that cannot be opened or written stays as it is.
  if (!why.bad) return "cannot use " + path + ": " + why.what + "; the file was left as it is";
  std::string aside = setAside(path);
  if (aside.empty()) return "cannot use " + path + " (" + why.what + ") nor move it aside";
  // Set as soon as the old file is gone, even if no new one can be created; the next successful
  // schedule() clears it.
  remindersLost_ = true;
  Refusal again;
  db_ = openDatabase(path, again);
  std::string report = path + " could not be read (" + why.what + "); it was moved to " + aside;
  return db_ ? report + " and a new one was started" : report + "; a new one cannot be created: " + again.what;
}

void LocalNotifications::close() {
  if (db_) sqlite3_close(db_);
  // Null makes a repeated close harmless and lets ensureOpen() open the database again.
  db_ = nullptr;
}

void LocalNotifications::warnOnce(const std::string& what) {
  if (warned_) return;
  warned_ = true;
  Debug::LogWarning("Notifications: " + what);
}

bool LocalNotifications::ensureOpen() {
  if (db_) return true;
  if (!Store::isOpen()) {
    warnOnce("no data directory is open; reminders are not kept");
    return false;
  }
  // The reminders live in the directory of the store's database, so the store has to be open
  // first.
  std::string err = open(fs::path(Store::databasePath()).parent_path().string());
  if (!err.empty()) warnOnce(err);
  return db_ != nullptr;
}

void LocalNotifications::cancelAllDisplayedNotifications() {
  if (!ensureOpen()) return;
  // No flag marks a reminder as shown; its time alone decides. With the clock at 1000, one due at
  // 1000 is deleted here, while cancelScheduled() removes only those from 1001 on.
  Statement st(db_, "DELETE FROM reminders WHERE fire_time <= ?");
  st.bind(1, Device::get().localNow());
  if (!st.ok() || st.step() != SQLITE_DONE) warnOnce("cannot clear the tray: " + lastError(db_));
}

bool LocalNotifications::cancelScheduled(const std::string& channelId) {
  if (!ensureOpen()) return false;
  Statement st(db_, "DELETE FROM reminders WHERE channel = ? AND fire_time > ?");
  st.bind(1, channelId);
  st.bind(2, Device::get().localNow());
  if (st.ok() && st.step() == SQLITE_DONE) return true;
  warnOnce("cannot remove the reminders to come: " + lastError(db_));
  return false;
}

bool LocalNotifications::registerChannel(const NotificationChannel& c) {
  if (!ensureOpen()) return false;
  // Registering a known id again updates its row in place, so a changed name or importance takes
  // effect without a duplicate.
  Statement st(db_,
               "INSERT INTO channels(id, name, description, importance) VALUES(?, ?, ?, ?)"
               " ON CONFLICT(id) DO UPDATE SET name = excluded.name, description = excluded.description,"
               " importance = excluded.importance");
  st.bind(1, c.id);
  st.bind(2, c.name);
  st.bind(3, c.description);
  st.bind(4, static_cast<int64_t>(c.importance));
  if (st.ok() && st.step() == SQLITE_DONE) return true;
  warnOnce("cannot register channel " + c.id + ": " + lastError(db_));
  return false;
}

int64_t LocalNotifications::schedule(const std::string& title, const std::string& text, int64_t fireTime,
                                     const std::string& channelId) {
  if (!ensureOpen()) return -1;
  // The schema has no foreign key, so this query is what keeps reminders from naming an unknown
  // channel.
  Statement known(db_, "SELECT 1 FROM channels WHERE id = ?");
  known.bind(1, channelId);
  if (!known.ok() || known.step() != SQLITE_ROW) {
    Debug::LogWarning("Notifications: channel \"" + channelId + "\" is not registered; the reminder is not scheduled");
    return -1;
  }
  Statement st(db_, "INSERT INTO reminders(channel, title, body, fire_time) VALUES(?, ?, ?, ?)");
  st.bind(1, channelId);
  st.bind(2, title);
  st.bind(3, text);
  st.bind(4, fireTime);
  if (!st.ok() || st.step() != SQLITE_DONE) {
    warnOnce("cannot schedule a reminder: " + lastError(db_));
    return -1;
  }
  remindersLost_ = false;  // reminders are kept again
  // The row id is the reminder's id column. SQLite counts these up from 1, so they do not clash
  // with the -1 for failure.
  return sqlite3_last_insert_rowid(db_);
}

std::optional<std::vector<ScheduledNotification>> LocalNotifications::listIn(const std::string& dir,
                                                                             std::string& error) {
  // Ordering by id lists reminders in the order they were scheduled, not by when they are due.
  return readAll<ScheduledNotification>(dir, "SELECT id, channel, title, body, fire_time FROM reminders ORDER BY id",
                                        error, [](Statement& st) {
                                          return ScheduledNotification{st.integer(0), st.text(1), st.text(2),
                                                                       st.text(3), st.integer(4)};
                                        });
}

std::optional<std::vector<NotificationChannel>> LocalNotifications::channelsIn(const std::string& dir,
                                                                              std::string& error) {
  return readAll<NotificationChannel>(dir, "SELECT id, name, description, importance FROM channels ORDER BY id",
                                      error, [](Statement& st) {
                                        return NotificationChannel{st.text(0), st.text(1), st.text(2),
                                                                   static_cast<int>(st.integer(3))};
                                      });
}
