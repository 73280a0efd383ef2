/*
 * Turns the notification plan into calls on the notification service. Start finds the service,
 * registers the channel, clears earlier notifications and then walks the plan, drawing one text
 * for each time. SetNotification turns the day and time into a delivery time, and SendNotification
 * fills in and schedules the request. Without a service nothing is planned.
 */
#include "feedback/notification_manager.h"

#include <chrono>
#include <ctime>

#include "core/root_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "platform/engine/world.h"

namespace Feedback {
namespace {
constexpr const char* kSmallIcon = "icon";
constexpr const char* kLargeIcon = "logo";
}  // namespace

// Rebuilds the broken-down local clock as a time without a zone, so plan hours can be added to it
// directly.
Engine::LocalTime NotificationManager::LocalNow() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&t, &local);
  using namespace std::chrono;
  // tm counts years from 1900 and months from 0: tm_year 125 and tm_mon 0 give January 2025.
  local_days date{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                  day{static_cast<unsigned>(local.tm_mday)}};
  return date + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

void NotificationManager::Awake() { world().DontDestroyOnLoad(&gameObject()); }

void NotificationManager::Start() {
  if (!manager) manager = Engine::ServicesOf(world()).notifications;
  if (!manager) {
    Engine::Log::Warning("No local-notification service: comeback notifications are not planned");
    return;
  }
  manager->Initialize({{ChannelId, "Notification", "Game's Notifications"}});
  // Must come before any scheduling, the test notification's included, or it would cancel those
  // too.
  manager->CancelAll();
  if (Core::RootManager::In(world()) && Core::RootManager::In(world())->isTestNotification)
    SendNotification("Xal", "Comeback with us!", now() + std::chrono::seconds{10}, std::nullopt, false, "", kSmallIcon,
                     kLargeIcon);
  ScheduleCurrentNotifications();
}

void NotificationManager::ScheduleCurrentNotifications() {
  for (const Feedback::Notification& notification : notificationData.notifications)
    for (const Feedback::NotificationInfo& info : notification.info) {
      // The drawn index is used unchecked, which relies on each time having at least one text.
      int index = world().random().Range(0, static_cast<int>(info.contents.size()));
      const Feedback::NotificationContent& content = info.contents[index];
      SetNotification(notification.day, info.hour, info.minute, content.title, content.body);
    }
}

void NotificationManager::SetNotification(int day, int hour, int minute, const std::string& title,
                                          const std::string& body) {
  SendNotification(title, body, GetNextEvent(day, hour, minute), std::nullopt, false, "", kSmallIcon, kLargeIcon);
}

Engine::LocalTime NotificationManager::GetNextEvent(int day, int hour, int minute) const {
  using namespace std::chrono;
  // Cutting to midnight drops the current time of day. On a Monday at 18:20, day 2 at 9:30 gives
  // Wednesday 9:30.
  local_days today = floor<days>(now());
  return today + days{day} + hours{hour} + minutes{minute};
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           Engine::LocalTime deliveryTime, std::optional<int>, bool reschedule,
                                           const std::string&, const std::string& smallIcon,
                                           const std::string& largeIcon) {
  if (!manager) return;
  std::optional<Engine::LocalNotification> notification = manager->Create();
  if (!notification) return;
  notification->title = title;
  notification->body = body;
  notification->deliveryTime = deliveryTime;
  notification->smallIcon = smallIcon;
  notification->largeIcon = largeIcon;
  // The flag goes on what Schedule returns, not on the request, and is skipped when nothing comes
  // back.
  if (auto scheduled = manager->Schedule(*notification)) scheduled->reschedule = reschedule;
}

}  // namespace Feedback
