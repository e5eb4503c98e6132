// Kill loop: a child process writes store keys in a loop (integers and floats, now and then
// a flush) and reports each write after it returned; the parent kills it with SIGKILL at
// random moments and checks after every kill that the database opens cleanly and holds
// every reported write; a second loop kills a buyer in the middle of purchases. TRUCK_KILLS
// sets the number of kills per loop (default 50; `./run soak` 1000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

struct Write {
  bool isFloat;
  int32_t ivalue;
  float fvalue;
  bool operator==(const Write& o) const { return isFloat == o.isFloat && ivalue == o.ivalue && fvalue == o.fvalue; }
};

// The child's writes, one after another, reproducible from the seed so that the parent
// knows the one write that may have landed after the last report.
class WriteSequence {
 public:
  WriteSequence(uint64_t seed, int generation) : rng_(seed), generation_(generation) {}
  std::pair<std::string, Write> next() {
    int key = static_cast<int>(rng_() % 64);
    Write w{};
    if (rng_() % 3 == 0) {
      w.isFloat = true;
      w.fvalue = static_cast<float>(generation_) + static_cast<float>(n_ % 1000) * 0.25f;
    } else {
      w.ivalue = generation_ * 100000 + static_cast<int>(n_ % 100000);
    }
    ++n_;
    return {"k" + std::to_string(key), w};
  }
  uint64_t count() const { return n_; }

 private:
  std::mt19937_64 rng_;
  int generation_;
  uint64_t n_ = 0;
};

// The child: writes forever and reports each returned write with one byte.
[[noreturn]] void writerChild(const std::string& dir, int out, uint64_t seed, int generation) {
  Log::get().setEcho(false);
  if (!Store::open(dir).empty()) _exit(3);
  WriteSequence seq(seed, generation);
  for (;;) {
    auto [key, w] = seq.next();
    if (w.isFloat) PlayerPrefs::SetFloat(key, w.fvalue);
    else PlayerPrefs::SetInt(key, w.ivalue);
    if (seq.count() % 97 == 0) PlayerPrefs::Save();
    if (write(out, "w", 1) != 1) _exit(4);
  }
}

// Starts child(fd) in a process of its own, lets it run for a random 0.5 to 30 ms, kills it
// with SIGKILL and returns the report bytes it wrote to fd before it died (-1: it stopped
// by itself).
long runUntilKilled(std::mt19937_64& rng, const std::function<void(int fd)>& child) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    child(fds[1]);
    _exit(5);
  }
  close(fds[1]);
  usleep(static_cast<useconds_t>(500 + rng() % 29500));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  long reported = 0;
  char buf[4096];
  ssize_t got;
  while ((got = read(fds[0], buf, sizeof buf)) > 0) reported += got;
  close(fds[0]);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? reported : -1;
}

int killCount() {
  const char* env = std::getenv("TRUCK_KILLS");
  int n = env ? std::atoi(env) : 50;
  return n > 0 ? n : 50;
}

class KillLoopTest : public ProcessFixture {
 protected:
  // Whatever happens in the loop, no store stays open and the log echoes again.
  void TearDown() override {
    Store::abandon();
    Log::get().setEcho(true);
    ProcessFixture::TearDown();
  }
};

TEST_F(KillLoopTest, EveryReportedWriteSurvivesSigkill) {
  char tmpl[] = "/tmp/killloop-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = std::string(tmpl) + "/data";
  std::mt19937_64 rng(20261223);
  std::map<std::string, Write> expected;
  const int kills = killCount();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(kills > 100 ? 20 : 2);
  int survived = 0;
  long checked = 0;  // returned writes in all
  std::vector<uint64_t> seeds;
  for (int k = 0; k < kills; ++k) seeds.push_back(rng());
  for (int k = 0; k < kills && std::chrono::steady_clock::now() < deadline; ++k) {
    // Each report byte is a write that returned before the kill; the write after the
    // last report may have landed too.
    long reported = runUntilKilled(rng, [&](int fd) { writerChild(dir, fd, seeds[k], k + 1); });
    ASSERT_GE(reported, 0) << "kill " << k << ": the writer stopped by itself";
    checked += reported;
    WriteSequence seq(seeds[k], k + 1);
    for (long i = 0; i < reported; ++i) {
      auto [key, w] = seq.next();
      expected[key] = w;
    }
    auto inFlight = seq.next();
    // The database must open cleanly (nothing set aside) and hold every reported write.
    Log::get().clear();
    Log::get().setEcho(false);
    ASSERT_EQ(Store::open(dir), "") << "kill " << k;
    for (auto& e : Log::get().entries()) ASSERT_NE(e.level, LogLevel::Error) << "kill " << k << ": " << e.text;
    for (auto& [key, w] : expected) {
      Write stored{};
      if (PlayerPrefs::GetFloat(key, -1.0f) != -1.0f) stored = {true, 0, PlayerPrefs::GetFloat(key, -1.0f)};
      else stored = {false, PlayerPrefs::GetInt(key, -1), 0};
      bool ok = stored == w || (key == inFlight.first && stored == inFlight.second);
      ASSERT_TRUE(ok) << "kill " << k << " key " << key << ": stored " << (stored.isFloat ? stored.fvalue : stored.ivalue)
                      << ", last reported " << (w.isFloat ? w.fvalue : w.ivalue);
    }
    if (inFlight.second.isFloat ? PlayerPrefs::GetFloat(inFlight.first, -1.0f) == inFlight.second.fvalue
                                : PlayerPrefs::GetInt(inFlight.first, -1) == inFlight.second.ivalue)
      expected[inFlight.first] = inFlight.second;
    Store::close();
    ++survived;
  }
  Log::get().setEcho(true);
  EXPECT_GE(survived, std::min(kills, 50));
  std::printf("kills survived: %d (%ld returned writes, none lost)\n", survived, checked);
  fs::remove_all(tmpl);
}

// A purchase is two values (coins taken, one more truck owned) in one batch, between plain
// writes. After every kill the two agree, and every purchase that returned is there.
[[noreturn]] void buyerChild(const std::string& dir, int out) {
  Log::get().setEcho(false);
  if (!Store::open(dir).empty()) _exit(3);
  for (uint32_t n = 0;; ++n) {
    {
      PlayerPrefs::Batch purchase;
      PlayerPrefs::SetInt("score", PlayerPrefs::GetInt("score", 1000000) - 7);
      PlayerPrefs::SetInt("owned", PlayerPrefs::GetInt("owned") + 1);
    }
    PlayerPrefs::SetInt("filler" + std::to_string(n % 50), static_cast<int>(n));
    if (n % 61 == 0) PlayerPrefs::Save();
    if (write(out, "p", 1) != 1) _exit(4);
  }
}

TEST_F(KillLoopTest, APurchaseIsWholeAfterEveryKill) {
  char tmpl[] = "/tmp/killbuy-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = std::string(tmpl) + "/data";
  std::mt19937_64 rng(18);
  const int kills = killCount();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(kills > 100 ? 20 : 2);
  int survived = 0, returned = 0;
  for (int k = 0; k < kills && std::chrono::steady_clock::now() < deadline; ++k) {
    long reported = runUntilKilled(rng, [&](int fd) { buyerChild(dir, fd); });
    ASSERT_GE(reported, 0) << "kill " << k << ": the buyer stopped by itself";
    returned += static_cast<int>(reported);
    Log::get().clear();
    Log::get().setEcho(false);
    ASSERT_EQ(Store::open(dir), "") << "kill " << k;
    int owned = PlayerPrefs::GetInt("owned");
    ASSERT_EQ(PlayerPrefs::GetInt("score", 1000000), 1000000 - 7 * owned) << "kill " << k << ": a torn purchase";
    ASSERT_GE(owned, returned) << "kill " << k << ": a returned purchase was lost";
    ASSERT_LE(owned, returned + 1) << "kill " << k;
    returned = owned;
    Store::close();
    ++survived;
  }
  Log::get().setEcho(true);
  EXPECT_GE(survived, std::min(kills, 50));
  std::printf("kills survived with purchases in the loop: %d (%d purchases)\n", survived, returned);
  fs::remove_all(tmpl);
}

}  // namespace
