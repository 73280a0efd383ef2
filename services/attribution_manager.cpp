/*
 * Keeps its object alive across scene loads, then fills one configuration and starts the
 * attribution service with it. Every callback in that configuration ends in a log line; nothing is
 * stored or passed back to the game. All of them are set before the service's Start, since the
 * configuration is handed over only there. Without the service a warning is written and the game
 * goes on.
 */
#include "services/attribution_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/services/services.h"

namespace Services {

using Engine::Log;

namespace {

// Launch reports pass withEvent as false, which leaves out the event token and callback id; the
// response stays last in both cases.
void LogReport(const char* what, const Engine::TrackingReport& r, bool withEvent) {
  std::string line = std::string("Attribution ") + what + ": message '" + r.message + "', timestamp " + r.timestamp +
                     ", adid " + r.advertiserId;
  if (withEvent) line += ", event token " + r.eventToken + ", callback id " + r.callbackId;
  line += ", response " + r.jsonResponse;
  Log::Info(line);
}

}  // namespace

void AttributionManager::Awake() { world().DontDestroyOnLoad(&gameObject()); }

void AttributionManager::Start() {
  auto attribution = Engine::ServicesOf(world()).attribution;
  if (!attribution) {
    Log::Warning("Attribution service missing: nothing is attributed this run");
    return;
  }
  // An empty token does not stop the start; it is passed on as it is.
  Log::Info(appToken.empty() ? "Attribution: no app token set" : "Attribution: app token set");
  Engine::AttributionConfig config;
  config.appToken = appToken;
  config.environment = Engine::AttributionEnvironment::Production;
  config.logLevel = Engine::AttributionLogLevel::Verbose;
  config.logSink = [](std::string_view line) { Log::Info(std::string("Attribution: ").append(line)); };
  // The lambdas capture nothing, so they do not depend on this component being alive.
  config.onAttributionChanged = [](const Engine::AttributionInfo& a) {
    Log::Info("Attribution changed: tracker name " + a.trackerName + ", tracker token " + a.trackerToken +
              ", network " + a.network + ", campaign " + a.campaign + ", ad group " + a.adGroup + ", creative " +
              a.creative + ", click label " + a.clickLabel + ", adid " + a.advertiserId);
  };
  config.onEventTracked = [](const Engine::TrackingReport& r) { LogReport("event tracked", r, true); };
  config.onEventFailed = [](const Engine::TrackingReport& r) { LogReport("event failed", r, true); };
  config.onLaunchTracked = [](const Engine::TrackingReport& r) { LogReport("launch tracked", r, false); };
  config.onLaunchFailed = [](const Engine::TrackingReport& r) { LogReport("launch failed", r, false); };
  config.onDeferredDeepLink = [](const std::optional<std::string>& link) {
    Log::Info(link ? "Attribution deferred deep link: " + *link : std::string("Attribution: no deferred deep link"));
  };
  attribution->Start(config);
}

}  // namespace Services
