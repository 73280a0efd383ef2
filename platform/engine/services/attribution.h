// The attribution service: where installs came from, and the ad revenue reported to it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionInfo {
  std::string trackerName, trackerToken, network, campaign, adGroup, creative, clickLabel, advertiserId;
};

// A tracked or failed event or launch. Launch reports leave the event token and callback id empty.
struct TrackingReport {
  std::string message, timestamp, advertiserId, eventToken, callbackId, jsonResponse;
};

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Production;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  // Where the service's own log lines go.
  std::function<void(std::string_view)> logSink;
  // Handlers, called on the main thread.
  std::function<void(const AttributionInfo&)> onAttributionChanged;
  std::function<void(const TrackingReport&)> onEventTracked;
  std::function<void(const TrackingReport&)> onEventFailed;
  std::function<void(const TrackingReport&)> onLaunchTracked;
  std::function<void(const TrackingReport&)> onLaunchFailed;
  std::function<void(const std::optional<std::string>& link)> onDeferredDeepLink;
};

struct AdRevenueRecord {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network, unit, placement;
  bool operator==(const AdRevenueRecord&) const = default;
};

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void Start(const AttributionConfig& config) = 0;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace Engine
