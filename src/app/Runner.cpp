#include "app/Runner.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/GameApp.h"
#include "app/scenario/Script.h"
#include "platform/core/Debug.h"
#include "platform/frontend/FrameLoop.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// A stop request (SIGTERM, SIGINT, SIGHUP) to the runner goes on to the game child running
// a file; the runner then waits for it, removes its temporary directory and stops as asked.
volatile std::sig_atomic_t runningChild = 0;
volatile std::sig_atomic_t stopSignal = 0;
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void forwardStop(int sig) {
  stopSignal = sig;
  if (runningChild > 0) ::kill(static_cast<pid_t>(runningChild), sig);
}

void setStopHandlers(void (*handler)(int)) {
  for (int sig : kStopSignals) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: the wait below sees the interruption and goes on waiting
    ::sigaction(sig, &sa, nullptr);
  }
}

// Ends the runner with the stop signal it was sent, as if it had not caught it.
[[noreturn]] void stopAsAsked() {
  std::fflush(stdout);
  int sig = static_cast<int>(stopSignal);
  setStopHandlers(SIG_DFL);
  ::raise(sig);
  _exit(128 + sig);
}

// Temporary data directories are named after the runner that made them.
const char kTempPrefix[] = "truckgame-scn-";

// A fresh empty data directory for one file (removed afterwards).
std::string makeTempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/" + kTempPrefix +
                     std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

#ifndef __EMSCRIPTEN__
// A runner killed outright cannot remove its directory: the next one removes those of
// runners that are gone (ours only, by owner).
void removeDirsOfGoneRunners() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(fs::temp_directory_path(ec), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(kTempPrefix, 0) != 0) continue;
    long pid = std::strtol(name.c_str() + sizeof kTempPrefix - 1, nullptr, 10);
    struct stat st {};
    if (pid <= 0 || ::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignore;
    fs::remove_all(it->path(), ignore);
  }
}

// Stop signals wait (pending) while blocked: across the fork, until each side is ready.
void blockStopSignals(bool block) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  ::sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}
#endif

// Runs one file in a child process so it starts from a fresh process state.
bool runInChild(const std::string& file, const RunnerOptions& o) {
  std::string dir = o.dataDir;
  bool temp = dir.empty();
  if (temp && (dir = makeTempDir()).empty()) {
    std::printf("ERROR %s: cannot create a temporary data directory: %s\n", file.c_str(), std::strerror(errno));
    return false;
  }
  std::fflush(stdout);
  std::fflush(stderr);
#ifdef __EMSCRIPTEN__
  // WebAssembly has no processes: the file runs in this one, whose session first puts the
  // process state back to its start values (as a launch in a scenario does).
  bool ok = scn::runFile(file, dir, o);
  std::fflush(stdout);
  std::fflush(stderr);
#else
  pid_t parent = getpid();
  blockStopSignals(true);
  pid_t pid = fork();
  if (pid < 0) {
    blockStopSignals(false);
    std::printf("ERROR %s: cannot start a process: %s\n", file.c_str(), std::strerror(errno));
    if (temp) std::filesystem::remove_all(dir);
    return false;
  }
  if (pid == 0) {
    // A stop request that came meanwhile is pending: it ends the child once unblocked here.
    setStopHandlers(SIG_DFL);
    blockStopSignals(false);
    // The child goes with its runner, even one killed outright (checked after asking, for
    // a runner gone before the request was made).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    bool ok = scn::runFile(file, dir, o);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(ok ? 0 : 1);
  }
  runningChild = pid;
  blockStopSignals(false);  // a request that came while forking is forwarded now
  if (stopSignal) ::kill(pid, static_cast<int>(stopSignal));  // asked to stop before that
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  runningChild = 0;
  bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (WIFSIGNALED(status) && !stopSignal) {
    std::printf("FAIL %s: the game crashed (signal %d: %s)\n", file.c_str(), WTERMSIG(status),
                strsignal(WTERMSIG(status)));
    std::fflush(stdout);
  }
#endif
  if (temp) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  if (stopSignal) stopAsAsked();
  return ok;
}

}  // namespace

int runScenarioFiles(const std::vector<std::string>& files, const RunnerOptions& o) {
  int passed = 0, failed = 0;
#ifndef __EMSCRIPTEN__
  removeDirsOfGoneRunners();
#endif
  setStopHandlers(forwardStop);
  for (auto& f : files) (runInChild(f, o) ? passed : failed)++;
  setStopHandlers(SIG_DFL);
  std::printf("%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return failed == 0 ? 0 : 1;
}

int playHeadless(const RunnerOptions& o) {
  GameOptions g{o.dataDir.empty() ? Store::defaultDataDir() : o.dataDir, o.baseDir, o.seed};
  FrameLoop loop;
  if (std::string err = GameApp::startPlay(loop, g, 0); !err.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", err.c_str());
    return 1;
  }
  for (int i = 0; i < 60; ++i)
    if (!loop.frame(1.0 / o.fps, false)) break;
  Debug::LogWarning("Headless play stops after one second; play scenario files to go further");
  FrameLoop::end();
  return 0;
}
