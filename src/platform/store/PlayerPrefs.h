#pragma once
// The saved-progress store: 32-bit integers and floats under string keys, kept in an
// SQLite database in the data directory. Reads are served from memory; every write goes
// to the database at once (a killed process loses nothing written before the kill);
// Save() makes the writes durable against power loss as well.
#include <cstdint>
#include <string>

struct PlayerPrefs {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  static void Save();
};

// Opening and closing the store (the app and the tests; scripts never call these).
class Store {
 public:
  enum class Kind { Int, Float };
  // Opens (or creates) the store in dir, taking the directory's lock. Returns "" or a
  // clear error (another process holds the lock, the directory cannot be written ...).
  // A corrupt or unreadable database is renamed aside and reported, then a fresh one is used.
  static std::string open(const std::string& dir);
  // Closes the database and releases the lock (after a final durable save).
  static void close();
  // Drops the in-memory state without touching the files, as a killed process would.
  static void abandon();
  static bool isOpen();
  static std::string databasePath();
  // Default data directory: $XDG_DATA_HOME/truckgame, else ~/.local/share/truckgame.
  static std::string defaultDataDir();
};
