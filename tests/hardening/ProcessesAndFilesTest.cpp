// The player's files and the game's processes at their edges: a crash at any stage is
// recorded, the data folder and the files in it are the player's alone, files the game
// writes are whole or not there, a FIFO is never waited on, and an opener child is reaped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/GameApp.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Device.h"
#include "platform/core/Files.h"
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

class ProcessesAndFilesTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    char tmpl[] = "/tmp/edges-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ProcessFixture::TearDown();
  }
  fs::path dir_;
};

// A crash before the analytics service starts was once not recorded at all: from the
// process's start it goes to stderr, and once the data folder is known to its crash.log.
TEST_F(ProcessesAndFilesTest, ACrashAtAnyStageIsRecorded) {
  struct Case {
    const char* stage;
    std::function<void(const fs::path& data)> before;
    const char* recordIn;  // "stderr" or a file of the data folder
  } cases[] = {
      {"before the data folder is known", [](const fs::path&) { LocalCrashReporter::installEarly(); }, "stderr"},
      {"the store open, analytics not started",
       [](const fs::path& data) {
         if (!GameApp::openPlayServices(data.string()).empty()) _exit(3);
       },
       "crash.log"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.stage);
    fs::path data = dir_ / c.recordIn, err = dir_ / (std::string(c.recordIn) + ".stderr");
    fs::create_directories(data);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 2);
      c.before(data);
      std::raise(SIGSEGV);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    std::string record = readAll(std::string(c.recordIn) == "stderr" ? err : data / c.recordIn);
    EXPECT_NE(record.find("FATAL signal 11 (SIGSEGV)"), std::string::npos) << record;
  }
}

// An install from before kept 0755 and 0644: opening the game tightens them.
TEST_F(ProcessesAndFilesTest, TheDataFolderAndItsFilesAreTheirOwnersAlone) {
  fs::path data = dir_ / "data";
  fs::create_directories(data / "recordings");
  std::ofstream(data / "consent.txt") << "status Obtained\n";
  std::ofstream(data / "recordings/old.scn") << "launch\n";
  ::chmod(data.c_str(), 0755);
  ::chmod((data / "consent.txt").c_str(), 0644);
  ::chmod((data / "recordings").c_str(), 0755);
  ASSERT_EQ(GameApp::openPlayServices(data.string()), "");
  Store::close();
  EXPECT_EQ(modeOf(data), 0700u);
  EXPECT_EQ(modeOf(data / "recordings"), 0700u);
  for (const char* f : {"consent.txt", "store.db", "crash.log"}) EXPECT_EQ(modeOf(data / f), 0600u) << f;
}

// A FIFO where a data file belongs once hung the game with no output.
TEST_F(ProcessesAndFilesTest, AFifoIsRefusedWithoutWaitingOnIt) {
  fs::path fifo = dir_ / "crash.log";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string text, err;
  EXPECT_EQ(files::readRegular(fifo.string(), 100, text), "is not a regular file");
  EXPECT_EQ(files::openRegular(fifo.string(), O_WRONLY | O_APPEND | O_CREAT, err), -1);
  EXPECT_EQ(err, "is not a regular file");
  EXPECT_EQ(LocalCrashReporter::recordCrashesIn(dir_.string()), fifo.string() + " is not a regular file");
  EXPECT_EQ(LocalAnalytics::instance().open(dir_.string()), fifo.string() + " is not a regular file");
  LocalAnalytics::instance().reset();
}

// A file written whole: 0600, nothing left beside it, and a failure said as one; a device
// or FIFO at the target is never replaced.
TEST_F(ProcessesAndFilesTest, FilesAreWrittenWholeAndPrivately) {
  fs::path file = dir_ / "shot.png";
  EXPECT_EQ(files::writeWhole(file.string(), "picture"), "");
  EXPECT_EQ(readAll(file), "picture");
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1) << "no temporary file left";
  EXPECT_EQ(files::writeWhole("/dev/full", "x"), "'/dev/full' is not a regular file");
  EXPECT_EQ(files::writeWhole((dir_ / "no/such/folder/f").string(), "x").rfind("cannot write in the folder of", 0), 0u);
}

// The opener (xdg-open) was spawned and never waited for: each one stayed a zombie.
TEST_F(ProcessesAndFilesTest, OpenerChildrenAreReaped) {
  fs::path bin = dir_ / "bin", mark = dir_ / "opened";
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > " << mark.string() << "\n";
  ::chmod((bin / "xdg-open").c_str(), 0700);
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  Device::get().useSystemOpener = true;
  Application::OpenURL("https://example.com/truck");
  setenv("PATH", path.c_str(), 1);
  auto openerChildren = [] {
    int n = 0;
    for (auto& task : fs::directory_iterator("/proc/self/task")) {
      std::ifstream kids(task.path() / "children");
      for (pid_t kid; kids >> kid;) {
        std::ifstream stat("/proc/" + std::to_string(kid) + "/stat");
        std::string pid, comm;
        stat >> pid >> comm;
        n += comm == "(xdg-open)";
      }
    }
    return n;
  };
  int left = 1;
  for (int i = 0; i < 300 && (left = openerChildren()) > 0; ++i) usleep(10000);
  EXPECT_EQ(readAll(mark), "https://example.com/truck\n");
  EXPECT_EQ(left, 0) << "the opener stayed behind as a zombie";
}

}  // namespace
