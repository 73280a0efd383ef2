// Network reachability in a page: what the browser says of navigator.onLine (a phone in flight
// mode, a laptop off its network); a forced-offline setting overrides it.
#pragma once

#include "platform/engine/services/reachability.h"

namespace Engine {

class WebReachability : public NetworkReachability {
 public:
  explicit WebReachability(bool forcedOffline = false) : forcedOffline_(forcedOffline) {}
  Reachability internetReachability() override;

 private:
  bool forcedOffline_;
};

}  // namespace Engine
