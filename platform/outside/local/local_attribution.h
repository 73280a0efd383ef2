// Attribution on this machine: the start and every ad-revenue record go to the shared event
// log with their time; the launch is reported as tracked and there is no deferred deep link.
#pragma once

#include <memory>

#include "platform/engine/live.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/engine/services/attribution.h"
#include "platform/engine/world.h"

namespace Engine {

class LocalAttribution : public Attribution {
 public:
  LocalAttribution(World& world, std::shared_ptr<EventLog> log);
  ~LocalAttribution() override { alive_->alive = false; }
  LocalAttribution(const LocalAttribution&) = delete;
  LocalAttribution& operator=(const LocalAttribution&) = delete;

  // Records the start (never the app token itself) and reports the launch on the next frame.
  void Start(const AttributionConfig& config) override;
  void TrackAdRevenue(const AdRevenueRecord& record) override;

 private:
  World& world_;
  std::shared_ptr<EventLog> log_;
  AttributionConfig config_;
  bool started_ = false;
  std::shared_ptr<LiveToken> alive_;
};

}  // namespace Engine
