// Starts the attribution service at the first update and writes everything it reports
// (attribution, tracked and failed events and launches, deferred deep links) to the log.
// It is run-wide: kept across scene loads, so a run that goes straight to a level starts it too.
#pragma once

#include <string>

#include "platform/engine/world.h"

namespace Services {

class AttributionManager : public Engine::Component {
 public:
  std::string appToken;  // the attribution account's app token (a setting, never logged)

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace Services
