// What the window writes and how it ends: screenshots and recordings are the player's own
// (0600) and a write that fails is said as one, --record never replaces a device, SIGHUP
// closes the window as SIGTERM does (the recording is written), and an error at start-up
// is shown in the window as well as on stderr.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "VirtualDisplay.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

class WindowFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display_.name().empty()) GTEST_SKIP() << "no Xvfb here";
    char tmpl[] = "/tmp/window-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  CommandResult truckgame(const std::string& args) {
    return runCommand("DISPLAY=" + display_.name() + " SDL_AUDIODRIVER=dummy timeout 60 " TRUCKGAME_BIN " " + args);
  }
  VirtualDisplay display_;
  fs::path dir_;
};

TEST_F(WindowFilesTest, ScreenshotsAreWrittenPrivatelyAndAFailedWriteIsAFailure) {
  fs::path shot = dir_ / "menu.png";
  CommandResult ok = truckgame("--screenshot " + shot.string() + " --after 0.1 --data-dir " + (dir_ / "data").string());
  EXPECT_EQ(ok.exitCode, 0) << ok.out;
  EXPECT_EQ(modeOf(shot), 0600u);
  // /dev/full takes the open and fails the write: it once printed "wrote".
  CommandResult full = truckgame("--screenshot /dev/full --after 0.1 --data-dir " + (dir_ / "data").string());
  EXPECT_EQ(full.exitCode, 1) << full.out;
  EXPECT_NE(full.out.find("truckgame: --screenshot: '/dev/full' is not a regular file"), std::string::npos) << full.out;
  EXPECT_EQ(full.out.find("wrote"), std::string::npos) << full.out;
}

TEST_F(WindowFilesTest, RecordRefusesATargetThatIsNotARegularFile) {
  fs::path fifo = dir_ / "session.scn";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& target : {std::string("/dev/null"), fifo.string()}) {
    CommandResult r = truckgame("--window --record " + target + " --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find("--record: '" + target + "' is not a regular file"), std::string::npos) << r.out;
  }
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
}

// The window once ended on SIGHUP at once, and the session's recording was lost.
TEST_F(WindowFilesTest, SighupClosesTheWindowAndTheRecordingIsWritten) {
  fs::path file = dir_ / "session.scn", data = dir_ / "data";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("DISPLAY", display_.name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(TRUCKGAME_BIN, TRUCKGAME_BIN, "--window", "--record", file.c_str(), "--data-dir", data.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 300 && !fs::exists(data / "store.db"); ++i) usleep(20000);
  usleep(1500000);  // a few frames into the menu
  kill(pid, SIGHUP);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i, usleep(100000)) ended = waitpid(pid, &status, WNOHANG) == pid;
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "the window did not close within 30 s of SIGHUP";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::ifstream in(file);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("# A session recorded in the window", 0), 0u) << first;
  EXPECT_EQ(modeOf(file), 0600u);
}

// A data folder that cannot be made: the reason on stderr and on the screen.
TEST_F(WindowFilesTest, AStartUpErrorIsShownInTheWindow) {
  std::ofstream(dir_ / "not-a-folder") << "x";
  fs::path shot = dir_ / "error.png";
  CommandResult r = truckgame("--screenshot " + shot.string() + " --data-dir " + (dir_ / "not-a-folder/data").string());
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("truckgame: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("wrote " + shot.string() + " (the start-up error)"), std::string::npos) << r.out;
  ASSERT_TRUE(fs::exists(shot)) << r.out;
  if (const char* keep = std::getenv("SHOTS")) fs::copy_file(shot, fs::path(keep) / "startup-error.png", fs::copy_options::overwrite_existing);
}

}  // namespace
