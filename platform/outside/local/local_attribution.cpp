/*
 * Writes attribution records to the shared event log and plays the callbacks of a launch back to
 * the caller. Start keeps the configuration, records the start, then posts the launch report and
 * an empty deep link to the main thread. Ad revenue goes straight to the log, and a null log skips
 * the records but not the callbacks.
 */
#include "platform/outside/local/local_attribution.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"

namespace Engine {

LocalAttribution::LocalAttribution(World& world, std::shared_ptr<EventLog> log)
    : world_(world), log_(std::move(log)), alive_(std::make_shared<LiveToken>()) {}

void LocalAttribution::Start(const AttributionConfig& config) {
  // The posted callback below reads config_ after this call has returned, when the caller's config
  // may be gone.
  config_ = config;
  started_ = true;
  const char* environment = config.environment == AttributionEnvironment::Production ? "production" : "sandbox";
  if (config_.logSink)
    config_.logSink(std::string("local attribution started (") + environment + ", app token " +
                    (config.appToken.empty() ? "not set" : "set") + ")");
  if (log_)
    log_->Append("attribution", "start",
                 nlohmann::json{{"environment", environment}, {"app_token_set", !config.appToken.empty()}}.dump());
  MainThreadDispatcher::Of(world_).Post([this, alive = alive_] {
    // The token comes first because config_ belongs to a service that may have been destroyed
    // while the post waited.
    if (!alive->alive) return;
    TrackingReport launch{"Session tracked locally", "", "local-adid", "", "", "{}"};
    if (config_.onLaunchTracked) config_.onLaunchTracked(launch);
    if (config_.onDeferredDeepLink) config_.onDeferredDeepLink(std::nullopt);
  });
}

void LocalAttribution::TrackAdRevenue(const AdRevenueRecord& r) {
  // An early record is only warned about; it is still appended below.
  if (!started_) Log::Warning("Attribution: ad revenue tracked before the start");
  if (!log_) return;
  log_->Append("attribution", "ad_revenue",
               nlohmann::json{{"source", r.source},
                              {"revenue", r.revenue},
                              {"currency", r.currency},
                              {"network", r.network},
                              {"unit", r.unit},
                              {"placement", r.placement}}
                   .dump());
}

}  // namespace Engine
