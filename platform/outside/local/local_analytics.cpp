/*
 * Turns analytics calls into records of a shared event log, with user properties and event
 * parameters written as JSON text in the detail. Events are appended as they are logged, while the
 * dependency check answers later through the main-thread dispatcher, with a status that depends on
 * whether the log is open. When the log pointer is null, events and properties are dropped without
 * a message.
 */
#include "platform/outside/local/local_analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"

namespace Engine {
namespace {

// A text stays a JSON string and anything else is read as a double, so a level of 3 gives
// [{"name":"level","value":3.0}]. An empty list gives "[]".
std::string ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
  // An array keeps the parameters in the order they were logged.
  nlohmann::json list = nlohmann::json::array();
  for (const AnalyticsParameter& p : parameters) {
    nlohmann::json value;
    if (const auto* text = std::get_if<std::string>(&p.value))
      value = *text;
    else
      value = std::get<double>(p.value);
    list.push_back({{"name", p.name}, {"value", value}});
  }
  return list.dump();
}

}  // namespace

std::string EventTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // The remainder keeps the part within the current second: 1700000000123 ms since the epoch
  // leaves 123.
  int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

LocalAnalytics::LocalAnalytics(World& world, std::shared_ptr<EventLog> log)
    : world_(world), log_(std::move(log)), alive_(std::make_shared<LiveToken>()) {}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(const std::string& status)> completion) {
  // The status is settled now, so a log that opens or closes before the callback runs does not
  // change the answer.
  std::string status = log_ && log_->isOpen() ? kDependenciesAvailable : "UnavailableOther";
  MainThreadDispatcher::Of(world_).Post([alive = alive_, status, completion = std::move(completion)] {
    // The lambda shares ownership of the token, so it can still be read after the service is gone.
    if (alive->alive && completion) completion(status);
  });
}

void LocalAnalytics::SetCollectionEnabled(bool on) {
  Log::Info(on ? "Analytics: collection enabled" : "Analytics: collection disabled");
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (log_) log_->Append("analytics", "user_property", nlohmann::json{{"name", name}, {"value", value}}.dump());
}

void LocalAnalytics::LogEvent(const std::string& name) {
  if (log_) log_->Append("analytics", name, "");
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (log_) log_->Append("analytics", name, ParametersJson(parameters));
}

void LocalAnalytics::Release() { Log::Info("Analytics: released"); }

}  // namespace Engine
