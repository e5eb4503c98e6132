#pragma once
// What the save store's database file holds, read and checked before anything is written to
// it, and the steps that bring it to the current layout: a table of (key, kind, value, sum)
// rows and a one-row summary of them (their count, the sum of their checksums, and the
// number of commits so far), updated with every commit so that rows gone missing, or a log
// from an earlier time, show at the next open.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/store/Integrity.h"
#include "platform/store/StoreState.h"

namespace storage {

// Why a database cannot be used: a bad file is set aside, anything else is an error.
struct Problem {
  bool badFile;
  std::string what;
};
Problem sqliteProblem(sqlite3* db, int rc);

// Runs sql; `row` sees each result row and returns a reason when the row shows a bad file.
using RowCheck = std::function<std::optional<std::string>(sqlite3_stmt*)>;
std::optional<Problem> query(sqlite3* db, const char* sql, const RowCheck& row = {});
// A RowCheck that collects the first column of every row into `into`, comma-separated.
RowCheck firstColumn(std::string& into);

// What the file holds before anything is written to it.
struct Contents {
  enum class Layout { Empty, Old, Summed, Current } layout = Layout::Empty;  // Old: no sums; Summed: no summary
  uint32_t id = 0;
  Values values;
  Summary summary;  // as the file keeps it (Current), else as the rows give it
};

// Checks that the database is whole and ours, and reads it, without writing to it.
std::optional<Problem> checkAndRead(sqlite3* db, const DiskHeader& disk, Contents& out);
// Creates the tables in a new file, or adds what an older one lacks, in one commit.
std::optional<Problem> upgrade(sqlite3* db, Contents& c);
// Makes a new, empty store at path whole or not at all: built under another name, then
// renamed into place. "" or why it could not be made.
std::string createStore(const std::string& path);

// The statements of a commit (Summary's row with the new counts).
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs(key, kind, value, sum) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kSeal = "UPDATE summary SET rows = ?1, digest = ?2, commits = ?3 WHERE id = 1";

}  // namespace storage
