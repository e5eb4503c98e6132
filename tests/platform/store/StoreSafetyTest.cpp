// The store against a full disk, a failing read, a kill inside a batch, and files that were
// damaged or swapped while the game was away: nothing is lost silently, nothing that is not
// damaged is set aside, and a damaged file never loads as different values.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "platform/core/Debug.h"
#include "platform/store/DiskVfs.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreState.h"
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, not as an error, so the tests that index
// into a log assert its size first.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the next call can open it.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class StoreSafetyTest : public ProcessFixture {
 public:
  void SetUp() override {
    ProcessFixture::SetUp();
    char tmpl[] = "/tmp/storesafety-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "data";
  }
  void TearDown() override {
    storage::setDiskLimit(-1);
    storage::setDiskFull(false);
    storage::setReadFaults(false);
    Store::abandon();
    Log::get().setEcho(true);
    fs::remove_all(root_);
    ProcessFixture::TearDown();
  }
  void open() { ASSERT_EQ(Store::open(dir_.string()), ""); }
  fs::path db() const { return dir_ / "store.db"; }
  int logged(const std::string& part) const {
    int n = 0;
    for (const LogEntry& e : Log::get().entries()) n += e.text.find(part) != std::string::npos;
    return n;
  }
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal") ||
                       name.ends_with("-mark");
      if (name.find(".corrupt-") != std::string::npos && !companion) out.push_back(e.path());
    }
    return out;
  }
  // A store of `keys` values, left as a killed game leaves it: the last writes only in its log.
  std::map<std::string, int> killedStore(int keys) {
    std::map<std::string, int> values;
    open();
    for (int i = 0; i < keys; ++i) {
      PlayerPrefs::SetInt("key" + std::to_string(i % 40), i);
      values["key" + std::to_string(i % 40)] = i;
    }
    Store::abandon();
    return values;
  }
  fs::path root_, dir_;
};

TEST_F(StoreSafetyTest, AWriteRefusedByAFullDiskIsKeptToldOnceAndSavedOnceThereIsRoom) {
  open();
  PlayerPrefs::SetInt("score", 100);
  storage::setDiskFull(true);
  PlayerPrefs::SetInt("score", 40);
  PlayerPrefs::SetInt("Truck2BUSS_IS_UNLOCK", 1);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 40) << "reads see the kept value";
  EXPECT_EQ(Store::pendingWrites(), 3u);
  EXPECT_EQ(Store::playerNotice(), "Progress could not be saved: the disk is full");
  EXPECT_EQ(logged("Progress could not be saved: the disk is full"), 1) << "one line, not one per write";

  storage::setDiskFull(false);
  PlayerPrefs::Save();  // a flush takes what was kept
  EXPECT_EQ(Store::pendingWrites(), 0u);
  auto later = storage::Clock::now() + storage::kCalmTime;
  storage::state().now = [later] { return later; };
  EXPECT_EQ(Store::playerNotice(), "") << "gone once saving has gone on for a while";
  storage::state().now = storage::Clock::now;
  EXPECT_EQ(logged("progress is saved again"), 1);
  Store::abandon();  // killed right after
  open();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 40);
  EXPECT_EQ(PlayerPrefs::GetInt("Truck2BUSS_IS_UNLOCK"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
}

TEST_F(StoreSafetyTest, TheNextWriteTakesTheKeptOnesAlong) {
  open();
  storage::setDiskFull(true);
  PlayerPrefs::SetInt("a", 1);
  storage::setDiskFull(false);
  // No Save here: the write of b alone has to bring a into the database, and the abandon below
  // rules out that closing did it.
  PlayerPrefs::SetInt("b", 2);
  EXPECT_EQ(Store::pendingWrites(), 0u);
  Store::abandon();
  open();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(StoreSafetyTest, AFewKilobytesOfDiskHoldEveryWrite) {
  for (int kb : {16, 24, 48, 100, 200}) {
    SCOPED_TRACE(std::to_string(kb) + " KB");
    // A store the game has used before (every key there), on a small disk.
    fs::remove_all(dir_);
    open();
    for (int i = 0; i < 70; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), 0);
    Store::close();
    Log::get().clear();
    open();
    storage::setDiskLimit(kb * 1024);
    std::map<std::string, int> expected;
    const int writes = 15011;
    int refused = 0;
    for (int i = 0; i < writes; ++i) {
      std::string key = "k" + std::to_string(i % 70);
      PlayerPrefs::SetInt(key, i);
      expected[key] = i;
      refused += Store::pendingWrites() > 0;
      if (i % 500 == 0) PlayerPrefs::Save();
    }
    Store::close();
    EXPECT_LE(storage::diskUsed(), kb * 1024);
    storage::setDiskLimit(-1);
    const int told = logged("Progress could not be saved");
    std::printf("%d KB disk: %d writes in a row, %d committed at once, the rest kept for the next commit; "
                "all %zu keys stored; the player told %d times\n", kb, writes, writes - refused, expected.size(), told);
    EXPECT_LE(told, 1) << "the notice flaps";
    open();
    for (auto& [key, value] : expected) ASSERT_EQ(PlayerPrefs::GetInt(key, -1), value) << key;
    EXPECT_EQ(logged("are lost"), 0);
    EXPECT_EQ(logged("not a usable save database"), 0);
    Store::close();
  }
}

TEST_F(StoreSafetyTest, ABatchReachesTheDatabaseWholeOrNotAtAll) {
  open();
  PlayerPrefs::SetInt("score", 3000);
  {
    // The batch lasts as long as this object, so the braces around it decide when the writes are
    // committed.
    PlayerPrefs::Batch purchase;
    PlayerPrefs::SetInt("score", 500);
    {
      PlayerPrefs::Batch inner;  // nested batches commit with the outermost
      PlayerPrefs::SetInt("Truck3BUSS_IS_UNLOCK", 1);
    }
    // Inside the batch, reads already see its own writes, although the database still holds 3000.
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 500);
    EXPECT_EQ(Store::pendingWrites(), 2u) << "nothing reaches the database before the batch ends";
  }
  EXPECT_EQ(Store::pendingWrites(), 0u);
  {
    PlayerPrefs::Batch next;
    PlayerPrefs::SetInt("score", 0);
    PlayerPrefs::SetInt("Truck4BUSS_IS_UNLOCK", 1);
    // The batch object outlives the store here: its end runs with no store open and must not bring
    // the two writes back.
    Store::abandon();  // killed inside the batch
  }
  open();
  // 500 is what the first batch committed. A 0 here, or the Truck4 key below, would mean that part
  // of the killed batch got through.
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 500);
  EXPECT_EQ(PlayerPrefs::GetInt("Truck3BUSS_IS_UNLOCK"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Truck4BUSS_IS_UNLOCK"));
}

TEST_F(StoreSafetyTest, FilesThatCannotBeOpenedStopTheStoreAndStayWhereTheyAre) {
  struct Case {
    const char* name;
    std::function<void(StoreSafetyTest&)> make;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"dangling link", [](StoreSafetyTest& t) { fs::create_symlink(t.root_ / "elsewhere.db", t.db()); },
       "is a link to a file that cannot be reached"},
      {"a directory", [](StoreSafetyTest& t) { fs::create_directory(t.db()); }, "is not a regular file"},
      {"read error", [](StoreSafetyTest&) { storage::setReadFaults(true); }, "disk I/O error"},
      {"unreadable log", [](StoreSafetyTest& t) { fs::create_symlink(t.root_ / "gone", t.dir_ / "store.db-wal"); },
       "store.db-wal is a link to a file that cannot be reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a good store holding 1234, closed cleanly so that the database file
    // alone carries the value.
    fs::remove_all(dir_);
    open();
    PlayerPrefs::SetInt("score", 1234);
    Store::close();
    std::string before = fs::is_regular_file(db()) ? readFile(db()) : "";
    // The link and the directory need the name store.db to be free. The read error needs the real
    // file left in place.
    if (std::string(c.name) != "read error") fs::remove(db());
    // The database goes back with its old bytes, so the log is the only thing wrong in this case.
    if (std::string(c.name) == "unreadable log") writeFile(db(), before);
    c.make(*this);
    std::string err = Store::open(dir_.string());
    // Lifted at once, because the reopen further down has to be able to read the file.
    storage::setReadFaults(false);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find("store.db"), std::string::npos) << err;
    EXPECT_FALSE(Store::isOpen());
    EXPECT_TRUE(asideFiles().empty()) << "an open error sets nothing aside";
    // Only these two cases still have a real database under its name; in the other two a link or a
    // directory took its place.
    if (std::string(c.name) == "read error" || std::string(c.name) == "unreadable log") {
      EXPECT_EQ(readFile(db()), before);
      // Removes the link itself, not its target. In the read error case there may be no such file,
      // and then remove does nothing.
      fs::remove(dir_ / "store.db-wal");
      open();
      EXPECT_EQ(PlayerPrefs::GetInt("score"), 1234) << "the file left in place still holds the progress";
      Store::close();
    }
  }
}

TEST_F(StoreSafetyTest, ALogFromAnotherStoreIsSetAsideWithItsBytes) {
  fs::path other = root_ / "other";
  ASSERT_EQ(Store::open(other.string()), "");
  for (int i = 0; i < 30; ++i) PlayerPrefs::SetInt("score", 9000 + i);
  Store::abandon();  // its last writes stay in its log
  open();
  PlayerPrefs::SetInt("score", 5);
  Store::close();
  std::string log = readFile(other / "store.db-wal");
  ASSERT_GT(log.size(), 32u);
  writeFile(dir_ / "store.db-wal", log);
  std::string dbBytes = readFile(db());

  open();
  EXPECT_FALSE(PlayerPrefs::HasKey("score")) << "never the other store's values";
  // Its rows' checksums are keyed by the other store's identity (and a log that holds the
  // database header brings the other identity itself).
  EXPECT_EQ(logged("not a usable save database"), 1);
  EXPECT_NE(Store::playerNotice().find("Saved progress was damaged"), std::string::npos);
  auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), dbBytes);
  EXPECT_EQ(readFile(aside[0].string() + "-wal"), log);
}

TEST_F(StoreSafetyTest, ADamagedLogIsCaughtAndATornOneIsNot) {
  auto values = killedStore(200);
  const fs::path wal = dir_ / "store.db-wal";
  const std::string log = readFile(wal);
  ASSERT_GT(log.size(), 32u);
  const size_t page = (static_cast<unsigned char>(log[10]) << 8) | static_cast<unsigned char>(log[11]);
  const size_t frame = 24 + page;
  ASSERT_GT(log.size(), 32 + 10 * frame);

  // A kill in the middle of the last frame: the writes before it are all there.
  writeFile(wal, log.substr(0, log.size() - 1000));
  open();
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_EQ(logged("not a usable save database"), 0);
  Store::abandon();

  struct Flip {
    const char* name;
    size_t at;
  };
  for (const Flip& f : {Flip{"the log header", 9}, Flip{"an early frame's page", 32 + 2 * frame + 24 + 100},
                        Flip{"an early frame's salt", 32 + 3 * frame + 9}}) {
    SCOPED_TRACE(f.name);
    fs::remove_all(dir_);
    killedStore(200);
    std::string damaged = readFile(wal);
    damaged[f.at] = static_cast<char>(damaged[f.at] ^ 0x10);
    writeFile(wal, damaged);
    Log::get().clear();
    open();
    EXPECT_EQ(logged("not a usable save database"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("key0")) << "a damaged log is never applied in part";
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(readFile(asideFiles()[0].string() + "-wal"), damaged);
    Store::abandon();
  }
}

// What opening a damaged store came to: refused (left in place), set aside and told, opened
// with exactly the values of one of the given states, or opened with anything else (silent).
struct Tally {
  int refused = 0, setAside = 0, harmless = 0, silent = 0;
  std::string firstSilent;
};

class DamageTest : public StoreSafetyTest {
 public:
  using Values = std::map<std::string, int>;
  // Writes the files (name -> bytes) into a fresh data directory, opens it and counts.
  void tryOpen(const std::map<std::string, std::string>& files, const std::vector<Values>& states,
               const std::string& what, Tally& t) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (auto& [name, bytes] : files) writeFile(dir_ / name, bytes);
    Log::get().clear();
    if (!Store::open(dir_.string()).empty()) {
      ++t.refused;
      return;
    }
    if (logged("not a usable save database")) {
      ++t.setAside;
    } else {
      bool same = false;
      for (const Values& state : states) {
        bool all = Store::entries().size() == state.size();
        for (auto& [k, v] : state) all = all && PlayerPrefs::GetInt(k, -1) == v;
        same = same || all;
      }
      if (same) ++t.harmless;
      else if (t.silent++ == 0) t.firstSilent = what;
    }
    Store::abandon();
  }
  Values sixtyKeys(int times) {
    Values v;
    for (int i = 0; i < 60; ++i) v["Truck" + std::to_string(i) + "BUSS_IS_UNLOCK"] = i * times;
    return v;
  }
  void write(const Values& values) {
    for (auto& [k, v] : values) PlayerPrefs::SetInt(k, v);
  }
};

std::string flipped(std::string bytes, size_t bit) {
  bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
  return bytes;
}

// One bit in every 11th byte of a 60-key store (and bit 0 of byte 2551, which once dropped
// 55 keys unseen): each flip is harmless or set aside and told, never fewer or other values.
TEST_F(DamageTest, NoSingleBitFlipInTheDatabaseLoadsAsDifferentValues) {
  open();
  const Values values = sixtyKeys(37);
  write(values);
  Store::close();
  const std::string clean = readFile(db());
  std::vector<size_t> bits = {2551 * 8};
  for (size_t byte = 0; byte < clean.size(); byte += 11) bits.push_back(byte * 8 + byte % 8);
  Tally t;
  for (size_t bit : bits)
    tryOpen({{"store.db", flipped(clean, bit)}}, {values}, "bit " + std::to_string(bit), t);
  std::printf("%zu database bit flips: %d set aside, %d harmless, %d refused, %d silent\n", bits.size(), t.setAside,
              t.harmless, t.refused, t.silent);
  EXPECT_EQ(t.silent, 0) << "first at " << t.firstSilent;
}

// Rows gone from a database that still passes its quick check (deleted behind the game's
// back, or lost with a damaged page): found at open, set aside and told, never opened short.
TEST_F(DamageTest, RowsGoneMissingAreFoundAtOpen) {
  open();
  write(sixtyKeys(7));
  Store::close();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DELETE FROM prefs WHERE key >= 'Truck2'", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_GT(sqlite3_changes(other), 40);
  sqlite3_close(other);
  Log::get().clear();
  open();
  EXPECT_EQ(logged("values are missing"), 1);
  EXPECT_EQ(asideFiles().size(), 1u);
  EXPECT_FALSE(PlayerPrefs::HasKey("Truck1BUSS_IS_UNLOCK"));
}

// Bit flips in the log of a killed store: harmless or set aside, never the last commits
// dropped unseen.
TEST_F(DamageTest, NoSingleBitFlipInTheLogDropsCommitsUnseen) {
  auto last = killedStore(200);
  const Values values(last.begin(), last.end());
  const std::string dbBytes = readFile(db()), log = readFile(dir_ / "store.db-wal");
  std::mt19937 rng(28);
  Tally t;
  for (int n = 0; n < 400; ++n) {
    size_t bit = rng() % (log.size() * 8);
    tryOpen({{"store.db", dbBytes}, {"store.db-wal", flipped(log, bit)}}, {values}, "bit " + std::to_string(bit), t);
  }
  std::printf("400 log bit flips: %d set aside, %d harmless, %d refused, %d silent\n", t.setAside, t.harmless,
              t.refused, t.silent);
  EXPECT_EQ(t.silent, 0) << "first at " << t.firstSilent;
}

// A fold cut short leaves some pages new and the rest old: every such mix is one of the two
// states whole, or set aside.
TEST_F(DamageTest, ADatabaseOfOldAndNewPagesIsNeverOpenedMixed) {
  open();
  const Values before = sixtyKeys(3), after = sixtyKeys(5);
  write(before);
  Store::close();
  const std::string old = readFile(db());
  open();
  write(after);
  Store::close();
  const std::string now = readFile(db());
  ASSERT_EQ(old.size(), now.size());
  const size_t page = 1024;
  Tally t;
  for (size_t p = 0; p * page < old.size(); ++p) {
    std::string mixed = old;
    mixed.replace(p * page, page, now, p * page, page);
    tryOpen({{"store.db", mixed}}, {before, after}, "page " + std::to_string(p + 1), t);
    mixed = now;
    mixed.replace(p * page, page, old, p * page, page);
    tryOpen({{"store.db", mixed}}, {before, after}, "page " + std::to_string(p + 1) + " old", t);
  }
  EXPECT_EQ(t.silent, 0) << "first at " << t.firstSilent;
  EXPECT_GT(t.setAside, 0);
}

// A log of this very store from an earlier time, put back: it would roll the values back.
TEST_F(DamageTest, AnOlderLogOfTheSameStoreIsSetAside) {
  open();
  write(sixtyKeys(1));
  Store::abandon();  // killed: the values sit in the log
  const std::string oldLog = readFile(dir_ / "store.db-wal");
  ASSERT_GT(oldLog.size(), 32u);
  open();
  write(sixtyKeys(2));
  Store::close();  // folded: the database file holds it all, and the log is gone
  const std::string dbBytes = readFile(db());
  writeFile(dir_ / "store.db-wal", oldLog);
  Log::get().clear();
  open();
  EXPECT_EQ(logged("its log is older than the database"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Truck1BUSS_IS_UNLOCK")) << "never the older values";
  EXPECT_NE(Store::playerNotice().find("Saved progress was damaged"), std::string::npos);
  auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), dbBytes);
  EXPECT_EQ(readFile(aside[0].string() + "-wal"), oldLog);
  Store::close();
}

// A copy of the whole database put back (no log) is the player's choice: used, and told.
TEST_F(DamageTest, AnOlderCopyOfTheDatabaseIsUsedAndTold) {
  open();
  write(sixtyKeys(1));
  Store::close();
  const std::string copy = readFile(db());
  open();
  write(sixtyKeys(2));
  Store::close();
  writeFile(db(), copy);
  Log::get().clear();
  open();
  EXPECT_EQ(logged("put back from a copy"), 1);
  EXPECT_EQ(logged("not a usable save database"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Truck1BUSS_IS_UNLOCK"), 1);
  Store::close();
  open();
  EXPECT_EQ(logged("put back from a copy"), 1) << "told once: the mark follows the copy now";
}

// A log whose database file is gone is kept aside, not applied to a new store.
TEST_F(DamageTest, ALogWithoutItsDatabaseIsKeptAside) {
  killedStore(200);
  const std::string log = readFile(dir_ / "store.db-wal");
  fs::remove(db());
  Log::get().clear();
  open();
  EXPECT_EQ(logged("the database file is gone"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
  auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 0u) << "there is no database to keep";
  bool kept = false;
  for (auto& e : fs::directory_iterator(dir_)) kept = kept || (e.path().string().ends_with("-wal") && readFile(e.path()) == log);
  EXPECT_TRUE(kept);
}

TEST_F(StoreSafetyTest, AStoreWrittenBeforeRowChecksumsOpensWithItsValues) {
  fs::create_directories(dir_);
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &old), SQLITE_OK);
  // The table has no checksum column. Kind 0 is read back as an int and kind 1 as a float stored
  // by its bits: 1056964608 is 0x3F000000, which is 0.5f.
  ASSERT_EQ(sqlite3_exec(old,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value INTEGER "
                         "NOT NULL) WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES('score', 0, 2500), ('volume', 1, 1056964608);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(old);
  // The second round opens the file as the store itself left it after the first.
  for (int round = 0; round < 2; ++round) {
    open();
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 2500);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    Store::close();
  }
  EXPECT_EQ(logged("not a usable save database"), 0);
}

TEST_F(StoreSafetyTest, SaveFilesAreTheOwnersOnly) {
  open();
  // A write, with the store kept open, so that the log and the lock file are there to be looked
  // at.
  PlayerPrefs::SetInt("score", 1);
  struct Mode {
    const char* name;
    unsigned mode;
  };
  // The last entry is the data directory itself.
  for (Mode m : {Mode{"store.db", 0600}, Mode{"store.db-wal", 0600}, Mode{"store.lock", 0600}, Mode{".", 0700}}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / m.name).c_str(), &st), 0) << m.name;
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, m.mode) << m.name;
  }
}

// Another program holds a write transaction on the store for 3 s while the game writes (and
// reports each returned write: 'c' committed, 'r' kept and told to the player, 'x' kept
// silently); the game is killed during the hold or after it. Every returned write is in
// the database afterwards or was told; none is kept silently.
TEST_F(StoreSafetyTest, AWriteWhileAnotherProgramHoldsTheDatabaseIsSavedOrTold) {
  struct Case {
    const char* name;
    int busyWaitMs, killAtMs;
    bool told;    // some writes were kept and told
    char last;  // the last report ('\0': no write returned)
  };
  for (const Case& c : {Case{"killed while it waits", storage::kBusyWaitMs, 2000, false, '\0'},
                        Case{"killed after the hold", storage::kBusyWaitMs, 3600, false, 'c'},
                        Case{"a short wait, killed during the hold", 200, 2000, true, 'r'},
                        Case{"a short wait, killed after the hold", 200, 3600, true, 'c'}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    open();
    PlayerPrefs::SetInt("k0", 0);
    Store::close();
    int held[2], reports[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(reports), 0);
    pid_t holder = fork();
    if (holder == 0) {
      sqlite3* other = nullptr;
      char ok = sqlite3_open(db().c_str(), &other) == SQLITE_OK &&
                sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
      (void)!write(held[1], &ok, 1);
      usleep(3000 * 1000);
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(held[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    pid_t writer = fork();
    if (writer == 0) {
      storage::state().busyWaitMs = c.busyWaitMs;
      if (!Store::open(dir_.string()).empty()) _exit(3);
      for (int i = 1;; ++i) {
        PlayerPrefs::SetInt("k" + std::to_string(i % 20), i);
        char r = Store::pendingWrites() == 0 ? 'c' : Store::playerNotice().empty() ? 'x' : 'r';
        if (write(reports[1], &r, 1) != 1) _exit(4);
        usleep(2000);
      }
    }
    ::close(reports[1]);
    usleep(c.killAtMs * 1000);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    waitpid(holder, nullptr, 0);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = read(reports[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(reports[0]);
    ::close(held[0]);
    ::close(held[1]);
    open();
    EXPECT_EQ(std::count(got.begin(), got.end(), 'x'), 0) << "writes kept without a word: " << got;
    int lost = 0;
    for (size_t i = 1; i <= got.size(); ++i)
      if (got[i - 1] == 'c') lost += PlayerPrefs::GetInt("k" + std::to_string(i % 20), -1) < static_cast<int>(i);
    EXPECT_EQ(lost, 0) << got;
    EXPECT_EQ(got.find('r') != std::string::npos, c.told) << got;
    EXPECT_EQ(got.empty() ? '\0' : got.back(), c.last) << got;
    Store::close();
  }
}

// Folds asked for all the time (a Save every few writes) never make a write fail.
TEST_F(StoreSafetyTest, TheStoresOwnFoldsNeverMakeACommitWait) {
  open();
  int kept = 0;
  for (int i = 0; i < 20000; ++i) {
    PlayerPrefs::SetInt("k" + std::to_string(i % 50), i);
    kept += Store::pendingWrites() > 0;
    if (i % 3 == 0) PlayerPrefs::Save();
  }
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(logged("could not be saved"), 0);
}

// On a disk with room now and then, the player is told once per spell of failures; the
// notice goes once no commit has failed for a while, and a write within the spell does not
// rewrite every kept value.
TEST_F(StoreSafetyTest, TheFullDiskNoticeComesOncePerSpellAndGoesAfterACalm) {
  auto t = storage::Clock::now();
  storage::state().now = [&t] { return t; };
  open();
  PlayerPrefs::SetInt("score", 1);
  storage::setDiskFull(true);
  const int64_t putsBefore = storage::state().rowPuts;
  for (int i = 0; i < 100; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i);
  const int64_t puts = storage::state().rowPuts - putsBefore;
  EXPECT_LT(puts, 1200) << "every write rewrote every kept value (5050 rows)";
  for (int round = 0; round < 5; ++round) {  // room comes and goes: one spell
    storage::setDiskFull(false);
    PlayerPrefs::Save();
    EXPECT_EQ(Store::pendingWrites(), 0u);
    EXPECT_EQ(Store::playerNotice(), "Progress could not be saved: the disk is full") << "not yet calm";
    storage::setDiskFull(true);
    PlayerPrefs::SetInt("score", round);
  }
  storage::setDiskFull(false);
  PlayerPrefs::SetInt("score", 9);
  PlayerPrefs::Save();  // a plain write within the spell may leave its retry for later; Save() does not
  t += storage::kCalmTime;
  EXPECT_EQ(Store::playerNotice(), "");
  EXPECT_EQ(logged("Progress could not be saved"), 1);
  EXPECT_EQ(logged("progress is saved again"), 1);
  // A new spell is told again.
  storage::setDiskFull(true);
  PlayerPrefs::SetInt("score", 10);
  storage::setDiskFull(false);
  PlayerPrefs::Save();
  EXPECT_EQ(logged("Progress could not be saved"), 2);
  Store::abandon();
  storage::state().now = storage::Clock::now;
  open();
  EXPECT_EQ(PlayerPrefs::GetInt("k99"), 99);
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 10);
}

// What stops the store names the file that stops it.
TEST_F(StoreSafetyTest, AFileInTheWayIsNamed) {
  struct Case {
    const char* name;
    const char* file;
    const char* message;
  };
  for (const Case& c : {Case{"a lock file that cannot be opened", "store.lock", "cannot open the lock file"},
                        Case{"a shared-memory file that cannot be opened", "store.db-shm", "is not a regular file"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    open();
    PlayerPrefs::SetInt("score", 5);
    Store::close();
    fs::remove(dir_ / c.file);
    fs::create_directory(dir_ / c.file);  // what root cannot open either
    std::string err = Store::open(dir_.string());
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find((dir_ / c.file).string()), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot write in the data directory"), std::string::npos) << err;
    EXPECT_FALSE(Store::isOpen());
    fs::remove(dir_ / c.file);
    open();
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 5);
    Store::close();
  }
}

}  // namespace
