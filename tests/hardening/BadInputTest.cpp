// Every input boundary with malformed input: scene files, scenario files, the command line
// and the store file. Each case gives one clear message and leaves nothing half-done.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/RunCommand.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

using RunResult = CommandResult;

// The directory and the program are in single quotes, so neither may contain one; args is left
// unquoted for the shell to split into words. If the cd fails, the program does not run at all.
RunResult runTruckgame(const std::string& args, const std::string& cwd) {
  return runCommand("cd '" + cwd + "' && '" TRUCKGAME_BIN "' " + args);
}

// Creates the parent folders, so a case can write scenes/00.json into an empty directory. The
// stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the program starts.
void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The standard fixes the output of this generator, so a seed gives the same bytes on each run and
// a failing case can be repeated. Only the low byte of each draw is kept.
std::string randomBytes(size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Belongs with kLaunch: the scenario expects at /Root the text that this scene sets, so a change
// to one needs the same change in the other.
const char* kGoodScene = R"({"objects": [{"name": "Root", "components": [{"type": "Text", "text": "hi"}]}]})";
const char* kLaunch = "launch\nstep\nexpect text /Root \"hi\"\n";

// One row of a table for runTable. The name is also the case's directory below root_, so it has to
// be a valid file name and unique within its test.
struct Case {
  const char* name;
  // Writes the case's files into dir; returns the arguments for truckgame.
  std::function<std::string(const fs::path& dir)> setup;
  // The rows use 0 when the game runs through, 1 when a scenario, scene or store stops it, and 2
  // when the command line itself is refused.
  int exitCode;
  // Only the pointer is kept, so a message built at run time has to outlive the runTable call.
  const char* message;  // must appear in the output
  // Proof that nothing was half-done (optional).
  std::function<void(const fs::path& dir)> after;
};

// Gives each test a temporary directory and runs the game as a process of its own, so a crash
// there shows as a wrong exit code or output and does not end the tests.
class BadInputTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    char tmpl[] = "/tmp/badinput-XXXXXX";
    // mkdtemp writes the final name over the X's, which is why tmpl is a writable array and root_
    // is set only afterwards.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    // Adds the permission to root_ alone and not to what lies below it, so a test that narrows a
    // folder inside has to restore that folder itself.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
    ProcessFixture::TearDown();
  }
  // Takes each row through setup, run, checks and after, in that order. The checks are EXPECTs, so
  // a failing row does not keep the later ones from running.
  void runTable(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
      fs::path dir = root_ / c.name;
      fs::create_directories(dir);
      std::string args = c.setup(dir);
      // The case's directory is also the working directory, so arguments such as "--scenes scenes
      // t.scn" can be relative to it.
      RunResult r = runTruckgame(args, dir.string());
      EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ":\n" << r.out;
      EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": expected \"" << c.message << "\" in:\n"
                                                              << r.out;
      EXPECT_EQ(r.out.find("Segmentation"), std::string::npos) << c.name;
      // A row that gives nullptr makes an empty function, which tests false here.
      if (c.after) c.after(dir);
    }
  }
  fs::path root_;
};

TEST_F(BadInputTest, CommandLine) {
  // No x.scn is ever written: the refusal has to concern the option, before the scenario is looked
  // for. The last row has valid options and a missing scenario, hence exit code 1 and not 2.
  runTable({
      {"unknown-option", [](auto&) { return std::string("--fly"); }, 2, "unknown option '--fly'", nullptr},
      {"fps-not-a-number", [](auto&) { return std::string("--fps abc x.scn"); }, 2, "--fps expects a whole number", nullptr},
      {"fps-zero", [](auto&) { return std::string("--fps 0 x.scn"); }, 2, "--fps expects a whole number", nullptr},
      {"seed-negative", [](auto&) { return std::string("--seed -4 x.scn"); }, 2, "--seed expects a whole number", nullptr},
      {"data-dir-missing-value", [](auto&) { return std::string("x.scn --data-dir"); }, 2, "--data-dir needs a value", nullptr},
      {"scenes-not-a-directory", [](auto&) { return std::string("--scenes nowhere x.scn"); }, 2, "--scenes: 'nowhere' is not a directory", nullptr},
      {"missing-scenario-file", [](auto&) { return std::string("--quiet nothere.scn"); }, 1, "nothere.scn", nullptr},
  });
}

TEST_F(BadInputTest, ScenarioFiles) {
  // Pairs a bad scenario with a good scene, so that only the scenario can fail. The text is
  // captured by value because the returned function runs later, inside runTable.
  auto scn = [](const std::string& text) {
    return [text](const fs::path& dir) {
      writeFile(dir / "scenes/00.json", kGoodScene);
      writeFile(dir / "t.scn", text);
      return std::string("--quiet --scenes scenes t.scn");
    };
  };
  runTable({
      {"unknown-command", scn("launch\nfly away\n"), 1, "ERROR t.scn:2:", nullptr},
      {"bad-number", scn("launch\nwait soon\n"), 1, "ERROR t.scn:2:", nullptr},
      {"unterminated-string", scn("launch\nexpect text /Root \"hi\n"), 1, "ERROR t.scn:2:", nullptr},
      {"waitfor-without-within", scn("launch\nwaitfor expect scene 0\n"), 1, "ERROR t.scn:2:", nullptr},
      {"bad-selector", scn("launch\nexpect active Root/ true\n"), 1, "ERROR t.scn:2:", nullptr},
      // Seconds times frames per second beyond a 64-bit count once ran a single frame.
      {"wait-beyond-a-day", scn("launch\nwait 10000000000000000000\n"), 1,
       "t.scn:2: wait: needs seconds from 0 to 86400", nullptr},
      {"waitfor-beyond-a-day", scn("launch\nwaitfor expect scene 0 within 100000\n"), 1,
       "t.scn:2: waitfor ... within needs seconds from 0 to 86400", nullptr},
      {"binary-garbage", [](const fs::path& dir) {
         writeFile(dir / "scenes/00.json", kGoodScene);
         // The expected message names the file but no line, since where the parser gives up
         // depends on these bytes.
         writeFile(dir / "t.scn", randomBytes(512, 7));
         return std::string("--quiet --scenes scenes t.scn");
       }, 1, "ERROR t.scn:", nullptr},
  });
}

TEST_F(BadInputTest, SceneFiles) {
  // The reverse of the scenario tests: the scenario is good and the scene is at fault.
  auto scene = [](const std::string& text) {
    return [text](const fs::path& dir) {
      writeFile(dir / "scenes/00.json", text);
      writeFile(dir / "t.scn", kLaunch);
      return std::string("--quiet --scenes scenes t.scn");
    };
  };
  // Text that does not parse is reported by line and column. JSON that parses but has wrong
  // content is mostly reported by its path: /objects/0/components/0/txt is the field txt in the
  // first component of the first object.
  runTable({
      {"syntax-error", scene("{\"objects\": [\n  {\"name\": }]}"), 1, "00.json:2:", nullptr},
      {"unknown-type", scene(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"), 1,
       "/objects/0/components/0/type: unknown component type 'Nope'", nullptr},
      {"unknown-field", scene(R"({"objects": [{"name": "A", "components": [{"type": "Text", "txt": "x"}]}]})"), 1,
       "/objects/0/components/0/txt: unknown field of Text", nullptr},
      {"wrong-value-type", scene(R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": 3}]}]})"), 1,
       "/objects/0/components/0/text: expected a string, got an integer", nullptr},
      {"dangling-reference", scene(R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "/B", "method": "Click"}]}]}]})"), 1,
       "no object at path '/B'", nullptr},
      {"duplicate-path", scene(R"({"objects": [{"name": "A"}, {"name": "A"}]})"), 1, "duplicate path '/A'", nullptr},
      {"empty-file", scene(""), 1, "00.json:1:1: syntax error", nullptr},
  });
}

// Scene data past the loader's bounds: each refused with its JSON path before it can exhaust
// the stack or the memory, and the game never starts on it.
TEST_F(BadInputTest, SceneFilesPastTheirBounds) {
  // The optional function adds further files, such as prefabs or a FIFO, once the scene and
  // scenario are written and before the game starts.
  auto scene = [](const std::string& text, std::function<void(const fs::path&)> more = nullptr) {
    return [text, more](const fs::path& dir) {
      writeFile(dir / "scenes/00.json", text);
      writeFile(dir / "t.scn", kLaunch);
      if (more) more(dir);
      return std::string("--quiet --scenes scenes t.scn");
    };
  };
  // The fields follow the text value directly, so they have to begin with a comma.
  auto object = [](const std::string& fields) {
    return R"({"objects": [{"name": "Root", "components": [{"type": "Text", "text": "hi")" + fields + "}]}]}";
  };
  // Prefab fan-out: five levels of ten children each would make 111,111 objects.
  auto fanOut = [](const fs::path& dir) {
    // Each level names the file of the level below ten times. One p5 thus holds 10 of p4, 100 of
    // p3, 1,000 of p2, 10,000 of p1 and 100,000 of p0, out of six small files, so a limit has to
    // count instances and not files.
    for (int level = 1; level <= 5; ++level) {
      std::string kids;
      for (int i = 0; i < 10; ++i)
        kids += std::string(i ? "," : "") + R"({"prefab": ")" + (dir / ("p" + std::to_string(level - 1) + ".json")).string() +
                R"(", "name": "c)" + std::to_string(i) + "\"}";
      writeFile(dir / ("p" + std::to_string(level) + ".json"), R"({"name": "n", "children": [)" + kids + "]}");
    }
    writeFile(dir / "p0.json", R"({"name": "leaf"})");
  };
  // A scene whose one object has `times` children, each an instance of the prefab.
  auto usedTimes = [](const fs::path& prefab, int times) {
    std::string kids;
    // The running number keeps the names apart; siblings with one name would be refused for a
    // duplicate path before any budget is reached.
    for (int i = 0; i < times; ++i)
      kids += std::string(i ? "," : "") + R"({"prefab": ")" + prefab.string() + R"(", "name": "c)" + std::to_string(i) + "\"}";
    return R"({"objects": [{"name": "Root", "children": [)" + kids + "]}]}";
  };
  // Each array is the first element of the one around it, so the path to the refused level is "/0"
  // repeated 64 times. The string is a local of the test because the table keeps only its c_str().
  std::string deep = "00.json: ";
  for (int i = 0; i < 64; ++i) deep += "/0";
  deep += ": nested deeper than 64 levels";
  // The values are chosen to pass weaker checks. 4294967297 is 2^32 + 1 and would turn into 1 if
  // cut to 32 bits; 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit number but not
  // a signed one; 1e300 is a finite double but too large for a float. The long text has 2,097,152
  // bytes, twice the limit.
  runTable({
      {"nested-24000-deep", scene(std::string(24000, '[') + std::string(24000, ']')), 1, deep.c_str(), nullptr},
      {"duplicate-key", scene(R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": "a", "text": "b"}]}]})"),
       1, "00.json: /objects/0/components/0/text: the key is given twice", nullptr},
      {"long-text", scene(object(R"(, "comment": ")" + std::string(2 << 20, 'x') + "\"")), 1,
       "/objects/0/components/0/comment: a text longer than 1048576 bytes", nullptr},
      {"huge-unsigned", scene(object(R"(, "fontSize": 18446744073709551615)")), 1,
       "/objects/0/components/0/fontSize: a number is out of range", nullptr},
      {"int-beyond-32-bits", scene(object(R"(, "fontSize": 4294967297)")), 1,
       "/objects/0/components/0/fontSize: expected an integer from -2147483648 to 2147483647, got 4294967297",
       nullptr},
      {"float-beyond-range", scene(R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})"), 1,
       "/objects/0/position: [0]: expected a finite number within the range of a float", nullptr},
      {"clip-length-1e300", scene(R"({"assets": {"clips": [{"name": "c", "length": 1e300}]}, "objects": []})"), 1,
       "/assets/clips/0/length: expected a length in seconds from 0 to 600", nullptr},
      {"clip-length-1e5", scene(R"({"assets": {"clips": [{"name": "c", "length": 100000, "synth": 1}]}, "objects": []})"),
       1, "/assets/clips/0/length: expected a length in seconds from 0 to 600", nullptr},
      {"include-dev-zero", scene(R"({"include": ["/dev/zero"], "objects": []})"), 1,
       "/include/0: scene part '/dev/zero' is not a regular file", nullptr},
      // A FIFO once hung the loader with no output; it is refused without waiting on it.
      {"include-fifo", [&](const fs::path& dir) {
         // The scene text contains the case's directory, known only when setup runs, so the setup
         // function is built here and called at once with dir. Nothing ever writes to the FIFO, so
         // a plain blocking open for reading would wait forever.
         return scene(R"({"include": [")" + (dir / "fifo.json").string() + R"("], "objects": []})",
                      [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "fifo.json").c_str(), 0600), 0); })(dir);
       }, 1, "fifo.json' is not a regular file", nullptr},
      {"prefab-fifo", [&](const fs::path& dir) {
         // The same FIFO named by a prefab instead of an include, so that both kinds of reference
         // are covered.
         return scene(R"({"objects": [{"prefab": ")" + (dir / "fifo.json").string() + R"(", "name": "top"}]})",
                      [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "fifo.json").c_str(), 0600), 0); })(dir);
       }, 1, "fifo.json' is not a regular file", nullptr},
      // A 300 KB prefab used 1,000 times once took gigabytes: the uses count against one budget.
      {"big-prefab-used-1000-times", [&](const fs::path& dir) {
         // The file has 307,200 bytes, harmless when read once. A thousand uses come to about 307
         // MB, so the budget of 16 MB is gone after fewer than 60 of them.
         return scene(usedTimes(dir / "big.json", 1000), [](const fs::path& d) {
           writeFile(d / "big.json", R"({"name": "big", "comment": ")" + std::string(300 << 10, 'x') + "\"}");
         })(dir);
       }, 1, "/prefab: the scene with its parts and prefabs reads more than 16 MB", nullptr},
      {"many-valued-prefab-used-100-times", [&](const fs::path& dir) {
         return scene(usedTimes(dir / "many.json", 100), [](const fs::path& d) {
           // 30,000 zeros with their commas take about 60 KB, so 100 uses read only some 6 MB and
           // stay within the byte budget. They hold 3,000,000 values, though, so it is the limit
           // on values that has to refuse them.
           std::string values = "0";
           for (int i = 1; i < 30000; ++i) values += ",0";
           writeFile(d / "many.json", R"({"name": "many", "comment": [)" + values + "]}");
         })(dir);
       }, 1, "/prefab: the scene with its parts and prefabs holds more than 2000000 values", nullptr},
      {"prefab-fan-out", [&](const fs::path& dir) {
         return scene(R"({"objects": [{"prefab": ")" + (dir / "p5.json").string() + R"(", "name": "top"}]})", fanOut)(dir);
       }, 1,
       "more than 50000 objects in one scene", nullptr},
  });
}

TEST_F(BadInputTest, StoreFiles) {
  // The store holds one key when the case starts; a bad file is set aside, never deleted.
  auto store = [](const std::string& bytes) {
    // The scenario expects score to be absent and then stores it, which shows that the game went
    // on with a new store and can write to it.
    return [bytes](const fs::path& dir) {
      writeFile(dir / "scenes/00.json", kGoodScene);
      writeFile(dir / "data/store.db", bytes);
      writeFile(dir / "t.scn", "launch\nstep\nexpect store score absent\nstore int score 5\n");
      return std::string("--scenes scenes --data-dir data t.scn");
    };
  };
  auto setAside = [](const std::string& bytes) {
    return [bytes](const fs::path& dir) {
      int found = 0;
      for (auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("store.db.corrupt-", 0) == 0) {
          ++found;
          EXPECT_EQ(readFile(e.path()), bytes) << "the set-aside file must keep its bytes";
        }
      // Exactly one: the bad file is neither lost nor set aside twice.
      EXPECT_EQ(found, 1) << dir;
    };
  };
  std::string junk = randomBytes(4096, 11);
  // The explicit length of 16 keeps the NUL that ends the SQLite signature; without it the string
  // would stop after 15 characters. With 200 bytes more the file looks like a database but is
  // shorter than SQLite's smallest page of 512 bytes.
  std::string truncatedHeader = std::string("SQLite format 3\0", 16) + randomBytes(200, 3);
  std::string text = "this is not a database, just some text a player left here\n";
  runTable({
      {"random-bytes", store(junk), 0, "store.db.corrupt-", setAside(junk)},
      {"truncated", store(truncatedHeader), 0, "store.db.corrupt-", setAside(truncatedHeader)},
      {"text-file", store(text), 0, "store.db.corrupt-", setAside(text)},
      {"zero-bytes", store(""), 0, "PASS t.scn", nullptr},
  });
}

// A save file SQLite itself finds whole but that is not what the game wrote: a row whose
// checksum does not match, or a log that belongs to another store. Set aside with its bytes.
TEST_F(BadInputTest, StoreFilesThatAreWholeButNotOurs) {
  // A store with the current layout; `score` holds its value with the checksum of another.
  auto damagedRow = [](const fs::path& db) {
    // SQLite finds nothing wrong with this file, so only the game's own comparison of the row with
    // its sum can notice the damage.
    sqlite3* c = nullptr;
    sqlite3_open(db.c_str(), &c);
    sqlite3_exec(c,
                 "PRAGMA application_id=77; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                 " value INTEGER NOT NULL, sum INTEGER) WITHOUT ROWID; INSERT INTO prefs VALUES('score', 0, 5000, 12345)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(c);
  };
  // Two stores in WAL mode; the log of the first, still open, is copied next to the second.
  auto foreignLog = [](const fs::path& db) {
    const char* schema =
        "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " value INTEGER NOT NULL, sum INTEGER) WITHOUT ROWID;";
    sqlite3 *ours = nullptr, *other = nullptr;
    sqlite3_open(db.c_str(), &ours);
    sqlite3_exec(ours, "PRAGMA application_id=2;", nullptr, nullptr, nullptr);
    sqlite3_exec(ours, schema, nullptr, nullptr, nullptr);
    // Closing the last connection moves the log into the database and deletes it, which leaves the
    // -wal name free for the copy below; copy_file fails if its target exists. The file itself
    // stays marked as WAL, so a log beside it is looked at on the next open.
    sqlite3_close(ours);
    fs::path otherDb = db.parent_path() / "other.db";
    sqlite3_open(otherDb.c_str(), &other);
    // Without automatic checkpoints the row inserted below stays in the log and is not moved into
    // other.db.
    sqlite3_exec(other, "PRAGMA application_id=1; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
    sqlite3_exec(other, schema, nullptr, nullptr, nullptr);
    sqlite3_exec(other, "INSERT INTO prefs VALUES('score', 0, 99999, 0)", nullptr, nullptr, nullptr);
    // Has to come before other is closed, since that close would delete the log being copied.
    fs::copy_file(otherDb.string() + "-wal", db.string() + "-wal");
    sqlite3_close(other);
    fs::remove(otherDb);
  };
  auto store = [](std::function<void(const fs::path&)> make) {
    return [make](const fs::path& dir) {
      writeFile(dir / "scenes/00.json", kGoodScene);
      // sqlite3_open creates a missing file but not a missing folder.
      fs::create_directories(dir / "data");
      make(dir / "data/store.db");
      writeFile(dir / "t.scn", "launch\nstep\nexpect store score absent\n");
      return std::string("--scenes scenes --data-dir data t.scn");
    };
  };
  // A store can be set aside together with its -wal and -shm files; leaving those out makes one
  // store count once.
  auto keptAside = [](const fs::path& dir) {
    int found = 0;
    for (auto& e : fs::directory_iterator(dir / "data"))
      found += e.path().filename().string().find(".corrupt-") != std::string::npos &&
               !e.path().string().ends_with("-wal") && !e.path().string().ends_with("-shm");
    EXPECT_EQ(found, 1) << "the file is set aside, not deleted";
  };
  runTable({
      {"damaged-row", store(damagedRow), 0, "the row of key \"score\" is damaged", keptAside},
      {"log-of-another-store", store(foreignLog), 0, "its log belongs to another database", keptAside},
  });
}

// A save file the game cannot open is an error that stops it, never a reason to start over:
// the file stays where it was and nothing is set aside.
TEST_F(BadInputTest, StoreFilesThatCannotBeOpened) {
  // Here make receives the data folder and not the database path, so that a case can also put
  // something under the name of the log.
  auto store = [](std::function<void(const fs::path&)> make) {
    return [make](const fs::path& dir) {
      writeFile(dir / "scenes/00.json", kGoodScene);
      writeFile(dir / "t.scn", "launch\nstep\n");
      fs::create_directories(dir / "data");
      make(dir / "data");
      return std::string("--scenes scenes --data-dir data t.scn");
    };
  };
  auto leftAlone = [](const fs::path& dir) {
    for (auto& e : fs::directory_iterator(dir / "data"))
      EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    // symlink_status looks at the link itself. A plain exists would follow the dangling link and
    // report false although the link is still there.
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "data/store.db"))) << "the file stays in place";
  };
  runTable({
      {"dangling-link", store([](const fs::path& d) { fs::create_symlink(d / "moved-away.db", d / "store.db"); }), 1,
       "data/store.db is a link to a file that cannot be reached", leftAlone},
      {"a-directory", store([](const fs::path& d) { fs::create_directory(d / "store.db"); }), 1,
       "data/store.db is not a regular file", leftAlone},
      {"log-a-dangling-link", store([](const fs::path& d) {
         // The store itself is a regular file here, so the refusal can come only from the link in
         // place of its log.
         writeFile(d / "store.db", "");
         fs::create_symlink(d / "gone", d / "store.db-wal");
       }), 1, "data/store.db-wal is a link to a file that cannot be reached", leftAlone},
  });
}

// Started from a folder that holds scenes/ and assets/ of its own, the game still loads
// its own files (a planted folder once had its models and scenes loaded); --game-dir names
// another folder on purpose.
TEST_F(BadInputTest, APlantedGameFolderInTheWorkingDirectoryIsNotLoaded) {
  fs::path dir = root_ / "planted";
  // The JSON breaks off in the middle, so loading any of these files gives an error. Exit code 0
  // from the first run therefore shows that they were not read.
  for (const char* f : {"scenes/startup.json", "scenes/menu.json", "scenes/gameplay.json"})
    writeFile(dir / f, "{\"planted\": ");
  RunResult r = runTruckgame("--check-scenes", dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("ok    scenes/startup.json"), std::string::npos) << r.out;
  // The same folder, now named on purpose: its broken startup scene has to be reported, which also
  // shows that the planted files do fail when they are loaded.
  r = runTruckgame("--game-dir . --check-scenes", dir.string());
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("ERROR scenes/startup.json:1:"), std::string::npos) << r.out;
  // A folder without the startup scene counts as a wrong command line, hence 2 and not the 1 of a
  // broken scene.
  r = runTruckgame("--game-dir nowhere --check-scenes", dir.string());
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("--game-dir: 'nowhere' holds no scenes/startup.json"), std::string::npos) << r.out;
}

TEST_F(BadInputTest, StoreDirectoryWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
  fs::path dir = root_ / "readonly";
  writeFile(dir / "scenes/00.json", kGoodScene);
  writeFile(dir / "t.scn", kLaunch);
  fs::create_directories(dir / "data");
  // Read and execute still let the game list and enter the folder. No store.db exists yet, so
  // opening the store would have to create one, which needs the missing write permission.
  fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
  RunResult r = runTruckgame("--scenes scenes --data-dir data t.scn", dir.string());
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("data"), std::string::npos) << r.out;
  // TearDown restores only root_ itself. The checks above are EXPECTs, which do not leave the
  // test, so this line is reached even when they fail.
  fs::permissions(dir / "data", fs::perms::owner_all);
}

}  // namespace
