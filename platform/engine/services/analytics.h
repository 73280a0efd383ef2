// The analytics service: named events with optional parameters and user properties.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
  bool operator==(const AnalyticsParameter&) const = default;
};

class Analytics {
 public:
  // The dependency status that means the service can be used.
  static constexpr const char* kDependenciesAvailable = "Available";
  // The standard user property naming how the user signed up.
  static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

  virtual ~Analytics() = default;
  // The status text arrives on the main thread.
  virtual void CheckAndFixDependencies(std::function<void(const std::string& status)> completion) = 0;
  virtual void SetCollectionEnabled(bool on) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  // Lets go of the service's app instance.
  virtual void Release() = 0;
};

}  // namespace Engine
