#pragma once
// The device's local-notification service: channels, reminders scheduled for a local
// date and time, and the tray of reminders already shown. The default implementation
// (LocalNotifications.h) keeps everything in the data directory across restarts.
#include <cstdint>
#include <string>
#include <vector>

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the service's default importance level
};

struct ScheduledNotification {
  int64_t id = 0;
  std::string channel;
  std::string title;
  std::string text;
  int64_t fireTime = 0;  // local time, seconds (Device::formatLocalTime)
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // The installed service (the local one unless a test installed another).
  static NotificationService& get();
  static void install(NotificationService* service);  // nullptr: back to the local one

  // Whether reminders kept before were lost since the app started (their file was damaged
  // and set aside): whatever the game remembers about scheduling them no longer holds.
  virtual bool remindersLost() const { return false; }
  // Removes the app's reminders already shown in the tray; those still to come stay.
  virtual void cancelAllDisplayedNotifications() = 0;
  // Registers a channel; registering an existing id again updates it and is harmless.
  // False when the service could not keep it.
  virtual bool registerChannel(const NotificationChannel& channel) = 0;
  // Removes the channel's reminders still to come (those of a scheduling that failed or
  // was cut short); false when the service could not.
  virtual bool cancelScheduled(const std::string& channelId) = 0;
  // Schedules a reminder on a registered channel; returns its id, or -1 when refused.
  virtual int64_t schedule(const std::string& title, const std::string& text, int64_t fireTime,
                           const std::string& channelId) = 0;
};
