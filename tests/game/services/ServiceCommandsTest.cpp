// The analytics and notification scenario commands, run through truckgame on the real
// menu scene: what they accept, and that a check that does not hold fails with a clear line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/analytics/TempDir.h"
#include "support/RunCommand.h"

namespace {

// Runs from the source directory, so relative paths in the program resolve there. Only the output
// is returned; the exit code is dropped, so callers judge by the text.
std::string run(const std::string& args) {
  return runCommand(std::string("cd ") + TRUCK_SOURCE_DIR + " && " + TRUCKGAME_BIN + " " + args).out;
}

std::string runScenario(const TempDir& dir, const std::string& text, const std::string& options = "") {
  std::string file = dir.file("case.scn");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // truckgame reads it.
  std::ofstream(file) << text;
  return run(options + " --quiet " + file);
}

TEST(ServiceCommandsTest, ChecksHoldOrFailWithWhatWasFound) {
  // One step lets the scene schedule its reminders from 10:00, the first for 14:00. The call then
  // sends one panel_open event with panel_name "lightson".
  const std::string menu = "clock \"2026-01-01 10:00:00\"\nlaunch scene 1\nstep\ncall MenuManager.MenuFunction \"lightson\"\n";
  struct Case {
    std::string lines;
    std::string output;  // a part of the output
  };
  // A reminder's time may be off by 60 seconds: 14:01:00 is accepted for 14:00:00 and 14:01:01 is
  // refused. "*" accepts whichever text was picked. After kill the six reminders are still there.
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
    // A new directory per case keeps reminders and events from reaching the next one.
    TempDir dir;
    std::string out = runScenario(dir, c.lines);
    EXPECT_NE(out.find(c.output), std::string::npos) << c.lines << "---\n" << out;
  }
}

TEST(ServiceCommandsTest, NotificationsOptionListsTheRemindersOfADataDirectory) {
  TempDir dir;
  std::string data = dir.file("data");
  // The first process leaves the reminders in the data directory; the second, below, only lists
  // them.
  ASSERT_NE(runScenario(dir, "launch scene 1\nstep\n", "--data-dir " + data).find("1 passed"), std::string::npos);
  std::string out = run("--notifications --data-dir " + data);
  EXPECT_NE(out.find("Channel_Id  \"Notification Channel\"  \"Reminder Notifications\"  importance 3"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Scheduled reminders: 6"), std::string::npos) << out;
  // The pattern ends at the opening quote because the text of a reminder is not fixed.
  EXPECT_NE(out.find("  1  2026-01-01 14:00:00  Channel_Id  \"It's Time to Play!\"  \""), std::string::npos) << out;
  // Six steps of four hours from 10:00 end at 10:00 the next day.
  EXPECT_NE(out.find("  6  2026-01-02 10:00:00"), std::string::npos) << out;

  // The journals go first, so that the overwritten file alone decides the result.
  for (const char* journal : {"data/notifications.db-wal", "data/notifications.db-shm"})
    std::filesystem::remove(dir.file(journal));
  std::ofstream(dir.file("data/notifications.db"), std::ios::trunc) << "not a database at all, only some words";
  // The two options stand in the other order than above; both orders must work.
  out = run("--data-dir " + data + " --notifications");
  EXPECT_NE(out.find("cannot read the notifications in " + data), std::string::npos) << out;
}

}  // namespace
