/*
 * Binds the session's hooks to the desktop platform classes, each call working on the data path or
 * stores of the world it is given.
 */
#include "app/session_platform.h"

#include <filesystem>

#include "platform/data_folder_lock.h"
#include "platform/local/local_notifications.h"
#include "platform/local/local_reachability.h"
#include "platform/sqlite_store.h"

namespace App {

std::string OpenSessionStores(Engine::World& world) { return Engine::OpenGameStores(world); }

// A failure to create the folder does not throw here; the lock attempt that follows decides the
// outcome. Only a refusal of kind InUse fills `inUse`, so after any other refusal the caller finds
// that string untouched and has just the returned hold to go by.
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
  // The pointer cast gives null when the preferences are some other kind of store, which then
  // counts as not saving.
  auto* save = dynamic_cast<Engine::SqliteStore*>(&world.prefs());
  return save && save->saving();
}

std::shared_ptr<Engine::EventLog> OpenSessionEventLog(Engine::World& world) {
  return std::make_shared<Engine::LocalEventLog>(Engine::LocalEventLog::PathIn(world.app().dataPath), &world,
                                                 world.app().dataDurability);
}

std::shared_ptr<Engine::LocalNotifications> OpenSessionNotifications(Engine::World& world) {
  return std::make_shared<Engine::LocalNotificationStore>(Engine::LocalNotificationStore::PathIn(world.app().dataPath),
                                                          world.app().dataDurability);
}

void InstallSessionReachability(Engine::World& world, bool forcedOffline) {
  Engine::InstallLocalReachability(world, forcedOffline);
}

}  // namespace App
