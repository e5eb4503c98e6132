// The local crash reporter: log lines and crash records appended to crash.log. The
// handlers for uncaught exceptions and fatal signals write through a descriptor opened in
// advance. The signal handler runs on a stack of its own (so a stack overflow is recorded
// too) and writes the scene, the frame and a backtrace with calls that need no allocation
// (write, time, backtrace once primed, raise).
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/ProcessState.h"

namespace {
std::atomic<int> crashFd{-1};
// crash.log of the data directory from the moment the game knows it (before the analytics
// service starts): where a crash is recorded while crashFd is not open. Before even that,
// a crash is recorded on stderr.
std::atomic<int> earlyFd{-1};

// A restart of the game within the process (the scenario runner) starts without one.
const bool earlyReset = (ProcessState::add([] {
                           if (int fd = earlyFd.exchange(-1); fd >= 0) ::close(fd);
                         }),
                         true);

int recordFd() {
  int fd = crashFd.load();
  if (fd < 0) fd = earlyFd.load();
  return fd >= 0 ? fd : STDERR_FILENO;
}
std::atomic<bool> fatalFlag{false};
volatile std::sig_atomic_t recordWritten = 0;  // the terminate handler wrote; abort() then adds nothing
std::terminate_handler previousTerminate = nullptr;
bool handlersInstalled = false;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

// Appends decimal digits of v to buf at pos (async-signal-safe).
size_t putNumber(char* buf, size_t pos, long long v) {
  char digits[24];
  size_t n = 0;
  bool neg = v < 0;
  unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do digits[n++] = static_cast<char>('0' + u % 10), u /= 10;
  while (u);
  if (neg) buf[pos++] = '-';
  while (n) buf[pos++] = digits[--n];
  return pos;
}

size_t putText(char* buf, size_t pos, const char* s) {
  while (*s) buf[pos++] = *s++;
  return pos;
}

void writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

constexpr int kBacktraceFrames = 48;

// Copies at most n characters of s (no allocation).
size_t putTextUpTo(char* buf, size_t pos, const char* s, size_t n) {
  for (size_t i = 0; i < n && s[i]; ++i) buf[pos++] = s[i];
  return pos;
}

extern "C" void onFatalSignal(int sig) {
  int fd = recordFd();
  if (!recordWritten) {
    void* frames[kBacktraceFrames];
    int depth = backtrace(frames, kBacktraceFrames);
    const Engine& engine = Engine::get();
    const Scene* scene = engine.activeScene();
    char buf[384];
    size_t pos = putText(buf, 0, "unix time ");
    pos = putNumber(buf, pos, static_cast<long long>(std::time(nullptr)));
    pos = putText(buf, pos, " FATAL signal ");
    pos = putNumber(buf, pos, sig);
    pos = putText(buf, pos, " (");
    pos = putText(buf, pos, signalName(sig));
    pos = putText(buf, pos, ") in scene \"");
    pos = putTextUpTo(buf, pos, scene ? scene->name.c_str() : "", 120);
    pos = putText(buf, pos, "\" at frame ");
    pos = putNumber(buf, pos, static_cast<long long>(engine.frameCount()));
    pos = putText(buf, pos, "; backtrace of ");
    pos = putNumber(buf, pos, depth);
    pos = putText(buf, pos, " calls follows\n");
    writeAll(fd, buf, pos);
    backtrace_symbols_fd(frames, depth, fd);
  }
  // SA_RESETHAND put the default action back: this ends the process as the signal would have.
  std::raise(sig);
}

// One line per record: a newline inside the text becomes "\n".
std::string oneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c != '\r') out += c;
  }
  return out;
}

std::string stamped(const std::string& text) {
  return Device::formatLocalTime(Device::get().localNow()) + " " + oneLine(text) + "\n";
}

void onTerminate() {
  std::string what = "std::terminate called with no exception";
  if (auto ex = std::current_exception()) {
    try {
      std::rethrow_exception(ex);
    } catch (const std::exception& e) {
      what = std::string("uncaught exception: ") + e.what();
    } catch (...) {
      what = "uncaught exception of a type that is not std::exception";
    }
  }
  std::string line = stamped((fatalFlag ? "FATAL " : "ERROR ") + what);
  writeAll(recordFd(), line.data(), line.size());
  recordWritten = 1;
  if (previousTerminate) previousTerminate();
  std::abort();
}

// The handler's own stack: an overflow of the thread's stack leaves none to run on.
alignas(16) char signalStack[64 * 1024];

void installHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  previousTerminate = std::set_terminate(onTerminate);
  void* prime[1];
  backtrace(prime, 1);  // loads the unwinder now: inside the handler nothing may be loaded
  (void)Engine::get();  // and nothing made: the handler names the engine's scene and frame
  stack_t ss{};
  ss.ss_sp = signalStack;
  ss.ss_size = sizeof signalStack;
  ::sigaltstack(&ss, nullptr);
  for (int sig : kFatalSignals) {
    struct sigaction sa {};
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    ::sigaction(sig, &sa, nullptr);
  }
}
}  // namespace

void LocalCrashReporter::installEarly() { installHandlers(); }

std::string LocalCrashReporter::recordCrashesIn(const std::string& dir) {
  std::string path = (std::filesystem::path(dir) / "crash.log").string(), why;
  int fd = files::openRegular(path, O_WRONLY | O_APPEND | O_CREAT, why);
  if (fd < 0) return path + " " + why;
  if (int old = earlyFd.exchange(fd); old >= 0) ::close(old);
  installHandlers();
  return "";
}

LocalCrashReporter::LocalCrashReporter() = default;
LocalCrashReporter::~LocalCrashReporter() { close(); }

std::string LocalCrashReporter::open(const std::string& dir) {
  close();
  std::string path = (std::filesystem::path(dir) / "crash.log").string();
  std::string why;
  int fd = files::openRegular(path, O_WRONLY | O_APPEND | O_CREAT, why);
  if (fd < 0) return path + " " + why;
  crashFd.store(fd);
  installHandlers();
  return "";
}

void LocalCrashReporter::close() {
  int fd = crashFd.exchange(-1);
  if (fd >= 0) ::close(fd);
}

bool LocalCrashReporter::isOpen() const { return crashFd.load() >= 0; }

void LocalCrashReporter::setReportUncaughtExceptionsAsFatal(bool on) { fatalFlag = on; }
bool LocalCrashReporter::reportsUncaughtExceptionsAsFatal() const { return fatalFlag; }

void LocalCrashReporter::log(const std::string& line) {
  int fd = crashFd.load();
  if (fd < 0) return;
  std::string text = stamped(line);
  writeAll(fd, text.data(), text.size());
}
