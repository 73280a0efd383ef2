// The account settings of the outside services: the ad-mediation app key, the app-open ad
// unit and the attribution app token. They come from Data/ServiceConfig.json, overridden by
// environment variables, and are never written to the log (only whether each is set).
#pragma once

#include <cstddef>
#include <string>

namespace Services {

struct ServiceConfig {
  static constexpr const char* kFile = "Data/ServiceConfig.json";
  // Far past the few keys it holds; a larger file (or a device) is not read.
  static constexpr size_t kLargestFile = 64 * 1024;
  static constexpr const char* kAppKeyVariable = "SPIRELEAP_AD_APP_KEY";
  static constexpr const char* kAppOpenUnitVariable = "SPIRELEAP_APP_OPEN_AD_UNIT";
  static constexpr const char* kAttributionTokenVariable = "SPIRELEAP_ATTRIBUTION_TOKEN";

  std::string adMediationAppKey;
  std::string appOpenAdUnitId;
  std::string attributionAppToken;

  // Reads `path` (a missing file leaves every value empty), then the environment. Logs one
  // line per value saying whether it is set; an unset one means the service's local mode.
  static ServiceConfig Load(const std::string& path);
};

}  // namespace Services
