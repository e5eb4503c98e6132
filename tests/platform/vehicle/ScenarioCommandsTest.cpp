// The physics scenario commands, end to end through the truckgame binary on a fixture
// scene (engine components only).
#include <gtest/gtest.h>

#include "support/RunCommand.h"
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using Played = CommandResult;

Played play(const std::string& scenario) {
  std::string dir = std::string(TRUCK_SOURCE_DIR) + "/tests/platform/vehicle/fixtures";
  return runCommand(std::string(TRUCKGAME_BIN) + " --scenes " + dir + "/scenes --quiet " + dir + "/" + scenario);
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
