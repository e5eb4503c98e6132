#pragma once
// The saved-progress store: 32-bit integers and floats under string keys, kept in an
// SQLite database in the data directory. Reads are served from memory; every write is
// committed at once (a killed process loses nothing written before the kill); Save() asks
// for the writes to be made durable against power loss as well, off the calling thread.
// A write the disk refuses is kept and tried again with the next write and at every
// Save(); the player is told (Store::playerNotice) until it goes through.
#include <cstdint>
#include <string>
#include <vector>

struct PlayerPrefs {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  static void Save();

  // While a Batch lives, writes are read back at once but reach the database together, in
  // one commit when the outermost Batch ends: a purchase (coins and the unlock) is saved
  // whole or not at all.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};

// Opening and closing the store (the app and the tests; scripts never call these).
class Store {
 public:
  enum class Kind { Int, Float };
  // Opens (or creates) the store in dir, taking the directory's lock. Returns "" or a
  // clear error (another process holds the lock, the directory cannot be written, the
  // database cannot be opened or read: such a file is left where it is). A damaged
  // database (or a log that is damaged or not its own) is set aside with its bytes and
  // reported, then a fresh one is used.
  static std::string open(const std::string& dir);
  // Closes the database and releases the lock (after a final durable save).
  static void close();
  // Drops the in-memory state without touching the files, as a killed process would.
  static void abandon();
  static bool isOpen();
  static std::string databasePath();
  // Every key with its value (an integer, or a float's bit pattern), sorted by key.
  struct Entry {
    std::string key;
    Kind kind;
    int32_t bits;
  };
  static std::vector<Entry> entries();
  // Default data directory: $XDG_DATA_HOME/truckgame, else ~/.local/share/truckgame.
  static std::string defaultDataDir();
  // What the player should be told about the save right now ("Progress could not be
  // saved: the disk is full"), or "" when all is well. The window shows it.
  static std::string playerNotice();
  // Writes kept in memory because the database refused them.
  static size_t pendingWrites();
};
