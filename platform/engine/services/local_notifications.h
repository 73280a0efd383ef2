// The local-notification service: notifications the device shows at a local time.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

using LocalTime = std::chrono::local_time<std::chrono::seconds>;

struct NotificationChannel {
  std::string id, name, description;
  bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
  std::string title, body;
  LocalTime deliveryTime{};
  std::string smallIcon, largeIcon;
};

// A scheduled notification; its reschedule flag may be set after scheduling.
struct ScheduledNotification {
  int id = 0;
  LocalNotification notification;
  bool reschedule = false;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
  virtual void CancelAll() = 0;
  // A blank notification to fill in, or none when the service cannot make one.
  virtual std::optional<LocalNotification> Create() = 0;
  virtual std::shared_ptr<ScheduledNotification> Schedule(const LocalNotification& notification) = 0;
};

}  // namespace Engine
