#pragma once
// Folds a database's write-ahead log back into the database file on a thread of its own,
// with a connection of its own, so that the syncs this takes never hold up the thread that
// writes. Commits go on as it runs; the log restarts from its beginning once it is folded.
// The browser build has one thread only: there each fold is done at once, at its request.
#include <condition_variable>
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

  // Starts the thread on the database at path; "" or why its connection cannot be opened.
  std::string start(const std::string& path);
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
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  unsigned long requested_ = 0, completed_ = 0;
  bool syncDir_ = false, stopping_ = false, started_ = false;
};

}  // namespace storage
