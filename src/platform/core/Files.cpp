/*
 * Reads and replaces whole files, keeps folders private to their owner, and checks that a relative
 * path stays under its root. Results travel as text: an empty string means success and anything
 * else is a message, while a descriptor comes back as -1 with the message in an out parameter.
 * Reading goes through the checked open, so only regular files reach the read loop; writing builds
 * a temporary file beside the target and renames it into place. No state is kept between calls,
 * but error texts take their reason from errno, so they must be built before another call can
 * change it.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace files {

namespace {

// Whole megabytes are rounded down: 1572864 bytes reads "1 MB", 1048575 stays "1048575 bytes".
std::string sizeText(size_t bytes) {
  return bytes >= (size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

std::string systemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// "" when path is missing or a regular file (links followed), else why it cannot be used.
std::string notRegular(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  return "is not a regular file";
}

bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A zero-length write sets no errno, so one is supplied for the caller's message.
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

// Exactly maxBytes is accepted. Messages leave out the path, unlike those of writeWhole.
std::string readRegular(const std::string& path, size_t maxBytes, std::string& out) {
  out.clear();
  std::string err;
  int fd = openRegular(path, O_RDONLY, err);
  if (fd < 0) return err;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return "is larger than " + sizeText(maxBytes);
  }
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = systemError("cannot be read");
    if (n <= 0) break;
    if (out.size() + static_cast<size_t>(n) > maxBytes) {  // a file that grows as it is read
      err = "is larger than " + sizeText(maxBytes);
      break;
    }
    out.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  // A failure midway never hands back partial content.
  if (!err.empty()) out.clear();
  return err;
}

// On success the caller owns the descriptor and must close it; err is then left untouched.
int openRegular(const std::string& path, int flags, std::string& err) {
  // Looked at before opening (a FIFO opened for writing with no reader fails, it does not
  // say what it is) and again after (what was opened is what counts).
  if (std::string why = notRegular(path); !why.empty()) {
    err = why;
    return -1;
  }
  // O_NONBLOCK keeps the open from hanging on a FIFO that appeared after the first look; it is
  // cleared again before returning. The mode matters only when flags include O_CREAT.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    err = systemError((flags & O_ACCMODE) == O_RDONLY ? "cannot be read" : "cannot be opened for writing");
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    err = "is not a regular file";
    return -1;
  }
  // Opening for writing also strips group and other access from an existing file: 0644 becomes
  // 0600. Read-only opens change nothing.
  if ((flags & O_ACCMODE) != O_RDONLY && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string writeWhole(const std::string& path, const std::string& bytes) {
  if (std::string why = notRegular(path); !why.empty()) return "'" + path + "' " + why;
  // mkstemp fills in the X's in place, so it needs a writable, terminated buffer. Keeping the
  // target's folder keeps the rename on one file system, where it replaces the old file in one
  // step.
  std::vector<char> tmp(path.begin(), path.end());
  for (char c : std::string(".new-XXXXXX")) tmp.push_back(c);
  tmp.push_back('\0');
  int fd = ::mkstemp(tmp.data());  // 0600, a name nobody else has
  if (fd < 0) return systemError(("cannot write in the folder of '" + path + "'").c_str());
  std::string err;
  if (!writeAll(fd, bytes.data(), bytes.size())) err = systemError(("cannot write '" + path + "'").c_str());
  // Data is flushed before the rename, so the new name does not come to stand for unwritten
  // content. EINVAL means the file cannot be synced at all and is tolerated.
  if (err.empty() && ::fsync(fd) != 0 && errno != EINVAL) err = systemError(("cannot write '" + path + "'").c_str());
  if (::close(fd) != 0 && err.empty()) err = systemError(("cannot write '" + path + "'").c_str());
  if (err.empty() && std::rename(tmp.data(), path.c_str()) != 0)
    err = systemError(("cannot replace '" + path + "'").c_str());
  if (!err.empty()) ::unlink(tmp.data());
  return err;
}

std::string privateDir(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec && !fs::is_directory(dir)) return "cannot create the folder " + dir + ": " + ec.message();
  // Bits are only removed, never added.
  auto tighten = [](const fs::path& p, fs::perms keep) {
    std::error_code e;
    fs::file_status s = fs::symlink_status(p, e);
    if (!e && (s.permissions() & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none)
      fs::permissions(p, s.permissions() & keep, e);  // not ours to change: left as it is
  };
  tighten(dir, fs::perms::owner_all);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    fs::file_status s = it->symlink_status(ec);
    if (ec) break;
    // Links match neither case and are skipped; subfolders are tightened but not entered.
    if (fs::is_regular_file(s)) tighten(it->path(), fs::perms::owner_read | fs::perms::owner_write);
    else if (fs::is_directory(s)) tighten(it->path(), fs::perms::owner_all);
  }
  return "";
}

std::string confined(const std::string& root, const std::string& relative, std::string& full) {
  if (relative.empty()) return "no file is named";
  if (relative[0] == '/') return "'" + relative + "' is an absolute path";
  // Whole parts are compared, so "a..b" passes while "a/../b" is refused.
  for (const auto& part : fs::path(relative))
    if (part == "..") return "'" + relative + "' steps up out of its folder with '..'";
  full = root + "/" + relative;
  std::error_code ec;
  fs::path real = fs::canonical(full, ec);
  if (ec) return "";  // missing: the reader says so
  fs::path top = fs::canonical(root, ec);
  if (ec) return "'" + relative + "' is in a folder that cannot be reached";
  // Comparing by path part keeps "/data/ab" from counting as inside "/data/a"; the root must be
  // used up entirely for the file to lie under it.
  auto [r, t] = std::mismatch(real.begin(), real.end(), top.begin(), top.end());
  if (t != top.end()) return "'" + relative + "' leads out of its folder through a link";
  return "";
}

}  // namespace files
