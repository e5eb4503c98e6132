#pragma once
// Checks on the game's database files beyond SQLite's own: whether a file can be opened at
// all (an open error is not a bad file), whether a write-ahead log belongs to its database
// and is whole, and the per-row checksum the save store keeps.
#include <cstdint>
#include <optional>
#include <string>

namespace storage {

// Why path cannot be opened (a link to nothing, not a regular file, no permission to read
// and write it), or nullopt when it can or does not exist. Such a file is left in place.
std::optional<std::string> openProblem(const std::string& path);

// What the database file's own header says, read from the file itself (before any log is
// applied). Zero when the file is shorter than a header.
struct DiskHeader {
  uint32_t pageSize = 0;
  uint32_t applicationId = 0;
};
DiskHeader readDiskHeader(const std::string& dbPath);

// Why dbPath's write-ahead log must not be applied: its header is damaged, its page size
// is not the database's, or a damaged frame hides later committed writes. A log torn at its
// end by a killed process is whole. nullopt when there is no log or it is sound.
std::optional<std::string> logProblem(const std::string& dbPath);

// The checksum of one saved value, keyed by the database's identity so that rows copied
// from another database do not pass. The store's digest is the sum of its rows' checksums
// (modulo 2^64), so a commit updates it from the rows it changes alone.
int64_t rowSum(uint32_t databaseId, const std::string& key, int kind, int32_t bits);

// The mark beside a database (dbPath + "-mark"): the number of the last commit its file was
// known to hold, whole and synced, after a complete fold. A log put back from an earlier
// time ends at an earlier commit. Written in place with one small write.
struct Mark {
  uint32_t databaseId = 0;
  int64_t commits = 0;
};
std::string markPath(const std::string& dbPath);
// nullopt when there is none; `damaged` says why one that is there cannot be read.
std::optional<Mark> readMark(const std::string& dbPath, std::string& damaged);
// "" or why it could not be written.
std::string writeMark(const std::string& dbPath, const Mark& mark);

}  // namespace storage
