/*
 * Chooses between lasting and in-memory services for a run, by the world's `dataDurability`. A run
 * set to `InMemory` gets an event log and a notification list that live only as long as their
 * objects; other runs get ones backed by files under `dataPath`. Reading the notifications back
 * makes the same choice, so durability must not change between opening and reading. The save
 * stores, the hold on the data folder and the reachability service are passed on to the engine.
 */
#include "app/session_platform.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/engine/desktop/data_folder_lock.h"
#include "platform/outside/local/desktop/local_notifications.h"
#include "platform/outside/local/local_reachability.h"
#include "platform/engine/services/services.h"
#include "platform/engine/desktop/sqlite_store.h"

namespace App {

std::string OpenSessionStores(Engine::World& world) { return Engine::OpenGameStores(world); }

// A null return has two meanings, told apart by `inUse`: it is filled only when the refusal is
// `InUse`, and any other failure leaves it as the caller passed it. An error in creating the
// folder is not reported by itself.
std::shared_ptr<void> TakeSessionFolder(Engine::World& world, std::string& inUse) {
  std::error_code ec;
  std::filesystem::create_directories(world.app().dataPath, ec);
  auto taken = Engine::DataFolderLock::Acquire(world.app().dataPath);
  if (taken) return *taken;
  if (taken.error().refusal == Engine::DataFolderLock::Refusal::InUse) inUse = taken.reason();
  return nullptr;
}

bool SessionSaves(Engine::World& world) {
  // A run that keeps its data in memory keeps all of it there.
  if (world.app().dataDurability == Engine::Durability::InMemory) return true;
  // The cast gives null when the preferences are any other kind of store, which counts as not
  // saving.
  auto* save = dynamic_cast<Engine::SqliteStore*>(&world.prefs());
  return save && save->saving();
}

namespace {

bool InMemory(Engine::World& world) { return world.app().dataDurability == Engine::Durability::InMemory; }

// The event log of a run that keeps its data in memory: its records in order, never written out.
class MemoryEventLog : public Engine::EventLog {
 public:
  bool isOpen() const override { return true; }
  void Append(const std::string& source, const std::string& name, const std::string& detail) override {
    records_.push_back({source, name, detail});
  }

 private:
  struct Record {
    std::string source, name, detail;
  };
  std::vector<Record> records_;
};

// The scheduled notifications of such a run, listed as the store's file lists them: by delivery
// time, then in the order they were scheduled.
class MemoryNotifications : public Engine::LocalNotifications {
 public:
  void Initialize(const std::vector<Engine::NotificationChannel>&) override {}
  // Ids carry on after a clear: with 1 and 2 scheduled and then cancelled, the next is 3.
  void CancelAll() override { scheduled_.clear(); }
  std::optional<Engine::LocalNotification> Create() override { return Engine::LocalNotification{}; }
  std::shared_ptr<Engine::ScheduledNotification> Schedule(const Engine::LocalNotification& notification) override {
    auto record = std::make_shared<Engine::ScheduledNotification>(Engine::ScheduledNotification{nextId_++, notification});
    // The list keeps its own copy, so a later change to the returned record does not show in
    // `Scheduled()`.
    scheduled_.push_back(*record);
    return record;
  }
  std::vector<Engine::ScheduledNotification> Scheduled() const {
    std::vector<Engine::ScheduledNotification> out = scheduled_;
    // Sorts a copy, leaving the kept list in scheduling order. Stability settles ties: ids 1, 2, 3
    // due at 30, 10, 10 come out as 2, 3, 1.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      return a.notification.deliveryTime < b.notification.deliveryTime;
    });
    return out;
  }

 private:
  std::vector<Engine::ScheduledNotification> scheduled_;
  int nextId_ = 1;  // never given twice, as the store's file does not
};

}  // namespace

std::shared_ptr<Engine::EventLog> OpenSessionEventLog(Engine::World& world) {
  if (InMemory(world)) return std::make_shared<MemoryEventLog>();
  return std::make_shared<Engine::LocalEventLog>(Engine::LocalEventLog::PathIn(world.app().dataPath), &world,
                                                 world.app().dataDurability);
}

std::shared_ptr<Engine::LocalNotifications> OpenSessionNotifications(Engine::World& world) {
  if (InMemory(world)) return std::make_shared<MemoryNotifications>();
  return std::make_shared<Engine::LocalNotificationStore>(Engine::LocalNotificationStore::PathIn(world.app().dataPath),
                                                          world.app().dataDurability);
}

Engine::Result<std::vector<Engine::ScheduledNotification>> SessionNotifications(Engine::World& world) {
  if (InMemory(world)) {
    // Works only while the world's notification service is the object `OpenSessionNotifications`
    // made; another kind, or none, ends in the error below.
    auto kept = std::dynamic_pointer_cast<MemoryNotifications>(Engine::ServicesOf(world).notifications);
    if (!kept) return Engine::Fail("the run's notifications were not kept");
    return kept->Scheduled();
  }
  return Engine::LocalNotificationStore::ReadScheduled(Engine::LocalNotificationStore::PathIn(world.app().dataPath));
}

void InstallSessionReachability(Engine::World& world, bool forcedOffline) {
  Engine::InstallLocalReachability(world, forcedOffline);
}

}  // namespace App
