#pragma once
// Schedules the reminders that invite the player back: on the first run of the install,
// six reminders four hours apart, each with a random text. Every run clears the tray and
// registers the reminder channel. A scheduling the service could not keep whole (a full
// disk) is not marked done, and so is tried again at the next start.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class MobileNotifications : public Behaviour {
 public:
  static void Register(TypeBuilder<MobileNotifications>& t);
  MobileNotifications();
  std::vector<std::string> notificationMessages;  // the reminder texts
  static constexpr const char* ChannelId = "Channel_Id";
  static constexpr int NotificationsCount = 6;
  static constexpr int NotificationIntervalHours = 4;
  void Start() override;

 private:
  void CreateNotificationChannel();
  bool ScheduleNotifications();  // true when every reminder was kept
  std::string GetRandomMessage();
};
