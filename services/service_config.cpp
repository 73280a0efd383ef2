/*
 * Collects the account settings from a JSON file and then from environment variables. Load reads
 * the file first and the environment second, so a variable wins over the file, and last reports
 * for each value only whether it is set. A file that cannot be read or parsed leaves the values to
 * the environment rather than stopping the start.
 */
#include "services/service_config.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/whole_file.h"

namespace Services {
namespace {

// A missing member or one that is not text leaves into unchanged, so a number such as 5 counts as
// not set.
void Read(const nlohmann::json& doc, const char* member, std::string& into) {
  if (auto it = doc.find(member); it != doc.end() && it->is_string()) into = it->get<std::string>();
}

// A variable set to empty text does not clear the file's value.
void Override(const char* variable, std::string& into) {
  if (const char* value = std::getenv(variable); value && *value) into = value;
}

void Report(const char* what, const std::string& value, const char* variable) {
  if (value.empty())
    Engine::Log::Info(std::string(what) + " not set (" + variable + " or " + ServiceConfig::kFile +
                      "); the service runs in its local mode");
  else
    Engine::Log::Info(std::string(what) + " set");
}

}  // namespace

ServiceConfig ServiceConfig::Load(const std::string& path) {
  ServiceConfig config;
  // Read within a cap and a time, so a pipe or device in its place cannot hold the boot.
  if (Engine::ReadResult text = Engine::ReadWholeFile(path, kLargestFile)) {
    // The false turns exceptions off: bad JSON gives a discarded value, which is no object and so
    // ends in the warning below.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object()) {
      Read(doc, "adMediationAppKey", config.adMediationAppKey);
      Read(doc, "appOpenAdUnitId", config.appOpenAdUnitId);
      Read(doc, "attributionAppToken", config.attributionAppToken);
    } else {
      Engine::Log::Warning("Service settings: " + path + " is not a JSON object; using the environment only");
    }
  }
  Override(kAppKeyVariable, config.adMediationAppKey);
  Override(kAppOpenUnitVariable, config.appOpenAdUnitId);
  Override(kAttributionTokenVariable, config.attributionAppToken);
  Report("Ad mediation app key", config.adMediationAppKey, kAppKeyVariable);
  Report("App-open ad unit id", config.appOpenAdUnitId, kAppOpenUnitVariable);
  Report("Attribution app token", config.attributionAppToken, kAttributionTokenVariable);
  return config;
}

}  // namespace Services
