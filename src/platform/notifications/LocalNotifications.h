#pragma once
// The local notification service: channels and reminders in an SQLite database of their
// own (notifications.db in the data directory), so scheduled reminders survive restarts
// as a phone keeps them. A reminder counts as shown once the device clock has reached its
// fire time; clearing the tray deletes the shown ones. Until a data directory is opened,
// the store's directory is used once the store is open.
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/Notifications.h"

struct sqlite3;

class LocalNotifications : public NotificationService {
 public:
  static LocalNotifications& instance();
  ~LocalNotifications() override;

  // Opens (or creates) notifications.db in dir. A damaged file, or one that is not a
  // notification database, is renamed aside and reported, then a fresh one is used; a file
  // that cannot be opened or written (permission, a full disk) is left as it is and the
  // service tries again at its next call. "" or the problem.
  std::string open(const std::string& dir);
  void close();
  bool isOpen() const { return db_ != nullptr; }

  bool remindersLost() const override { return remindersLost_; }
  void cancelAllDisplayedNotifications() override;
  bool registerChannel(const NotificationChannel& channel) override;
  bool cancelScheduled(const std::string& channelId) override;
  int64_t schedule(const std::string& title, const std::string& text, int64_t fireTime,
                   const std::string& channelId) override;

  // Reminders kept in dir's database (scheduled or shown, not yet cleared), in scheduling
  // order; reads the file without opening the service. nullopt + error when unreadable;
  // an absent database holds none.
  static std::optional<std::vector<ScheduledNotification>> listIn(const std::string& dir, std::string& error);
  static std::optional<std::vector<NotificationChannel>> channelsIn(const std::string& dir, std::string& error);

 private:
  LocalNotifications() = default;
  bool ensureOpen();
  void warnOnce(const std::string& what);

  sqlite3* db_ = nullptr;
  bool warned_ = false;
  bool remindersLost_ = false;
};
