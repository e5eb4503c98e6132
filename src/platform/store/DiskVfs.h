#pragma once
// The file layer under the game's SQLite databases (the save store and the reminders): the
// system's own layer, with a size budget and read faults that tests and playtests can set,
// so that a full disk or a failing read can be played through without mounting anything.
#include <cstdint>

namespace storage {

// The name to open databases with (sqlite3_open_v2's last argument); registers the layer
// on first use.
const char* vfsName();

// Limits the total size of the database files opened through the layer to `bytes`;
// writes that would grow them beyond fail as a full disk does. A negative value lifts it.
void setDiskLimit(int64_t bytes);
int64_t diskLimit();
// The total size of the database files the layer knows of.
int64_t diskUsed();
// While on, every write to a database file fails as on a disk with no room left, even one
// that would only overwrite (a budget still lets a log reuse its own space).
void setDiskFull(bool on);
// While on, every read of a database file fails as a bad sector does.
void setReadFaults(bool on);

}  // namespace storage
