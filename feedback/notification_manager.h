// Plans the comeback notifications: at every start, cancels what the last run planned and
// schedules one notification per time of the plan, a set number of days ahead. It is
// run-wide: kept across scene loads, so a run that goes straight to a level plans them too.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "feedback/notification_data.h"
#include "platform/engine/object.h"
#include "platform/engine/services/local_notifications.h"

namespace Feedback {

class NotificationManager : public Engine::Component {
 public:
  static constexpr const char* ChannelId = "channel";

  // The notification service; the world's own when left unset.
  std::shared_ptr<Engine::LocalNotifications> manager;
  Feedback::NotificationData notificationData;
  // The local wall-clock time; replaceable so a start can be placed at any moment.
  std::function<Engine::LocalTime()> now = LocalNow;

  // `badgeNumber` and `channelId` are taken for the service's sake and not applied.
  void SendNotification(const std::string& title, const std::string& body, Engine::LocalTime deliveryTime,
                        std::optional<int> badgeNumber, bool reschedule, const std::string& channelId,
                        const std::string& smallIcon, const std::string& largeIcon);
  void SetNotification(int day, int hour, int minute, const std::string& title, const std::string& body);
  // Today at hour:minute, `day` days on, in local time; in the past for day 0 after that hour.
  Engine::LocalTime GetNextEvent(int day, int hour, int minute) const;
  // Every time of the plan, in plan order, each with one of its texts drawn at random.
  void ScheduleCurrentNotifications();

  static Engine::LocalTime LocalNow();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace Feedback
