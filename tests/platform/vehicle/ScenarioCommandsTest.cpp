// The physics scenario commands, end to end through the truckgame binary on a fixture
// scene (engine components only).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Played {
  int exitCode = -1;
  std::string out;
};

Played play(const std::string& scenario) {
  std::string dir = std::string(TRUCK_SOURCE_DIR) + "/tests/platform/vehicle/fixtures";
  std::string cmd = std::string(TRUCKGAME_BIN) + " --scenes " + dir + "/scenes --quiet " + dir + "/" + scenario + " 2>&1";
  Played r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(PhysicsScenarioCommands, DriveWalkTeleportAndSpeedChecksPass) {
  Played r = play("yard.scn");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("1 passed, 0 failed"), std::string::npos) << r.out;
}

TEST(PhysicsScenarioCommands, OutOfRangeDriveInputIsAMalformedLine) {
  Played r = play("bad_drive.scn");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.out.find("bad_drive.scn:2: drive: bad number '2'"), std::string::npos) << r.out;
}

}  // namespace
