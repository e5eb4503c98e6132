/*
 * Reads and checks a SQLite save database, brings it to the layout with row checksums and a
 * summary, and builds new stores. checkAndRead works out the identity and layout first, then loads
 * the rows into a Contents; upgrade takes that Contents and writes whatever tables, sums and
 * summary are lacking in one transaction. createStore runs upgrade on an empty Contents under a
 * temporary name and renames the result. The row checksums depend on the id, so the id has to be
 * settled before a row is verified or summed. Failures travel as an optional Problem, with nullopt
 * for success.
 */
#include "platform/store/StoreFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/store/DiskVfs.h"

namespace storage {
namespace {

// kind 0: value is the integer; kind 1: value holds the float's 32 bits (exact, NaN included).
// sum: storage::rowSum of the row (absent in stores written before it was kept).
constexpr const char* kPrefsTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value INTEGER NOT NULL, sum INTEGER) "
    "WITHOUT ROWID";
// The CHECK on id limits the table to a single row, which kSeal then updates in place.
constexpr const char* kSummaryTable =
    "CREATE TABLE summary(id INTEGER PRIMARY KEY CHECK(id = 1), rows INTEGER NOT NULL, digest INTEGER NOT NULL, "
    "commits INTEGER NOT NULL)";
// What pragma_table_info reports: name type notnull pk, per column; older stores lack sum.
constexpr const char* kOldColumns = "key TEXT 1 1, kind INTEGER 1 0, value INTEGER 1 0";
// sum stands last and may be null because ALTER TABLE ADD COLUMN appends it that way; an upgraded
// old table and a new one therefore report this same string.
constexpr const char* kColumns = "key TEXT 1 1, kind INTEGER 1 0, value INTEGER 1 0, sum INTEGER 0 0";
constexpr const char* kSummaryColumns = "id INTEGER 0 1, rows INTEGER 1 0, digest INTEGER 1 0, commits INTEGER 1 0";
// notnull is quoted because it is an SQL keyword in SQLite. The ? is filled in as text by
// columnsOf, since query binds no parameters.
constexpr const char* kColumnsOf =
    "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info(?)";

// Takes the text before its byte count, as fetching the text may convert the value and change its
// length. A NULL column gives "", and the explicit length keeps embedded zero bytes.
std::string text(sqlite3_stmt* st, int col) {
  const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Puts the table name into the SQL unescaped, so it must be a plain fixed name. A table that does
// not exist yields no rows and leaves `into` empty, which then fails the comparison with the
// expected columns.
std::optional<Problem> columnsOf(sqlite3* db, const char* table, std::string& into) {
  std::string sql = kColumnsOf;
  sql.replace(sql.find('?'), 1, std::string("'") + table + "'");
  return query(db, sql.c_str(), firstColumn(into));
}

// The summary row as the file keeps it.
std::optional<Problem> readSummary(sqlite3* db, Summary& out) {
  int rows = 0;
  auto row = [&](sqlite3_stmt* st) -> std::optional<std::string> {
    // SQLite can keep text in an INTEGER column, and sqlite3_column_int64 would quietly turn it
    // into a number, so the types are checked before the values are used.
    for (int col = 0; col < 4; ++col)
      if (sqlite3_column_type(st, col) != SQLITE_INTEGER) return "its summary holds a value of the wrong type";
    if (++rows > 1 || sqlite3_column_int64(st, 0) != 1) return "its summary has rows that are not its own";
    // The digest is unsigned but stored as SQLite's signed 64-bit integer; the cast brings back
    // the same bits.
    out = {sqlite3_column_int64(st, 1), static_cast<uint64_t>(sqlite3_column_int64(st, 2)), sqlite3_column_int64(st, 3)};
    return std::nullopt;
  };
  if (auto p = query(db, "SELECT id, rows, digest, commits FROM summary", row)) return p;
  // With an empty table the callback never runs, so a missing row shows only in this count.
  if (rows == 0) return Problem{true, "its summary is missing"};
  return std::nullopt;
}

// Needs out.id and out.layout already set, and out.summary too for the Current layout: they decide
// how each row is verified and what the totals are compared with.
std::optional<Problem> readRows(sqlite3* db, Contents& out) {
  const bool summed = out.layout != Contents::Layout::Old;
  Summary counted;
  auto load = [&](sqlite3_stmt* st) -> std::optional<std::string> {
    std::string key = text(st, 0);
    int64_t kind = sqlite3_column_int64(st, 1);
    int64_t v = sqlite3_column_int64(st, 2);
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER ||
        sqlite3_column_type(st, 2) != SQLITE_INTEGER || (kind != 0 && kind != 1) || v < INT32_MIN || v > INT32_MAX)
      return "key \"" + key + "\" holds a value of the wrong type or out of range";
    // The range check above makes this narrowing exact: 2147483648 has been refused instead of
    // wrapping to -2147483648.
    auto bits = static_cast<int32_t>(v);
    const int64_t sum = rowSum(out.id, key, static_cast<int>(kind), bits);
    // `summed` is tested first because the query for an old table has no column 3 to look at.
    if (summed && (sqlite3_column_type(st, 3) != SQLITE_INTEGER || sqlite3_column_int64(st, 3) != sum))
      return "the row of key \"" + key + "\" is damaged (its checksum does not match)";
    out.values[key] = Value{kind == 0 ? Store::Kind::Int : Store::Kind::Float, bits};
    ++counted.rows;
    // Addition modulo 2^64 does not depend on order, so the digest comes out the same here and in
    // upgrade, which walks an unordered map.
    counted.digest += static_cast<uint64_t>(sum);
    return std::nullopt;
  };
  if (auto p = query(db, summed ? "SELECT key, kind, value, sum FROM prefs" : "SELECT key, kind, value FROM prefs", load))
    return p;
  // These layouts have no summary to compare with, so the counted one is taken over, with commits
  // left at 0.
  if (out.layout != Contents::Layout::Current) {
    out.summary = counted;
    return std::nullopt;
  }
  // Fewer rows than recorded gets a message of its own: 10 recorded and 7 counted reads "3 of its
  // 10 values are missing".
  if (counted.rows < out.summary.rows)
    return Problem{true, std::to_string(out.summary.rows - counted.rows) + " of its " +
                             std::to_string(out.summary.rows) + " values are missing"};
  // Catches what single row checksums cannot: an extra row, or an older value whose own checksum
  // is still right but changes the total.
  if (counted.rows != out.summary.rows || counted.digest != out.summary.digest)
    return Problem{true, "its values do not match the summary kept with its last commit"};
  return std::nullopt;
}

}  // namespace

// The low byte holds the primary code, so extended codes are sorted with their family:
// SQLITE_CORRUPT_INDEX, 779, gives 11, SQLITE_CORRUPT. Without a connection the message comes from
// the code alone.
Problem sqliteProblem(sqlite3* db, int rc) {
  int primary = rc & 0xff;
  bool bad = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  std::string what = primary == SQLITE_FULL ? "the disk is full" : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {bad, what};
}

// Runs the first statement in sql to its end. A reason returned by `row` stops it at once and
// marks the file as bad, while SQLite's own errors are sorted by sqliteProblem.
std::optional<Problem> query(sqlite3* db, const char* sql, const RowCheck& row) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    // Back to SQLITE_OK, or the loop condition would end after the first row.
    rc = SQLITE_OK;
    if (auto bad = row ? row(st) : std::nullopt) {
      sqlite3_finalize(st);
      return Problem{true, *bad};
    }
  }
  std::optional<Problem> p;
  // The message is read before finalize, a further call that may change the connection's error
  // state.
  if (rc != SQLITE_DONE && rc != SQLITE_OK) p = sqliteProblem(db, rc);
  sqlite3_finalize(st);
  return p;
}

// Holds `into` by reference, so the string must outlive the returned RowCheck. It appends without
// clearing, so the string should start empty.
RowCheck firstColumn(std::string& into) {
  return [&into](sqlite3_stmt* st) {
    into += (into.empty() ? "" : ", ") + text(st, 0);
    return std::nullopt;
  };
}

std::optional<Problem> checkAndRead(sqlite3* db, const DiskHeader& disk, Contents& out) {
  std::string check, objects, columns, id;
  if (auto p = query(db, "PRAGMA quick_check(1)", firstColumn(check))) return p;
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');
    return Problem{true, "it fails its quick check: " + check};
  }
  if (auto p = query(db, "PRAGMA application_id", firstColumn(id))) return p;
  out.id = static_cast<uint32_t>(std::stoll(id.empty() ? "0" : id));
  // Our own log never changes the identity; a log from another database brings its own.
  if (disk.applicationId != 0 && out.id != disk.applicationId)
    return Problem{true, "its log belongs to another database"};
  // Sorting by name makes the list comparable with a fixed string. prefs is WITHOUT ROWID, so its
  // primary key adds no index entry to this list.
  if (auto p = query(db, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY name", firstColumn(objects)))
    return p;
  if (!objects.empty()) {
    const bool withSummary = objects == "table prefs, table summary";
    if (objects != "table prefs" && !withSummary)
      return Problem{true, "it holds tables that are not the save store's: " + objects};
    if (auto p = columnsOf(db, "prefs", columns)) return p;
    // Old columns are accepted only without a summary, because upgrade adds the sums and the
    // summary in the same commit.
    if (columns != kColumns && (columns != kOldColumns || withSummary))
      return Problem{true, "its prefs table has the wrong columns: " + columns};
    out.layout = columns == kOldColumns ? Contents::Layout::Old : Contents::Layout::Summed;
    if (withSummary) {
      std::string summaryColumns;
      if (auto p = columnsOf(db, "summary", summaryColumns)) return p;
      if (summaryColumns != kSummaryColumns)
        return Problem{true, "its summary table has the wrong columns: " + summaryColumns};
      out.layout = Contents::Layout::Current;
      if (auto p = readSummary(db, out.summary)) return p;
    }
  }
  if (out.layout == Contents::Layout::Empty) return std::nullopt;
  return readRows(db, out);
}

// Expects the Contents that checkAndRead filled, or a default one for a new file. A Current store
// with an id returns before anything is written.
std::optional<Problem> upgrade(sqlite3* db, Contents& c) {
  if (c.layout == Contents::Layout::Current && c.id != 0) return std::nullopt;
  // Noted before the loop below fills c.id: a new identity makes every stored checksum invalid,
  // even in a layout that has them.
  const bool newId = c.id == 0;
  std::string sql = "BEGIN IMMEDIATE;";
  if (c.layout == Contents::Layout::Empty) sql += std::string(kPrefsTable) + ";";
  if (c.layout == Contents::Layout::Old) sql += "ALTER TABLE prefs ADD COLUMN sum INTEGER;";
  // The row of zeros is there for kSeal, an UPDATE that would change nothing in an empty table.
  if (c.layout != Contents::Layout::Current) sql += std::string(kSummaryTable) + "; INSERT INTO summary VALUES(1, 0, 0, 0);";
  while (c.id == 0) sqlite3_randomness(sizeof c.id, &c.id);
  // application_id is a signed 32-bit field.
  sql += "PRAGMA application_id=" + std::to_string(static_cast<int32_t>(c.id)) + ";";
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  sqlite3_free(err);
  // Every row's checksum (keyed by the identity) and the summary of them all.
  Summary summary{0, 0, c.summary.commits};
  sqlite3_stmt* st = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "UPDATE prefs SET sum = ?1 WHERE key = ?2", -1, &st, nullptr);
  for (auto it = c.values.begin(); rc == SQLITE_OK && it != c.values.end(); ++it) {
    int kind = it->second.kind == Store::Kind::Float ? 1 : 0;
    const int64_t sum = rowSum(c.id, it->first, kind, it->second.bits);
    ++summary.rows;
    summary.digest += static_cast<uint64_t>(sum);
    if (!newId && c.layout != Contents::Layout::Old) continue;  // the sums stand
    sqlite3_bind_int64(st, 1, sum);
    // SQLITE_STATIC makes no copy; the key stays put in the map until the step is done.
    sqlite3_bind_text(st, 2, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
    rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kSeal, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_int64(st, 1, summary.rows);
    sqlite3_bind_int64(st, 2, static_cast<int64_t>(summary.digest));
    sqlite3_bind_int64(st, 3, summary.commits);
    rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(st);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    // Only after the commit, so the caller's summary does not run ahead of the file.
    c.summary = summary;
    return std::nullopt;
  }
  // Taken before ROLLBACK, which would replace the error message.
  Problem p = sqliteProblem(db, rc);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  // badFile is false whatever the code was: failing to write does not condemn the file.
  return Problem{false, "cannot prepare it for saving: " + p.what};
}

std::string createStore(const std::string& path) {
  const std::string building = path + ".new";
  // Clears what an interrupted attempt left, since SQLite would take a stale journal or log under
  // this name as part of the new file.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((building + suffix).c_str());
  // Saved progress is the player's own: the file (and so its log) is readable by them only.
  int fd = ::open(building.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot create " + building + ": " + std::strerror(errno);
  ::close(fd);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, vfsName());
  Contents c;
  std::optional<Problem> p;
  if (rc != SQLITE_OK) p = sqliteProblem(db, rc);
  // Small pages: a commit rewrites a page of the table and the summary's, and the log then
  // grows by little more than two kilobytes.
  if (!p) p = query(db, "PRAGMA page_size=1024");
  // The page size takes hold only before the database has content and cannot change in WAL mode,
  // so the tables and then the mode switch follow it.
  if (!p) p = upgrade(db, c);
  std::string mode;
  if (!p) p = query(db, "PRAGMA journal_mode=WAL", firstColumn(mode));
  // SQLite can answer with the mode it stayed in instead of an error, so the reply itself is
  // checked.
  if (!p && mode != "wal") p = Problem{false, "cannot switch it to write-ahead logging (journal mode " + mode + ")"};
  // The last connection's close folds the log into the file (and removes the log).
  if (sqlite3_close(db) != SQLITE_OK && !p) p = Problem{false, "cannot close it"};
  if (!p && (fd = ::open(building.c_str(), O_RDWR | O_CLOEXEC)) >= 0) {
    // Synced before the rename, so that path does not come to name a file whose content has yet to
    // reach the disk.
    if (::fsync(fd) != 0) p = Problem{false, std::string("cannot sync it: ") + std::strerror(errno)};
    ::close(fd);
  }
  if (!p && std::rename(building.c_str(), path.c_str()) != 0)
    p = Problem{false, "cannot move it into place: " + std::string(std::strerror(errno))};
  if (!p) return "";
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((building + suffix).c_str());
  return "cannot create " + path + ": " + p->what;
}

}  // namespace storage
