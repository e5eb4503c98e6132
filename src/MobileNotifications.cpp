/*
 * Clears displayed notifications and registers the channel at each Start, then decides from a
 * saved flag and the service's report of lost reminders whether to schedule a batch. Scheduling is
 * all or nothing: one refused reminder cancels the channel's batch and the flag is not written.
 * The texts come from a list that the constructor fills and the type registration exposes as a
 * field.
 */
#include "MobileNotifications.h"

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Random.h"
#include "platform/notifications/Notifications.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"

MobileNotifications::MobileNotifications()
    : notificationMessages{
          "Your energy is full! Continue your adventure!",
          "Don\u2019t forget to collect your daily rewards!",
          "New challenges await! Let\u2019s dive in!",
          "You've got rewards waiting! Claim them now!",
          "Exciting rewards are just a tap away!",
          "Boost your progress! Start playing now!",
          "Your adventure isn\u2019t over yet! Join the fun!",
          "The competition is heating up! Play now!",
          "Unlock new achievements! Don\u2019t miss out!",
          "Time to build, explore, and conquer!",
          "Your friends are ahead! Catch up today!",
          "Special events are live! Don\u2019t miss out!",
          "Double rewards are waiting for you!",
          "Complete your daily tasks and win rewards!",
          "Your next big win is just a game away!",
          "Amazing bonuses are here! Tap to play!",
          "Upgrade your skills and climb the leaderboard!",
          "Your journey awaits! Let\u2019s get started!",
          "Power-ups are ready! Dive back in!",
      } {}

void MobileNotifications::Start() {
  Debug::Log("App started. Checking notification scheduling...");
  NotificationService::get().cancelAllDisplayedNotifications();
  // Comes before any scheduling, because each reminder names this channel by ChannelId.
  CreateNotificationChannel();
  // Reminders lost with a damaged notifications file are scheduled again.
  if (Save::NotificationsScheduled.stored() && !NotificationService::get().remindersLost()) {
    Debug::Log("Notifications have already been scheduled.");
    return;
  }
  Debug::Log("No notifications found. Scheduling now...");
  if (!ScheduleNotifications()) {
    Debug::LogWarning("MobileNotifications: the reminders could not all be scheduled; they are tried again "
                      "at the next start");
    return;
  }
  // Reached only once the whole batch was accepted. Writing the flag before that would let the
  // next Start return early with reminders missing.
  Save::NotificationsScheduled.set(1);
  PlayerPrefs::Save();
  Debug::Log("Notifications scheduled successfully.");
}

void MobileNotifications::CreateNotificationChannel() {
  if (NotificationService::get().registerChannel({ChannelId, "Notification Channel", "Reminder Notifications", 3}))
    Debug::Log("Notification channel created or already exists.");
}

bool MobileNotifications::ScheduleNotifications() {
  // A scene may leave the list empty: the reminders are still scheduled, without text.
  if (notificationMessages.empty())
    Debug::LogWarning("MobileNotifications: the message list is empty; reminders are scheduled without text");
  // What an earlier attempt left (it failed part way, or the game was killed) goes first,
  // so the six are never doubled.
  if (!NotificationService::get().cancelScheduled(ChannelId)) return false;
  std::vector<int64_t> fireTimes;
  for (int i = 1; i <= NotificationsCount; ++i) {
    // The widening to int64_t comes first, so the product is computed in 64 bits. Times are in
    // seconds: i = 1 gives now + 14400, and i = 6 gives now + 86400, a full day ahead.
    int64_t fireTime = Device::get().localNow() + int64_t{i} * NotificationIntervalHours * 3600;
    // A negative result means the reminder was refused. The text is drawn anew on each pass, so
    // two reminders of one batch may carry the same message.
    if (NotificationService::get().schedule("It's Time to Play!", GetRandomMessage(), fireTime, ChannelId) < 0) {
      NotificationService::get().cancelScheduled(ChannelId);  // none half-done; all again next time
      return false;
    }
    fireTimes.push_back(fireTime);
  }
  // Told once all are kept: a line for each, never for one the service lost.
  for (size_t i = 0; i < fireTimes.size(); ++i)
    Debug::Log("Notification " + std::to_string(i + 1) + " scheduled for: " + Device::formatLocalTime(fireTimes[i]));
  return true;
}

std::string MobileNotifications::GetRandomMessage() {
  if (notificationMessages.empty()) return "";
  // The upper bound is exclusive: the 19 default texts give Range(0, 19), so indexes 0 to 18. The
  // check above keeps an empty list from being indexed here.
  return notificationMessages[Random::Range(0, static_cast<int>(notificationMessages.size()))];
}

void MobileNotifications::Register(TypeBuilder<MobileNotifications>& t) {
  t.field("notificationMessages", &MobileNotifications::notificationMessages);
}
static const TypeRegistration<MobileNotifications> reg("MobileNotifications");
