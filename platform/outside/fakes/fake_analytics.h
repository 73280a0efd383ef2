// A recording analytics service for tests: every event, parameter and property in the
// order logged; the dependency check answers as scripted.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/analytics.h"

namespace Engine {

// Logging and settings are recorded synchronously, inside the call. Only the dependency check goes
// through replies_ and so needs the dispatcher to run before its answer arrives.
class FakeAnalytics : public Analytics {
 public:
  struct LoggedEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    // Memberwise equality lets a test compare whole events, including the order of their
    // parameters.
    bool operator==(const LoggedEvent&) const = default;
  };

  explicit FakeAnalytics(World& world) : replies_(world) {}

  // Success answers "Available", failure `unavailableStatus`.
  AnswerScript dependencies;
  std::string unavailableStatus = "UnavailableOther";

  // Empty until the first call, which tells "never set" from "turned off"; a later call overwrites
  // it.
  std::optional<bool> collectionEnabled;
  // Setting the same property twice leaves two entries, not one replaced value.
  std::vector<std::pair<std::string, std::string>> userProperties;
  std::vector<LoggedEvent> events;
  int dependencyChecks = 0;
  int releases = 0;

  std::vector<std::string> EventNames() const;
  int Deliver() { return replies_.Deliver(); }

  void CheckAndFixDependencies(std::function<void(const std::string& status)> completion) override;
  void SetCollectionEnabled(bool on) override { collectionEnabled = on; }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    userProperties.emplace_back(name, value);
  }
  void LogEvent(const std::string& name) override { events.push_back({name, {}}); }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  // Only counted: the records stay, and events logged afterwards are still kept.
  void Release() override { ++releases; }

 private:
  FakeReplies replies_;
};

}  // namespace Engine
