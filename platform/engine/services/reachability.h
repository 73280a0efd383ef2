// Whether the device can reach the internet, and how.
#pragma once

#include "platform/engine/app_info.h"

namespace Engine {

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual Reachability internetReachability() = 0;
};

}  // namespace Engine
