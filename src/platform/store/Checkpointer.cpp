#include "platform/store/Checkpointer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "platform/store/DiskVfs.h"
#include "platform/store/Integrity.h"

namespace storage {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kOwnThread = false;
#else
constexpr bool kOwnThread = true;
#endif
}  // namespace

std::string Checkpointer::start(const std::string& path, uint32_t databaseId) {
  stop();
  path_ = path;
  databaseId_ = databaseId;
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfsName());
  // A fold never waits (passive), but the reads around it do not fail on a busy moment.
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db_, 2000);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    return why;
  }
  stopping_ = false;
  requested_ = completed_ = 0;
  started_ = true;
  if (kOwnThread) thread_ = std::thread([this] { run(); });
  return "";
}

void Checkpointer::request(bool syncDirectory) {
  if (!running()) return;
  if (!kOwnThread) {
    fold(syncDirectory);
    return;
  }
  std::lock_guard lock(mutex_);
  ++requested_;
  syncDir_ = syncDir_ || syncDirectory;
  wake_.notify_one();
}

void Checkpointer::stop() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_.notify_one();
    }
    thread_.join();
  }
  started_ = false;
  if (db_) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  std::lock_guard lock(mutex_);
  completed_ = requested_;
}

void Checkpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || completed_ < requested_; });
    if (stopping_) return;
    unsigned long target = requested_;
    bool syncDir = syncDir_;
    syncDir_ = false;
    lock.unlock();
    fold(syncDir);
    lock.lock();
    completed_ = target;
  }
}

void Checkpointer::fold(bool syncDirectory) {
  // Passive: it copies what is committed and never makes a writer wait. With
  // synchronous=NORMAL it syncs the log before and the database file after copying. A fold
  // that fails (a full disk) leaves the log as it is; the writer meets the full disk itself
  // and reports it.
  int64_t commits = -1;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT commits FROM summary", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    commits = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  int logFrames = -1, folded = -1;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
  // A mark the file does not hold yet would make its own log look stale: written only now.
  if (rc == SQLITE_OK && commits >= 0 && logFrames >= 0 && folded == logFrames)
    writeMark(path_, {databaseId_, commits});
  if (syncDirectory) {  // a new database file's directory entry must reach the disk too
    int fd = ::open(std::filesystem::path(path_).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) ::fsync(fd), ::close(fd);
  }
}

}  // namespace storage
