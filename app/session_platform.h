// What a run takes from the system it runs on: where it keeps what it writes (the save and
// preference stores, the event log of the analytics and attribution stand-ins, the scheduled
// notifications) and how it learns whether the network is there. A desktop build keeps its
// files in SQLite databases in the data folder and asks the network interfaces
// (session_platform.cpp); the browser build keeps them in the page's storage and asks the
// browser (app/web), as SQLite is not there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/result.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/engine/services/local_notifications.h"
#include "platform/engine/world.h"

namespace App {

// Installs the world's two stores. Returns "" or, when another copy of the game holds them,
// a message saying so (the world then has stores in memory only).
std::string OpenSessionStores(Engine::World& world);
// Takes the world's data folder for this process before its stores are opened, so a copy that
// would be refused stops before it shows anything: the hold (kept until the stores have it),
// with `inUse` saying why when another copy holds the folder.
std::shared_ptr<void> TakeSessionFolder(Engine::World& world, std::string& inUse);
// Whether the saved state reaches lasting storage (false when the stores fell back to memory
// or can only be read).
bool SessionSaves(Engine::World& world);
std::shared_ptr<Engine::EventLog> OpenSessionEventLog(Engine::World& world);
std::shared_ptr<Engine::LocalNotifications> OpenSessionNotifications(Engine::World& world);
// What the session's notifications are, by delivery time then scheduling order: read from their
// file, or from the store itself for a run that keeps its data in memory; or why they cannot be
// read.
Engine::Result<std::vector<Engine::ScheduledNotification>> SessionNotifications(Engine::World& world);
// Installs the reachability service and keeps the world's app info in step with it; with
// `forcedOffline` the network reads as down whatever the system says.
void InstallSessionReachability(Engine::World& world, bool forcedOffline);

}  // namespace App
