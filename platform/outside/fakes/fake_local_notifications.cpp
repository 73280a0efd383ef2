/*
 * Keeps the list of scheduled notifications and creates blank ones as scripted, all synchronously.
 */
#include "platform/outside/fakes/fake_local_notifications.h"

namespace Engine {

void FakeLocalNotifications::CancelAll() {
  ++cancelAllCalls;
  scheduled.clear();
}

std::optional<LocalNotification> FakeLocalNotifications::Create() {
  if (create.Next().result != FakeAnswer::Result::Success) return std::nullopt;
  return LocalNotification{};
}

std::shared_ptr<ScheduledNotification> FakeLocalNotifications::Schedule(const LocalNotification& notification) {
  // CancelAll does not reset nextId_: after ids 1 and 2 and a cancel, the next is 3.
  auto record = std::make_shared<ScheduledNotification>(ScheduledNotification{nextId_++, notification, false});
  scheduled.push_back(record);
  return record;
}

}  // namespace Engine
