// The run-wide root: build switches, the log switch and the version bookkeeping.
#pragma once

#include <string>

#include "core/singleton.h"
#include "platform/engine/world.h"

namespace Core {

class RootManager : public Engine::Component {
 public:
  // The run-wide instance of `world`, kept across scene loads; null before one wakes.
  static RootManager* In(const Engine::World& world) { return Core::SingleIn<RootManager>(world); }

  bool disEnableLog = false;
  bool isTestNotification = false;
  bool marketing = false;
  std::string version;

 protected:
  void Awake() override;
};

// The app version with every "." removed ("1.2.3" gives "123").
std::string VersionWithoutDots(const std::string& appVersion);

}  // namespace Core
