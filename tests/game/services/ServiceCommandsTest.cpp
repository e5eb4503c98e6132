// The analytics and notification scenario commands, run through truckgame on the real
// menu scene: what they accept, and that a check that does not hold fails with a clear line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/analytics/TempDir.h"

namespace {

std::string runScenario(const TempDir& dir, const std::string& text) {
  std::string file = dir.file("case.scn");
  std::ofstream(file) << text;
  std::string cmd = std::string("cd ") + TRUCK_SOURCE_DIR + " && " + TRUCKGAME_BIN + " --quiet " + file + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

TEST(ServiceCommandsTest, ChecksHoldOrFailWithWhatWasFound) {
  const std::string menu = "clock \"2026-01-01 10:00:00\"\nlaunch scene 1\nstep\ncall MenuManager.MenuFunction \"lightson\"\n";
  struct Case {
    std::string lines;
    std::string output;  // a part of the output
  };
  const Case cases[] = {
      {"expect eventcount panel_open many\n", "usage: expect eventcount NAME N"},
      {"analytics start sometimes\nlaunch\n", "usage: analytics start ok|missing|fault|cancel"},
      {"expect event panel_open lightson\n", "expected PARAM=VALUE, got 'lightson'"},
      {menu + "expect event panel_open panel_name=lightson\nexpect eventcount panel_open 1\n", "1 passed, 0 failed"},
      {menu + "expect event panel_open panel_name=lightsoff\n", "got panel_open panel_name=\"lightson\""},
      {menu + "expect event Current_Level\n", "no Current_Level event (sent: panel_open)"},
      {menu + "expect notification 1 \"It's Time to Play!\" \"*\" \"2026-01-01 14:01:00\"\n", "1 passed, 0 failed"},
      {menu + "expect notification 1 \"It's Time to Play!\" \"*\" \"2026-01-01 14:01:01\"\n", "at 2026-01-01 14:00:00"},
      {menu + "expect notification 7 \"It's Time to Play!\" \"*\" \"2026-01-01 14:00:00\"\n", "got 6 reminders scheduled"},
      {menu + "kill\nexpect notifications 6\n", "1 passed, 0 failed"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string out = runScenario(dir, c.lines);
    EXPECT_NE(out.find(c.output), std::string::npos) << c.lines << "---\n" << out;
  }
}

}  // namespace
