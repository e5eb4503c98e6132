/*
 * Checks the reminder store against a database on disk: what outlasts a close and reopen, what
 * clearing the tray removes, and how a file that can't be used is reported. The tests share the
 * one LocalNotifications instance, which SetUp opens on a temporary directory and TearDown closes,
 * so a test that closes it must open it again before scheduling. Results are read back through the
 * static listIn and channelsIn, which take the directory instead of the instance. open() answers
 * with a report string that is empty when there was nothing to report.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/store/DiskVfs.h"

#include "platform/analytics/TempDir.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/notifications/LocalNotifications.h"
#include "support/ProcessFixture.h"

namespace {

const NotificationChannel kChannel{"Channel_Id", "Notification Channel", "Reminder Notifications", 3};

class LocalNotificationsTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    ASSERT_EQ(service().open(dir_.path()), "");
  }
  void TearDown() override {
    // Closed while dir_ still exists, since members are destroyed only after TearDown returns. A
    // test may have closed the store already, so close() has to accept a second call.
    service().close();
    ProcessFixture::TearDown();
  }
  static LocalNotifications& service() { return LocalNotifications::instance(); }
  // A failed listing fails the test with its error text, then gives an empty list so the caller
  // can go on. That check is what tells a failed read from nothing kept.
  std::vector<ScheduledNotification> kept() {
    std::string error;
    auto list = LocalNotifications::listIn(dir_.path(), error);
    EXPECT_TRUE(list) << error;
    return list ? *list : std::vector<ScheduledNotification>{};
  }
  int64_t now() { return Device::get().localNow(); }
  TempDir dir_;
};

TEST_F(LocalNotificationsTest, RemindersSurviveARestartInSchedulingOrder) {
  service().registerChannel(kChannel);
  // The first reminder fires later than the second, so scheduling order and firing order differ
  // and the checks can tell them apart.
  EXPECT_GT(service().schedule("It's Time to Play!", "b", now() + 200, "Channel_Id"), 0);
  EXPECT_GT(service().schedule("It's Time to Play!", "a", now() + 100, "Channel_Id"), 0);
  service().close();
  ASSERT_EQ(service().open(dir_.path()), "");
  auto list = kept();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].text, "b");
  EXPECT_EQ(list[1].text, "a");
  EXPECT_EQ(list[1].fireTime, now() + 100);
  EXPECT_EQ(list[0].channel, "Channel_Id");
}

TEST_F(LocalNotificationsTest, ClearingTheTrayRemovesShownRemindersAndKeepsComingOnes) {
  service().registerChannel(kChannel);
  // The three times straddle the present: one past, one exactly now, one a single unit ahead. A
  // reminder due exactly now counts as shown.
  service().schedule("t", "shown", now() - 1, "Channel_Id");
  service().schedule("t", "due now", now(), "Channel_Id");
  service().schedule("t", "later", now() + 1, "Channel_Id");
  service().cancelAllDisplayedNotifications();
  auto list = kept();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "later");
}

TEST_F(LocalNotificationsTest, RegisteringAChannelAgainIsHarmlessAndUnknownChannelsAreRefused) {
  service().registerChannel(kChannel);
  service().registerChannel(kChannel);
  std::string error;
  auto channels = LocalNotifications::channelsIn(dir_.path(), error);
  ASSERT_TRUE(channels) << error;
  ASSERT_EQ(channels->size(), 1u);
  EXPECT_EQ((*channels)[0].name, "Notification Channel");
  EXPECT_EQ((*channels)[0].description, "Reminder Notifications");
  EXPECT_EQ((*channels)[0].importance, 3);
  // A refusal returns -1, where success gives a number above 0, and it must leave nothing in the
  // database.
  EXPECT_EQ(service().schedule("t", "x", now() + 5, "Other"), -1);
  EXPECT_TRUE(kept().empty());
}

TEST_F(LocalNotificationsTest, AnUnreadableDatabaseIsSetAsideAndReported) {
  // The store lets go of the file before its contents are replaced. The inner scope then destroys
  // the stream, which writes the text out before open() reads it.
  service().close();
  { std::ofstream(dir_.file("notifications.db"), std::ios::trunc) << "this is not a database, just some text"; }
  // A report does not mean the store stayed shut: the bad file is renamed, a new one is opened,
  // and isOpen() is checked separately.
  std::string report = service().open(dir_.path());
  EXPECT_NE(report.find("moved to"), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::exists(dir_.file("notifications.db.bad")));
  EXPECT_TRUE(service().remindersLost());
  ASSERT_TRUE(service().isOpen()) << "a fresh database is used";
  service().registerChannel(kChannel);
  EXPECT_GT(service().schedule("t", "x", now() + 5, "Channel_Id"), 0);
  EXPECT_FALSE(service().remindersLost()) << "kept again once one is scheduled";
}

TEST_F(LocalNotificationsTest, ADatabaseThatCannotBeOpenedOrWrittenIsLeftAsItIs) {
  service().registerChannel(kChannel);
  service().schedule("t", "kept", now() + 5, "Channel_Id");
  service().close();
  namespace fs = std::filesystem;
  // make sets up the fault while the store is closed, undo takes it away, and message must appear
  // in what open() returned in between.
  struct Case {
    const char* name;
    std::function<void()> make, undo;
    const char* message;
  };
  const fs::path db = dir_.file("notifications.db"), moved = dir_.file("elsewhere.db");
  // The lambdas hold db and moved by reference, so both must outlive the table. fs::remove accepts
  // a missing file, so undo works whether or not the failed open left one behind.
  const std::vector<Case> cases = {
      {"full disk for a new file", [&] { fs::rename(db, moved); storage::setDiskFull(true); },
       [&] { storage::setDiskFull(false); fs::remove(db); fs::rename(moved, db); }, "the disk is full"},
      {"read error", [] { storage::setReadFaults(true); }, [] { storage::setReadFaults(false); }, "disk I/O error"},
      {"dangling link", [&] { fs::rename(db, moved); fs::create_symlink(dir_.file("nowhere"), db); },
       [&] { fs::remove(db); fs::rename(moved, db); }, "cannot be reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    std::string report = service().open(dir_.path());
    // Undone before the checks, so an ASSERT that ends the test can't leave a storage fault
    // switched on.
    c.undo();
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_NE(report.find("left as it is"), std::string::npos) << report;
    EXPECT_FALSE(fs::exists(dir_.file("notifications.db.bad")));
    EXPECT_FALSE(service().remindersLost());
    // An empty report and the one old reminder show that the failed open did not alter the file.
    ASSERT_EQ(service().open(dir_.path()), "");
    ASSERT_EQ(kept().size(), 1u);
    service().close();
  }
}

TEST_F(LocalNotificationsTest, AnAbsentDatabaseListsNothing) {
  // SetUp has already opened dir_, so a directory without a database has to be a second one.
  TempDir empty;
  std::string error;
  auto list = LocalNotifications::listIn(empty.path(), error);
  ASSERT_TRUE(list) << error;
  EXPECT_TRUE(list->empty());
  EXPECT_FALSE(std::filesystem::exists(empty.file("notifications.db"))) << "listing creates nothing";
}

}  // namespace
