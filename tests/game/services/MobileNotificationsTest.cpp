/*
 * Runs the reminder scheduling of a one-component scene on a chosen launch time and reads the
 * result back from the test's directory. The scheduling tests start the app through ServiceScene,
 * run one frame so that the component does its work, then compare the kept list, the log and the
 * stored flag. A stop followed by a start in the same directory is a restart, so a later start
 * works on what the earlier one left there.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "MobileNotifications.h"
#include "ServiceScene.h"
#include "platform/store/DiskVfs.h"
#include "platform/store/SaveSchema.h"

namespace {

// The argument lands directly after the type's value, so it has to be empty or begin with a comma,
// as in `, "notificationMessages": []`, to become a further field of the same component.
std::string sceneWith(const std::string& messages) {
  return R"({"objects": [{"name": "Reminders", "components": [{"type": "MobileNotifications")" + messages + "}]}]}";
}

class MobileNotificationsTest : public ServiceScene {
 protected:
  // A list that cannot be read records a failure and comes back empty, so the caller's own size
  // check fails too and a missing result is never dereferenced.
  std::vector<ScheduledNotification> kept() {
    std::string error;
    auto list = LocalNotifications::listIn(dir().path(), error);
    EXPECT_TRUE(list) << error;
    return list ? *list : std::vector<ScheduledNotification>{};
  }
};

TEST_F(MobileNotificationsTest, FirstRunSchedulesSixRemindersFourHoursApartAndTheSecondNone) {
  start(sceneWith(""), *Device::parseLocalTime("2026-03-10 10:00:00"));
  frames();
  const char* times[] = {"2026-03-10 14:00:00", "2026-03-10 18:00:00", "2026-03-10 22:00:00",
                         "2026-03-11 02:00:00", "2026-03-11 06:00:00", "2026-03-11 10:00:00"};
  auto list = kept();
  ASSERT_EQ(list.size(), 6u);
  std::vector<std::string> texts = MobileNotifications().notificationMessages;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Device::formatLocalTime(list[i].fireTime), times[i]);
    EXPECT_EQ(list[i].title, "It's Time to Play!");
    EXPECT_EQ(list[i].channel, "Channel_Id");
    EXPECT_NE(std::find(texts.begin(), texts.end(), list[i].text), texts.end()) << list[i].text;
    EXPECT_EQ(logCount("Notification " + std::to_string(i + 1) + " scheduled for: " + times[i]), 1);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("NotificationsScheduled"), 1);
  EXPECT_EQ(logCount("Notifications scheduled successfully."), 1);

  stop();
  start(sceneWith(""), *Device::parseLocalTime("2026-03-10 11:00:00"));
  frames();
  EXPECT_EQ(logCount("Notification channel created or already exists."), 1);
  EXPECT_EQ(logCount("Notifications have already been scheduled."), 1);
  EXPECT_EQ(kept().size(), 6u) << "nothing new, nothing shown yet";

  stop();
  // At 20:00 the reminders of 14:00 and 18:00 are past and the one of 22:00 is next, which leaves
  // 6 - 2 = 4.
  start(sceneWith(""), *Device::parseLocalTime("2026-03-10 20:00:00"));
  frames();
  EXPECT_EQ(kept().size(), 4u) << "the two reminders already shown are cleared from the tray";
}

TEST_F(MobileNotificationsTest, RemindersLostWithADamagedFileAreScheduledAgainOnce) {
  start(sceneWith(""), *Device::parseLocalTime("2026-03-10 10:00:00"));
  frames();
  ASSERT_EQ(kept().size(), 6u);
  stop();
  { std::ofstream(dir().file("notifications.db"), std::ios::trunc) << "damaged by a full disk long ago"; }
  std::filesystem::remove(dir().file("notifications.db-wal"));
  // Opened here first because start() asserts that opening reports nothing, so the message about
  // the moved file would end it. The flag lives in the store, which was not damaged, and is still
  // set at the next start.
  EXPECT_NE(LocalNotifications::instance().open(dir().path()).find("moved to"), std::string::npos);
  start(sceneWith(""), *Device::parseLocalTime("2026-03-10 11:00:00"));
  frames();
  EXPECT_EQ(kept().size(), 6u) << "the store said scheduled, but the reminders were gone";
  EXPECT_EQ(logCount("Notifications have already been scheduled."), 0);

  stop();
  start(sceneWith(""), *Device::parseLocalTime("2026-03-10 11:30:00"));
  frames();
  EXPECT_EQ(logCount("Notifications have already been scheduled."), 1);
  EXPECT_EQ(kept().size(), 6u) << "scheduled again once, not at every start";
}

TEST_F(MobileNotificationsTest, TheTextsAreTheNineteenInOrderWithTypographicApostrophes) {
  MobileNotifications m;
  ASSERT_EQ(m.notificationMessages.size(), 19u);
  EXPECT_EQ(m.notificationMessages[1], "Don\xE2\x80\x99t forget to collect your daily rewards!");
  EXPECT_EQ(m.notificationMessages[3], "You've got rewards waiting! Claim them now!");
  EXPECT_EQ(m.notificationMessages[18], "Power-ups are ready! Dive back in!");
  int curly = 0;
  // Adds one for a text with at least one curly apostrophe, however many it holds.
  for (auto& t : m.notificationMessages) curly += t.find("\xE2\x80\x99") != std::string::npos;
  EXPECT_EQ(curly, 6);
}

TEST_F(MobileNotificationsTest, OneTextOrNoneStillSchedulesSix) {
  struct Case {
    const char* list;
    const char* text;
    int warnings;
  };
  const Case cases[] = {{R"(, "notificationMessages": ["Only this"])", "Only this", 0},
                        {R"(, "notificationMessages": [])", "", 1}};
  for (const Case& c : cases) {
    // The new directory drops the flag and reminders of the case before; otherwise the second case
    // would find its scheduling already done.
    freshInstall();
    start(sceneWith(c.list));
    frames();
    auto list = kept();
    ASSERT_EQ(list.size(), 6u) << c.list;
    for (auto& n : list) EXPECT_EQ(n.text, c.text);
    EXPECT_EQ(warnings(), c.warnings) << c.list;
    EXPECT_EQ(logCount("Notifications scheduled successfully."), 1);
  }
}

// On a disk that fills up while the reminders are written, the flag is set only when all
// six were kept, a line is logged only for reminders kept, and the next start with room
// schedules the six (never more).
TEST_F(MobileNotificationsTest, ASchedulingTheDiskRefusedIsNotMarkedDoneAndIsTriedAgain) {
  int refused = 0;
  for (int extraKb = 0; extraKb <= 96; extraKb += 12) {
    SCOPED_TRACE(std::to_string(extraKb) + " KB of room");
    freshInstall();
    start(sceneWith(""), *Device::parseLocalTime("2026-03-10 10:00:00"));
    // Set only after start() has opened the databases, so the limit meets just what the frame
    // writes. It is a total, not an allowance: with extraKb 24 it is the present use plus 24,576
    // bytes.
    storage::setDiskLimit(storage::diskUsed() + extraKb * 1024);
    frames();
    const bool flagged = Save::NotificationsScheduled.stored();
    int lines = 0;
    for (const LogEntry& e : Log::get().entries())
      lines += e.text.rfind("Notification ", 0) == 0 && e.text.find(" scheduled for: ") != std::string::npos;
    const size_t keptNow = kept().size();
    // A partial result counts as refused: with one to five reminders kept the flag must still be
    // unset, or the next start would not complete the six.
    EXPECT_EQ(flagged, keptNow == 6u) << keptNow << " reminders kept";
    EXPECT_EQ(lines, flagged ? 6 : 0);
    EXPECT_EQ(logCount("Notifications scheduled successfully."), flagged ? 1 : 0);
    refused += !flagged;
    stop();
    storage::setDiskLimit(-1);
    start(sceneWith(""), *Device::parseLocalTime("2026-03-10 10:30:00"));
    frames();
    EXPECT_EQ(kept().size(), 6u);
    EXPECT_TRUE(Save::NotificationsScheduled.stored());
    EXPECT_EQ(logCount("Notifications have already been scheduled."), flagged ? 1 : 0);
    stop();
  }
  std::printf("9 disk sizes (0 to 96 KB of room): %d refused the reminders at the first start (flag not set, no line logged); "
              "all 9 had the six at the next\n", refused);
  EXPECT_GT(refused, 0) << "no disk size refused the reminders: the test shows nothing";
}

}  // namespace
