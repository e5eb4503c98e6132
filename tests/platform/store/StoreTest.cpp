/*
 * Tests a key-value store through two faces: Store opens, closes and abandons a data directory,
 * while PlayerPrefs reads and writes values in whatever store is open. A fixture gives each of its
 * tests a fresh temporary directory, and tests reopen the store to learn what reached the disk.
 * Forked children stand in for a killed game and for a second running one. Damaged files are
 * planted at the database path before an open, and the log, the renamed file and the fresh store
 * are then compared with what was planted. The last test needs no store and only varies
 * environment variables.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <set>

#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so bytes compare exactly. A file that can't be opened yields an empty string, so
// callers that depend on its content must check for that.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the caller's next step. The parent directory must already exist,
// and a failed write is not reported.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Owns the temporary root and the store's directory beneath it. The store itself is process-wide,
// so a test must close or abandon it before opening another.
class StoreTest : public ProcessFixture {
 public:
  // A real store of `keys` integers, closed cleanly so it all sits in the database file.
  void makeRealStore(int keys) {
    open();
    for (int i = 0; i < keys; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
    Store::close();
  }

 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    // Must be a writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/storetest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ + "/data";  // not there yet: open must create it
  }
  void TearDown() override {
    // Lets go of a store the test may have left open before its files are deleted under it.
    Store::abandon();
    fs::remove_all(root_);
    ProcessFixture::TearDown();
  }

  // A failed ASSERT here returns only from this helper; the calling test is marked failed but runs
  // on.
  void open() { ASSERT_EQ(Store::open(dir_), ""); }
  void reopen() {
    Store::close();
    open();
  }
  std::string dbPath() const { return dir_ + "/store.db"; }

  // Returns the texts of one level in log order. The log gathers entries from set-up steps too, so
  // tests that expect an exact count clear it just before the open they examine.
  std::vector<std::string> logged(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogEntry& e : Log::get().entries())
      if (e.level == level) out.push_back(e.text);
    return out;
  }


  // Files named store.db.corrupt-YYYYMMDD-HHMMSS, maybe with a -N counter (not their companions).
  std::vector<std::string> asideFiles() const {
    const std::string prefix = "store.db.corrupt-";
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string rest = e.path().filename().string();
      if (rest.rfind(prefix, 0) != 0) continue;
      rest = rest.substr(prefix.size());
      // The length test comes first so that the iterators never pass the end of a short name.
      auto digits = [&](size_t from, size_t n) {
        return rest.size() >= from + n && std::all_of(rest.begin() + from, rest.begin() + from + n, ::isdigit);
      };
      // A bare stamp such as 20240102-030405 is 15 characters long. With "-2" added it has 17: the
      // dash sits at index 15 and the counter starts at 16. A trailing dash without digits has
      // length 16 and is turned down.
      bool counter = rest.size() > 16 && rest[15] == '-' && digits(16, rest.size() - 16);
      if (digits(0, 8) && rest[8] == '-' && digits(9, 6) && (rest.size() == 15 || counter))
        out.push_back(e.path().string());
    }
    return out;
  }

  std::string root_, dir_;
};

// A child process that holds the store of `dir`; it reports 1 once open and quits when its
// command pipe closes.
struct StoreHolder {
  pid_t pid = -1;
  int command = -1;

  bool start(const std::string& dir) {
    // One pipe for each direction: the child reports on `ready`, and the parent ends the child by
    // closing its end of `cmd`.
    int ready[2], cmd[2];
    if (pipe(ready) != 0 || pipe(cmd) != 0) return false;
    pid = fork();
    if (pid == 0) {
      ::close(ready[0]);
      ::close(cmd[1]);
      char ok = Store::open(dir).empty() ? 1 : 0;
      if (ok) PlayerPrefs::SetInt("owner", 1);
      (void)!write(ready[1], &ok, 1);
      char c;
      // Nothing is ever sent; read returns 0 once no write end remains. That is why the child
      // closed its own copy of cmd[1] first: with it open, this loop would never finish.
      while (read(cmd[0], &c, 1) > 0) {
      }
      Store::close();
      // Skips the exit handlers and static destructors inherited from the test process.
      _exit(0);
    }
    ::close(ready[1]);
    ::close(cmd[0]);
    command = cmd[1];
    char ok = 0;
    // The parent has already dropped its copy of the write end, so a child that dies before
    // reporting gives a read of 0, and so false, instead of a hang.
    bool started = read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
    return started;
  }
  // Closing the pipe must come before the wait, because the child runs until it sees end of file.
  // Returns the raw wait status for WIFEXITED and its relatives.
  int finish() {
    ::close(command);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

// One sequence of writes and what each kind of read must then give. A read of the other type
// returns the caller's default, with no conversion: after SetFloat 0.25, GetInt gives 0 without a
// default and 7 with a default of 7.
struct ValueCase {
  const char* name;
  std::function<void()> write;
  const char* key;
  int asInt, asIntDefault7;
  float asFloatDefaultHalf;
  bool present;
};

TEST_F(StoreTest, TypesDefaultsAndPresenceSurviveCloseAndKill) {
  const float big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
  const std::vector<ValueCase> cases = {
      {"absent", [] {}, "score", 0, 7, 0.5f, false},
      {"int", [] { PlayerPrefs::SetInt("score", 500); }, "score", 500, 500, 0.5f, true},
      {"int zero is present", [] { PlayerPrefs::SetInt("FirstLevelCompleted", 0); }, "FirstLevelCompleted", 0, 0, 0.5f,
       true},
      {"int min", [] { PlayerPrefs::SetInt("m", std::numeric_limits<int>::min()); }, "m",
       std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 0.5f, true},
      {"int max", [] { PlayerPrefs::SetInt("m", std::numeric_limits<int>::max()); }, "m",
       std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0.5f, true},
      {"float read as int", [] { PlayerPrefs::SetFloat("VolumeLevel", 0.25f); }, "VolumeLevel", 0, 7, 0.25f, true},
      {"int read as float", [] { PlayerPrefs::SetInt("VolumeLevel", 1); }, "VolumeLevel", 1, 1, 0.5f, true},
      {"float max", [&] { PlayerPrefs::SetFloat("f", big); }, "f", 0, 7, big, true},
      {"float denormal", [&] { PlayerPrefs::SetFloat("f", tiny); }, "f", 0, 7, tiny, true},
      {"float then int", [] { PlayerPrefs::SetFloat("k", 2.5f); PlayerPrefs::SetInt("k", 3); }, "k", 3, 3, 0.5f, true},
      {"int then float", [] { PlayerPrefs::SetInt("k", 3); PlayerPrefs::SetFloat("k", 2.5f); }, "k", 0, 7, 2.5f, true},
      {"overwritten", [] { PlayerPrefs::SetInt("score", 1); PlayerPrefs::SetInt("score", 2); }, "score", 2, 2, 0.5f,
       true},
      {"keys are case-sensitive", [] { PlayerPrefs::SetInt("Score", 9); }, "score", 0, 7, 0.5f, false},
  };
  for (const char* ending : {"close", "abandon"}) {
    for (const ValueCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", then " + ending);
      // Cases share key names such as "score" and "k", so a leftover store would change the next
      // result.
      fs::remove_all(dir_);
      open();
      c.write();
      // Run before and after the reopen, so the live values and the stored ones must both match
      // the same expectations.
      auto check = [&] {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.asIntDefault7);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 0.5f), c.asFloatDefaultHalf);
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.present);
      };
      check();
      if (std::string(ending) == "close") Store::close();
      else Store::abandon();
      open();
      check();
      Store::close();
    }
  }
  EXPECT_TRUE(logged(LogLevel::Error).empty());
}

// Plain equality can't prove two of these: NaN differs from itself, and -0.0f equals 0.0f, hence
// isnan and signbit. The default of 0.5f makes a missing key fail as well.
TEST_F(StoreTest, FloatBitsRoundTripExactly) {
  open();
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("negzero", -0.0f);
  PlayerPrefs::SetFloat("third", 1.0f / 3.0f);
  reopen();
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 0.5f)));
  EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("negzero", 0.5f)));
  EXPECT_EQ(PlayerPrefs::GetFloat("third", 0.5f), 1.0f / 3.0f);
}

TEST_F(StoreTest, ChildKilledWithoutFlushLeavesEveryWriteReadable) {
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(acks[0]);
    if (!Store::open(dir_).empty()) _exit(1);
    for (int i = 0;; ++i) {  // writes until killed; each ack follows a returned write
      PlayerPrefs::SetInt("k" + std::to_string(i), i);
      PlayerPrefs::SetFloat("f" + std::to_string(i), i + 0.5f);
      // Number i is sent only after both writes for i have returned, so an ack covers the integer
      // and the float.
      if (write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  ::close(acks[1]);
  // Acks arrive in order from 0, so the loop stops at exactly 300 while the child is still
  // writing, and the kill lands in the middle of its work. A smaller value means the pipe ended
  // early.
  int last = -1, i;
  while (last < 300 && read(acks[0], &i, sizeof i) == sizeof i) last = i;
  ASSERT_EQ(last, 300) << "the writer died early";
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  while (read(acks[0], &i, sizeof i) == sizeof i) last = i;
  ::close(acks[0]);

  // Acks left in the pipe outlive the child and were drained after its death, so `last` is the
  // final write it reported. Everything up to there must be readable, though the child never
  // closed the store.
  open();
  for (int k = 0; k <= last; ++k) {
    ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(k), -1), k) << "lost write " << k << " of " << last;
    ASSERT_EQ(PlayerPrefs::GetFloat("f" + std::to_string(k), -1.0f), k + 0.5f) << "lost write " << k;
  }
  EXPECT_TRUE(logged(LogLevel::Error).empty());
}

// `make` plants the file at `path`. It receives the fixture so that a case can build a genuine
// store first and then damage it.
struct BadFileCase {
  const char* name;
  std::function<void(StoreTest&, const std::string& path)> make;
};

std::string fixture(const char* name) {
  return readFile(std::string(TRUCK_SOURCE_DIR) + "/tests/platform/store/data/" + name);
}

TEST_F(StoreTest, BadDatabaseIsSetAsideReportedAndReplacedByAnEmptyStore) {
  // The fixtures were made with the sqlite3 shell at page size 512:
  //   foreign_table  CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT) + one row
  //   wrong_columns  CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT) WITHOUT ROWID
  //   extra_table    our prefs table plus CREATE TABLE notes(t TEXT)
  //   bad_kind       our prefs table with a row of kind 7
  //   text_value     our prefs table with a text value
  const std::vector<BadFileCase> cases = {
      {"random bytes", [](StoreTest&, const std::string& p) {
         // The fixed seed gives the same bytes on every run.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& b : bytes) b = static_cast<char>(rng());
         writeFile(p, bytes);
       }},
      {"text file", [](StoreTest&, const std::string& p) { writeFile(p, "score=500\n"); }},
      {"header only", [](StoreTest& t, const std::string& p) {
         t.makeRealStore(10);
         // Shorter than the 100-byte header that begins an SQLite file.
         fs::resize_file(p, 60);
       }},
      {"truncated", [](StoreTest& t, const std::string& p) {
         t.makeRealStore(2000);
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"damaged page", [](StoreTest& t, const std::string& p) {
         t.makeRealStore(2000);
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         // Byte 20580, which with 4096-byte pages lies inside the sixth page. The 1000 bytes end
         // before the next page, so the header and first page stay intact. Opening for both input
         // and output keeps the rest of the file.
         f.seekp(5 * 4096 + 100);
         f << std::string(1000, 'x');
       }},
      {"another program's tables", [](StoreTest&, const std::string& p) { writeFile(p, fixture("foreign_table.db")); }},
      {"our table, wrong columns", [](StoreTest&, const std::string& p) { writeFile(p, fixture("wrong_columns.db")); }},
      {"our table and another", [](StoreTest&, const std::string& p) { writeFile(p, fixture("extra_table.db")); }},
      {"row of unknown kind", [](StoreTest&, const std::string& p) { writeFile(p, fixture("bad_kind.db")); }},
      {"row with a text value", [](StoreTest&, const std::string& p) { writeFile(p, fixture("text_value.db")); }},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(*this, dbPath());
    // Taken before the open, as the reference for the file set aside. The check for emptiness also
    // catches a fixture that could not be read.
    const std::string original = readFile(dbPath());
    ASSERT_FALSE(original.empty());
    Log::get().clear();

    ASSERT_EQ(Store::open(dir_), "");
    std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), original) << "the bad file must be kept as it was";
    std::vector<std::string> errors = logged(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The space after the path matters: without it, the name of the file set aside, which starts
    // with the same path, would satisfy the search.
    EXPECT_NE(errors[0].find(dbPath() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside[0]), std::string::npos) << errors[0];

    EXPECT_FALSE(PlayerPrefs::HasKey("score"));
    // Stores built by makeRealStore held key1, so this shows that nothing is carried over from the
    // damaged file.
    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
    PlayerPrefs::SetInt("score", 40);
    reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 40);
    EXPECT_EQ(logged(LogLevel::Error).size(), 1u) << "the fresh store is fine";
    Store::close();
  }
}

// Both passes normally fall within one second, so the time stamp alone can't tell the files apart.
// Contents are compared as a set because directory order is unspecified.
TEST_F(StoreTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
  fs::create_directories(dir_);
  for (const char* bytes : {"first bad file", "second bad file"}) {
    writeFile(dbPath(), bytes);
    open();
    Store::close();
  }
  std::vector<std::string> aside = asideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::set<std::string> contents{readFile(aside[0]), readFile(aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"first bad file", "second bad file"}));
}

// A store cut down to nothing is damaged progress, never a new install: a new store takes
// its name only once it is whole.
TEST_F(StoreTest, AFileOfZeroOrOneByteIsSetAsideNotTakenAsNew) {
  // The last case needs the count constructor; a "\0" literal would convert to an empty string.
  for (const std::string& bytes : {std::string(), std::string(1, 'S'), std::string(1, '\0')}) {
    SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
    fs::remove_all(dir_);
    makeRealStore(10);
    writeFile(dbPath(), bytes);
    Log::get().clear();
    open();
    std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), bytes);
    std::vector<std::string> errors = logged(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("too short for a save database"), std::string::npos) << errors[0];
    EXPECT_NE(Store::playerNotice().find("Saved progress was damaged"), std::string::npos);
    PlayerPrefs::SetInt("score", 5);
    reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 5);
    EXPECT_EQ(logged(LogLevel::Error).size(), 1u) << "the fresh store is fine";
    Store::close();
  }
}

// The child must hold the store before this process tries, which start() ensures by waiting for
// its report. The key "owner" proves later that the holder's data survived the refused open.
TEST_F(StoreTest, SecondProcessOnOneDirectoryIsRefusedAndWritesNothing) {
  StoreHolder holder;
  ASSERT_TRUE(holder.start(dir_));
  std::string err = Store::open(dir_);
  EXPECT_NE(err.find("in use by another game process"), std::string::npos) << err;
  EXPECT_NE(err.find(dir_), std::string::npos) << err;
  EXPECT_FALSE(Store::isOpen());
  PlayerPrefs::SetInt("intruder", 1);  // memory only
  int status = holder.finish();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  open();  // the lock went with the holder
  EXPECT_EQ(PlayerPrefs::GetInt("owner"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("intruder"));
  // The refusal must leave the store that is already open untouched, as the next check confirms.
  EXPECT_NE(Store::open(dir_), "") << "a second open in one process is refused too";
  EXPECT_TRUE(Store::isOpen());
}

TEST_F(StoreTest, DirectoryThatCannotBeCreatedOrWrittenIsAClearError) {
  writeFile(root_ + "/plainfile", "x");
  // A path running through a regular file can't be created, whatever the user's rights, so this
  // part works for root too.
  std::string bad = root_ + "/plainfile/data";
  std::string err = Store::open(bad);
  EXPECT_NE(err.find("cannot create the data directory " + bad), std::string::npos) << err;
  EXPECT_FALSE(Store::isOpen());
  if (geteuid() != 0) {  // root writes everywhere
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    err = Store::open(dir_);
    EXPECT_NE(err.find("cannot write in the data directory " + dir_), std::string::npos) << err;
    fs::permissions(dir_, fs::perms::owner_all);
  }
}

TEST_F(StoreTest, KeysWithQuotesAndSqlRoundTrip) {
  // Hostile or odd keys must be kept as plain data. The last has 10 characters including the NUL,
  // and the later check for "nul" shows it isn't cut there. "score" must outlive the key that
  // spells DROP TABLE.
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "'); DROP TABLE prefs; --",
      "x' OR '1'='1",
      "%_*?",
      "line\nbreak",
      "ключ",
      "",
      std::string("nul\0inside", 10),
  };
  open();
  PlayerPrefs::SetInt("score", 77);
  // Values start at 1 so that no expected value equals the 0 returned for a missing key.
  for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetInt(keys[i], static_cast<int>(i) + 1);
  reopen();
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt(keys[i]), static_cast<int>(i) + 1) << i;
  EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 77);
}

// No open takes place here. Two writes, a save and several reads must together log a single
// warning, not one for each call.
TEST_F(StoreTest, WithoutAStoreValuesLiveInMemoryWithOneWarning) {
  PlayerPrefs::SetInt("score", 3);
  PlayerPrefs::SetFloat("VolumeLevel", 0.75f);
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("VolumeLevel", 0.5f), 0.75f);
  EXPECT_TRUE(PlayerPrefs::HasKey("score"));
  EXPECT_EQ(logged(LogLevel::Warning).size(), 1u);
  Store::close();  // nothing open: a no-op
  EXPECT_FALSE(Store::isOpen());
}

TEST(StoreDataDir, FollowsXdgDataHomeElseHome) {
  // Copies the value, since the pointer from getenv may not outlast a later setenv. An unset
  // variable stays distinct from an empty one.
  auto saved = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  struct Case {
    const char* xdg;
    std::string expected;
  };
  setenv("HOME", "/home/player", 1);
  // Only an absolute XDG_DATA_HOME counts: unset, empty and relative values all fall back to the
  // path under HOME.
  for (const Case& c : {Case{"/data/xdg", "/data/xdg/truckgame"}, Case{nullptr, "/home/player/.local/share/truckgame"},
                        Case{"", "/home/player/.local/share/truckgame"},
                        Case{"relative/dir", "/home/player/.local/share/truckgame"}}) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Store::defaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  // Puts back the environment that other tests in this process share, removing a variable that was
  // unset before. The loop uses EXPECT, so a mismatch doesn't skip this step.
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  };
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
