#include "app/session_platform.h"

#include <filesystem>

#include "platform/data_folder_lock.h"
#include "platform/local/local_notifications.h"
#include "platform/local/local_reachability.h"
#include "platform/services/services.h"
#include "platform/sqlite_store.h"

namespace App {

std::string OpenSessionStores(Engine::World& world) { return Engine::OpenGameStores(world); }

std::shared_ptr<void> TakeSessionFolder(Engine::World& world, std::string& inUse) {
  std::error_code ec;
  std::filesystem::create_directories(world.app().dataPath, ec);
  Engine::DataFolderLock::Refusal refusal = Engine::DataFolderLock::Refusal::None;
  std::string why;
  std::shared_ptr<void> hold = Engine::DataFolderLock::Acquire(world.app().dataPath, refusal, why);
  if (refusal == Engine::DataFolderLock::Refusal::InUse) inUse = why;
  return hold;
}

bool SessionSaves(Engine::World& world) {
  // A run that keeps its data in memory keeps all of it there.
  if (world.app().dataDurability == Engine::Durability::InMemory) return true;
  auto* save = dynamic_cast<Engine::SqliteStore*>(&world.prefs());
  return save && save->saving();
}

namespace {

// SQLite's name for a database of the connection's memory alone.
constexpr const char* kInMemory = ":memory:";

bool InMemory(Engine::World& world) { return world.app().dataDurability == Engine::Durability::InMemory; }

}  // namespace

std::shared_ptr<Engine::EventLog> OpenSessionEventLog(Engine::World& world) {
  return std::make_shared<Engine::LocalEventLog>(
      InMemory(world) ? kInMemory : Engine::LocalEventLog::PathIn(world.app().dataPath), &world,
      world.app().dataDurability);
}

std::shared_ptr<Engine::LocalNotifications> OpenSessionNotifications(Engine::World& world) {
  return std::make_shared<Engine::LocalNotificationStore>(
      InMemory(world) ? kInMemory : Engine::LocalNotificationStore::PathIn(world.app().dataPath),
      world.app().dataDurability);
}

bool SessionNotifications(Engine::World& world, std::vector<Engine::ScheduledNotification>& out, std::string& error) {
  if (InMemory(world)) {
    auto store = std::dynamic_pointer_cast<Engine::LocalNotificationStore>(Engine::ServicesOf(world).notifications);
    if (!store || !store->kept()) {
      error = "the run's notifications were not kept";
      return false;
    }
    return store->Scheduled(out, error);
  }
  return Engine::LocalNotificationStore::ReadScheduled(Engine::LocalNotificationStore::PathIn(world.app().dataPath), out,
                                                       error);
}

void InstallSessionReachability(Engine::World& world, bool forcedOffline) {
  Engine::InstallLocalReachability(world, forcedOffline);
}

}  // namespace App
