// A test's network: the reachability it reports is whatever the test sets.
#pragma once

#include "platform/engine/services/reachability.h"

namespace Engine {

class FakeReachability : public NetworkReachability {
 public:
  Reachability current = Reachability::ViaLocalArea;
  Reachability internetReachability() override { return current; }
};

}  // namespace Engine
