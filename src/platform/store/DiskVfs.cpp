// A thin layer over the system's SQLite file layer: every call is passed on, and writes
// that grow a file are first checked against the size budget. The budget counts the files
// open through the layer, each once however many connections hold it.
#include "platform/store/DiskVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Shared by every open handle on the same path: xOpen adds a handle and refreshes the size, and
// xClose erases the entry once the last handle is gone.
struct Entry {
  int64_t size = 0;
  int handles = 0;
};

struct Budget {
  // Guards both the map and the limit, since connections on different threads (the store's and the
  // checkpointer's) reach them.
  std::mutex mutex;
  std::unordered_map<std::string, Entry> files;  // path -> size, for files open here
  // A negative limit means none; setDiskLimit turns every negative value into -1.
  int64_t limit = -1;
  // The caller must already hold the mutex; it is not recursive, so locking it again here would
  // deadlock.
  int64_t total() const {
    int64_t t = 0;
    for (auto& [path, e] : files) t += e.size;
    return t;
  }
};

// Never destroyed: stores still open at exit (closed by other static objects' destructors)
// write through here after this file's statics would be gone.
Budget& budget() {
  static Budget* b = new Budget;
  return *b;
}

// Atomic because file calls read these flags without taking the budget's mutex.
std::atomic<bool> readFaults{false};
std::atomic<bool> diskFull{false};

// SQLite allocates this and sees only the base, which must stay the first member for the cast in
// self() to hold. The system layer's own file object lies directly behind it in the same
// allocation.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
  const std::string* path;  // nullptr for nameless temporary files (not counted)
};

sqlite3_vfs* realVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }
const sqlite3_io_methods* io(sqlite3_file* f) { return real(f)->pMethods; }

int xClose(sqlite3_file* f) {
  int rc = io(f)->xClose(real(f));
  if (const std::string* path = self(f)->path) {
    std::lock_guard lock(budget().mutex);
    auto it = budget().files.find(*path);
    if (it != budget().files.end() && --it->second.handles <= 0) budget().files.erase(it);
  }
  delete self(f)->path;
  self(f)->path = nullptr;
  return rc;
}

int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
  if (readFaults.load()) return SQLITE_IOERR_READ;
  return io(f)->xRead(real(f), buf, amt, off);
}

// The lock is held from the check through the real write, so two connections cannot both claim the
// same remaining room. With a limit of 10000, a total of 9000 and this file at 4096 bytes, writing
// 1024 bytes at 3584 ends at 4608, grows the file by 512 and passes (9512). Writing 4096 bytes at
// 4096 would bring the total to 13096 and returns SQLITE_FULL before the disk is touched.
int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
  const std::string* path = self(f)->path;
  // Tested before the path, so nameless temporary files fail too, although the budget ignores
  // them.
  if (diskFull.load()) return SQLITE_FULL;
  if (!path) return io(f)->xWrite(real(f), buf, amt, off);
  Budget& b = budget();
  std::lock_guard lock(b.mutex);
  int64_t& size = b.files[*path].size;
  int64_t end = off + amt;
  if (b.limit >= 0 && end > size && b.total() + (end - size) > b.limit) return SQLITE_FULL;
  int rc = io(f)->xWrite(real(f), buf, amt, off);
  // An overwrite inside the file must not shrink the recorded size, hence the maximum; a failed
  // write leaves it unchanged.
  if (rc == SQLITE_OK) size = std::max(size, end);
  return rc;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  int rc = io(f)->xTruncate(real(f), size);
  if (rc == SQLITE_OK && self(f)->path) {
    std::lock_guard lock(budget().mutex);
    budget().files[*self(f)->path].size = size;
  }
  return rc;
}

int xSync(sqlite3_file* f, int flags) { return io(f)->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* out) { return io(f)->xFileSize(real(f), out); }
int xLock(sqlite3_file* f, int l) { return io(f)->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return io(f)->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return io(f)->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return io(f)->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return io(f)->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return io(f)->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return io(f)->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return io(f)->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { io(f)->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return io(f)->xShmUnmap(real(f), deleteFlag); }
// With memory mapping SQLite can get pages here without calling xRead, so the read fault has to be
// applied in both places.
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
  if (readFaults.load()) return SQLITE_IOERR_READ;
  return io(f)->xFetch(real(f), off, amt, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return io(f)->xUnfetch(real(f), off, p); }

// The initializer is positional and must follow the member order of sqlite3_io_methods. The
// leading 3 is the interface version: 2 brought the shared-memory methods that write-ahead logging
// uses, 3 brought xFetch and xUnfetch.
const sqlite3_io_methods kMethods = {3,          xClose,       xRead,     xWrite,      xTruncate,
                                     xSync,      xFileSize,    xLock,     xUnlock,     xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap,   xFetch,    xUnfetch};

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = self(f);
  // SQLite calls xClose after a failed open if this is set, so it stays null until the system's
  // file is usable. The failure paths below therefore close the system's file themselves.
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->path = nullptr;
  int rc = realVfs(vfs)->xOpen(realVfs(vfs), name, file->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (file->real->pMethods) file->real->pMethods->xClose(file->real);
    return rc;
  }
  if (file->real->pMethods->iVersion < 3) {  // the system layer has every method this one forwards
    file->real->pMethods->xClose(file->real);
    return SQLITE_CANTOPEN;
  }
  file->base.pMethods = &kMethods;
  if (name) {
    file->path = new std::string(name);
    sqlite3_int64 size = 0;
    // A file that already has content counts from the moment it is opened; one whose size cannot
    // be read starts at 0.
    if (file->real->pMethods->xFileSize(file->real, &size) != SQLITE_OK) size = 0;
    std::lock_guard lock(budget().mutex);
    Entry& e = budget().files[*file->path];
    e.size = size;
    ++e.handles;
  }
  return SQLITE_OK;
}

int xDelete(sqlite3_vfs* vfs, const char* path, int syncDir) {
  int rc = realVfs(vfs)->xDelete(realVfs(vfs), path, syncDir);
  // A file that was already missing is treated like one just deleted. The entry stays in the map
  // because its handle count is still needed by xClose.
  if (rc == SQLITE_OK || rc == SQLITE_IOERR_DELETE_NOENT) {
    std::lock_guard lock(budget().mutex);
    auto it = budget().files.find(path);
    if (it != budget().files.end()) it->second.size = 0;  // still held open: it takes no room
  }
  return rc;
}

// This and the forwarders below hand over the system's layer as the first argument, not this one,
// because its methods may rely on their own pAppData.
int xAccess(sqlite3_vfs* v, const char* p, int flags, int* out) { return realVfs(v)->xAccess(realVfs(v), p, flags, out); }
int xFullPathname(sqlite3_vfs* v, const char* p, int n, char* out) {
  return realVfs(v)->xFullPathname(realVfs(v), p, n, out);
}
void* xDlOpen(sqlite3_vfs* v, const char* p) { return realVfs(v)->xDlOpen(realVfs(v), p); }
void xDlError(sqlite3_vfs* v, int n, char* out) { realVfs(v)->xDlError(realVfs(v), n, out); }
void (*xDlSym(sqlite3_vfs* v, void* h, const char* s))(void) { return realVfs(v)->xDlSym(realVfs(v), h, s); }
void xDlClose(sqlite3_vfs* v, void* h) { realVfs(v)->xDlClose(realVfs(v), h); }
int xRandomness(sqlite3_vfs* v, int n, char* out) { return realVfs(v)->xRandomness(realVfs(v), n, out); }
int xSleep(sqlite3_vfs* v, int us) { return realVfs(v)->xSleep(realVfs(v), us); }
int xCurrentTime(sqlite3_vfs* v, double* out) { return realVfs(v)->xCurrentTime(realVfs(v), out); }
int xGetLastError(sqlite3_vfs* v, int n, char* out) { return realVfs(v)->xGetLastError(realVfs(v), n, out); }
int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
  return realVfs(v)->xCurrentTimeInt64(realVfs(v), out);
}

sqlite3_vfs* makeVfs() {
  // Static because SQLite keeps the pointer after registration instead of copying the structure.
  static sqlite3_vfs vfs{};
  sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
  // Version 2 is the first with xCurrentTimeInt64, which is forwarded.
  if (!system || system->iVersion < 2) return nullptr;
  vfs.iVersion = 2;
  // Room for both objects: SQLite allocates this many bytes per file, and xOpen puts the system's
  // part right after File.
  vfs.szOsFile = static_cast<int>(sizeof(File)) + system->szOsFile;
  vfs.mxPathname = system->mxPathname;
  vfs.zName = "truckgame";
  vfs.pAppData = system;
  vfs.xOpen = xOpen;
  vfs.xDelete = xDelete;
  vfs.xAccess = xAccess;
  vfs.xFullPathname = xFullPathname;
  vfs.xDlOpen = xDlOpen;
  vfs.xDlError = xDlError;
  vfs.xDlSym = xDlSym;
  vfs.xDlClose = xDlClose;
  vfs.xRandomness = xRandomness;
  vfs.xSleep = xSleep;
  vfs.xCurrentTime = xCurrentTime;
  vfs.xGetLastError = xGetLastError;
  vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
  // The 0 leaves the system's layer as the default, so only connections that ask for this one by
  // name go through it.
  return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? &vfs : nullptr;
}

}  // namespace

namespace storage {

// Registration is tried once, on the first call from whichever thread; a failure is remembered as
// well, and later calls keep returning nullptr.
const char* vfsName() {
  static sqlite3_vfs* vfs = makeVfs();
  return vfs ? vfs->zName : nullptr;  // nullptr: SQLite's default layer, without a budget
}

// A limit below the current use removes nothing and still allows overwrites; only growth is
// refused. Zero is a real limit, not a way to lift it.
void setDiskLimit(int64_t bytes) {
  vfsName();
  std::lock_guard lock(budget().mutex);
  budget().limit = bytes < 0 ? -1 : bytes;
}

int64_t diskLimit() {
  std::lock_guard lock(budget().mutex);
  return budget().limit;
}

// A file stops counting when its last handle closes, so this can drop while the file remains on
// disk.
int64_t diskUsed() {
  std::lock_guard lock(budget().mutex);
  return budget().total();
}

void setDiskFull(bool on) { diskFull.store(on); }
void setReadFaults(bool on) { readFaults.store(on); }

}  // namespace storage
