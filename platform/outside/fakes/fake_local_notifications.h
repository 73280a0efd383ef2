// A recording local-notification service for tests: what is scheduled now, in order, and
// whether Create gives a notification (scripted; the calls are synchronous, so only the
// answer's result counts: anything but success gives none).
#pragma once

#include <memory>
#include <vector>

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/local_notifications.h"

namespace Engine {

class FakeLocalNotifications : public LocalNotifications {
 public:
  AnswerScript create;

  std::vector<std::vector<NotificationChannel>> initializations;
  int cancelAllCalls = 0;
  std::vector<std::shared_ptr<ScheduledNotification>> scheduled;  // cleared by CancelAll

  void Initialize(const std::vector<NotificationChannel>& channels) override { initializations.push_back(channels); }
  void CancelAll() override;
  std::optional<LocalNotification> Create() override;
  std::shared_ptr<ScheduledNotification> Schedule(const LocalNotification& notification) override;

 private:
  int nextId_ = 1;
};

}  // namespace Engine
