#pragma once
// Folds the save store's write-ahead log back into the database file on a thread of its
// own, with a connection of its own, so that the syncs this takes never hold up the thread
// that writes. Commits go on as it runs; the log restarts from its beginning once it is
// folded. After a complete fold it writes the store's mark (Integrity.h): the database file
// then holds, synced, at least the commit it read before folding.
// The browser build has one thread only: there each fold is done at once, at its request.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace storage {

class Checkpointer {
 public:
  Checkpointer() = default;
  ~Checkpointer() { stop(); }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Starts the thread on the database at path (of identity databaseId); "" or why its
  // connection cannot be opened.
  std::string start(const std::string& path, uint32_t databaseId);
  // Asks for a fold (and, with syncDirectory, a sync of the database's directory entry too).
  void request(bool syncDirectory = false);
  // Ends the thread after the fold under way, if any; nothing more is folded.
  void stop();
  bool running() const { return started_; }

 private:
  void run();
  void fold(bool syncDirectory);

  sqlite3* db_ = nullptr;
  std::string path_;
  uint32_t databaseId_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  unsigned long requested_ = 0, completed_ = 0;
  bool syncDir_ = false, stopping_ = false, started_ = false;
};

}  // namespace storage
