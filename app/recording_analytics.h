// Passes every analytics call on to the real service and keeps the names of the plain events
// (the ones the game's screens log), in order, for the simulator's report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/services/analytics.h"

namespace App {

class RecordingAnalytics : public Engine::Analytics {
 public:
  explicit RecordingAnalytics(std::shared_ptr<Engine::Analytics> inner) : inner_(std::move(inner)) {}
  const std::vector<std::string>& names() const { return names_; }

  void CheckAndFixDependencies(std::function<void(const std::string&)> completion) override {
    if (inner_) inner_->CheckAndFixDependencies(std::move(completion));
  }
  void SetCollectionEnabled(bool on) override {
    if (inner_) inner_->SetCollectionEnabled(on);
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    if (inner_) inner_->SetUserProperty(name, value);
  }
  void LogEvent(const std::string& name) override {
    names_.push_back(name);
    if (inner_) inner_->LogEvent(name);
  }
  void LogEvent(const std::string& name, const std::vector<Engine::AnalyticsParameter>& parameters) override {
    if (inner_) inner_->LogEvent(name, parameters);
  }
  void Release() override {
    if (inner_) inner_->Release();
  }

 private:
  std::shared_ptr<Engine::Analytics> inner_;
  std::vector<std::string> names_;
};

}  // namespace App
