/*
 * On waking, compares the app's dotless version with the stored one and updates the stored install
 * flags only when they differ.
 */
#include "core/root_manager.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/singleton.h"
#include "platform/engine/log.h"

namespace Core {

std::string VersionWithoutDots(const std::string& appVersion) {
  std::string v = appVersion;
  v.erase(std::remove(v.begin(), v.end(), '.'), v.end());
  return v;
}

void RootManager::Awake() {
  Core::KeepFirstAcrossLoads(*this);
  Engine::Log::SetEnabled(!disEnableLog);
  version = VersionWithoutDots(world().app().version);
  if (version == Data::GameData::Of(world()).Version()) return;
  Data::GameData::Of(world()).SetVersion(version);
  // Copied before the next line clears FirstPlay; in the other order a first run would be stored
  // as no new install.
  Data::GameData::Of(world()).SetNewInstall(Data::GameData::Of(world()).FirstPlay());
  if (Data::GameData::Of(world()).FirstPlay()) Data::GameData::Of(world()).SetFirstPlay(false);
}

}  // namespace Core
