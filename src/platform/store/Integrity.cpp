// The write-ahead log's layout: a 32-byte header (magic, version, page size, checkpoint
// number, two salts, a checksum of the first 24 bytes), then frames of a 24-byte header
// (page number, database size when the frame ends a commit, the salts, a running checksum)
// and one page. A frame counts only when its salts are the header's and its running
// checksum holds; SQLite stops reading at the first frame that fails.
#include "platform/store/Integrity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

namespace storage {
namespace {

constexpr uint32_t kMagicLittle = 0x377f0682, kMagicBig = 0x377f0683;
constexpr uint32_t kLogVersion = 3007000;
constexpr size_t kLogHeader = 32, kFrameHeader = 24;

uint32_t big32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

struct Sum {
  uint32_t a = 0, b = 0;
  bool operator==(const Sum&) const = default;
};

// SQLite's running log checksum over n bytes (a multiple of 8), in the log's word order.
Sum addSum(Sum s, const unsigned char* p, size_t n, bool bigEndian) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint32_t x0 = big32(p + i), x1 = big32(p + i + 4);
    if (!bigEndian) x0 = __builtin_bswap32(x0), x1 = __builtin_bswap32(x1);
    s.a += x0 + s.b;
    s.b += x1 + s.a;
  }
  return s;
}

bool readWhole(const std::string& path, std::vector<unsigned char>& out, size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  unsigned char buf[65536];
  ssize_t n;
  while (out.size() < limit && (n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return true;
}

// The frame at `at` holds the log's salts and its checksum follows from `seed`.
bool frameHolds(const std::vector<unsigned char>& log, size_t at, size_t pageSize, Sum seed, bool bigEndian) {
  const unsigned char* f = log.data() + at;
  if (big32(f) == 0 || big32(f + 8) != big32(log.data() + 16) || big32(f + 12) != big32(log.data() + 20)) return false;
  Sum s = addSum(seed, f, 8, bigEndian);
  s = addSum(s, f + kFrameHeader, pageSize, bigEndian);
  return s == Sum{big32(f + 16), big32(f + 20)};
}

// Whether the frame at `at`, failing as it is, differs by one flipped bit from a frame that
// holds: damage, never what a killed write leaves (a frame header over an older page, or a
// short file). A flipped salt leaves the checksum holding and the salt one bit off.
bool oneBitFromHolding(std::vector<unsigned char>& log, size_t at, size_t pageSize, Sum seed, bool bigEndian) {
  unsigned char* f = log.data() + at;
  const uint32_t salts[2] = {big32(log.data() + 16), big32(log.data() + 20)};
  int saltsOff = 0, saltBitsOff = 0;
  for (int i = 0; i < 2; ++i) {
    uint32_t diff = big32(f + 8 + 4 * i) ^ salts[i];
    saltsOff += diff != 0;
    saltBitsOff += __builtin_popcount(diff);
  }
  if (saltsOff > 1 || saltBitsOff > 1) return false;  // another generation of the log
  if (saltBitsOff == 1) {
    Sum s = addSum(addSum(seed, f, 8, bigEndian), f + kFrameHeader, pageSize, bigEndian);
    return s == Sum{big32(f + 16), big32(f + 20)};
  }
  // The salts hold: try each bit of what the checksum covers, and of the checksum itself.
  const Sum stored{big32(f + 16), big32(f + 20)};
  const Sum actual = addSum(addSum(seed, f, 8, bigEndian), f + kFrameHeader, pageSize, bigEndian);
  for (int bit = 0; bit < 64; ++bit) {
    Sum flipped = stored;
    (bit < 32 ? flipped.a : flipped.b) ^= 1u << (bit % 32);
    if (flipped == actual) return true;
  }
  auto tryByte = [&](unsigned char* byte) {
    for (int bit = 0; bit < 8; ++bit) {
      *byte ^= static_cast<unsigned char>(1 << bit);
      bool holds = addSum(addSum(seed, f, 8, bigEndian), f + kFrameHeader, pageSize, bigEndian) == stored;
      *byte ^= static_cast<unsigned char>(1 << bit);
      if (holds) return true;
    }
    return false;
  };
  for (size_t i = 0; i < 8; ++i)
    if (tryByte(f + i)) return true;
  for (size_t i = 0; i < pageSize; ++i)
    if (tryByte(f + kFrameHeader + i)) return true;
  return false;
}

uint64_t fnv(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

}  // namespace

std::optional<std::string> openProblem(const std::string& path) {
  struct stat link {}, target {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return "cannot look at " + path + ": " + std::strerror(errno);
  }
  if (::stat(path.c_str(), &target) != 0)
    return path + " is a link to a file that cannot be reached (" + std::strerror(errno) + ")";
  if (!S_ISREG(target.st_mode)) return path + " is not a regular file";
  if (::access(path.c_str(), R_OK | W_OK) != 0) return "cannot read and write " + path + ": " + std::strerror(errno);
  return std::nullopt;
}

DiskHeader readDiskHeader(const std::string& dbPath) {
  DiskHeader h;
  int fd = ::open(dbPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return h;
  unsigned char b[100];
  if (::pread(fd, b, sizeof b, 0) == static_cast<ssize_t>(sizeof b)) {
    uint32_t size = (uint32_t{b[16]} << 8) | b[17];
    h.pageSize = size == 1 ? 65536 : size;
    h.applicationId = big32(b + 68);
  }
  ::close(fd);
  return h;
}

std::optional<std::string> logProblem(const std::string& dbPath) {
  const std::string path = dbPath + "-wal";
  std::vector<unsigned char> log;
  if (!readWhole(path, log, size_t{256} << 20) || log.size() < kLogHeader) return std::nullopt;
  const unsigned char* h = log.data();
  uint32_t magic = big32(h);
  if (magic != kMagicLittle && magic != kMagicBig) return "its log " + path + " has no log header";
  bool bigEndian = magic == kMagicBig;
  uint32_t pageSize = big32(h + 8);
  Sum headerSum = addSum({}, h, 24, bigEndian);
  if (big32(h + 4) != kLogVersion || !(headerSum == Sum{big32(h + 24), big32(h + 28)}))
    return "the header of its log " + path + " is damaged";
  DiskHeader db = readDiskHeader(dbPath);
  if (db.pageSize != 0 && pageSize != db.pageSize) return "its log " + path + " belongs to another database";
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return "the header of its log " + path + " is damaged";

  const size_t frame = kFrameHeader + pageSize;
  size_t frames = (log.size() - kLogHeader) / frame, i = 0;
  Sum seed = headerSum;
  for (; i < frames && frameHolds(log, kLogHeader + i * frame, pageSize, seed, bigEndian); ++i) {
    const unsigned char* f = log.data() + kLogHeader + i * frame;
    seed = {big32(f + 16), big32(f + 20)};
  }
  if (i < frames && oneBitFromHolding(log, kLogHeader + i * frame, pageSize, seed, bigEndian))
    return "its log " + path + " is damaged at frame " + std::to_string(i + 1) + " and would drop the writes from it on";
  // Past the first failing frame, what a killed or refused write leaves is never a commit.
  // A later commit that holds from its predecessor's checksum was written after the
  // failing frame, so the failing frame was damaged afterwards.
  for (size_t j = i + 1; j < frames; ++j) {
    const unsigned char* prev = log.data() + kLogHeader + (j - 1) * frame;
    const unsigned char* f = prev + frame;
    if (big32(f + 4) != 0 && frameHolds(log, kLogHeader + j * frame, pageSize, {big32(prev + 16), big32(prev + 20)},
                                        bigEndian))
      return "its log " + path + " is damaged at frame " + std::to_string(i + 1) + " and would drop the writes after it";
  }
  return std::nullopt;
}

int64_t rowSum(uint32_t databaseId, const std::string& key, int kind, int32_t bits) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a, 64 bits
  auto add = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (int i = 0; i < 4; ++i) add(static_cast<unsigned char>(databaseId >> (8 * i)));
  for (char c : key) add(static_cast<unsigned char>(c));
  add(0);
  add(static_cast<unsigned char>(kind));
  for (int i = 0; i < 4; ++i) add(static_cast<unsigned char>(static_cast<uint32_t>(bits) >> (8 * i)));
  return static_cast<int64_t>(h);
}

std::string markPath(const std::string& dbPath) { return dbPath + "-mark"; }

namespace {
std::string markText(const Mark& m) {
  char body[80];
  std::snprintf(body, sizeof body, "save mark 1 %08" PRIx32 " %020" PRId64, m.databaseId, m.commits);
  char line[112];
  std::snprintf(line, sizeof line, "%s %016" PRIx64 "\n", body, fnv(body));
  return line;
}
}  // namespace

std::optional<Mark> readMark(const std::string& dbPath, std::string& damaged) {
  damaged.clear();
  std::vector<unsigned char> bytes;
  if (!readWhole(markPath(dbPath), bytes, 256)) {
    if (errno != ENOENT) damaged = "cannot read " + markPath(dbPath) + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text(bytes.begin(), bytes.end());
  Mark m;
  uint32_t id = 0;
  int64_t commits = -1;
  if (std::sscanf(text.c_str(), "save mark 1 %8" SCNx32 " %" SCNd64, &id, &commits) == 2 && commits >= 0) {
    m = {id, commits};
    if (markText(m) == text) return m;
  }
  damaged = markPath(dbPath) + " is damaged";
  return std::nullopt;
}

std::string writeMark(const std::string& dbPath, const Mark& mark) {
  const std::string path = markPath(dbPath), text = markText(mark);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
  // One write of a line of fixed length: a killed process leaves the old line or the new one.
  ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
  int err = errno;
  bool ok = n == static_cast<ssize_t>(text.size()) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
  if (n >= 0 && !ok) err = errno ? errno : EIO;
  ::close(fd);
  return ok ? "" : "cannot write " + path + ": " + std::strerror(err);
}

}  // namespace storage
