// A scriptable attribution service for tests: records the configuration it was started
// with and the revenue tracked, and calls the configuration's handlers on the main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/attribution.h"

namespace Engine {

class FakeAttribution : public Attribution {
 public:
  explicit FakeAttribution(World& world) : replies_(world) {}

  // How the launch after Start is reported: tracked on success, failed on failure.
  AnswerScript launch;
  TrackingReport launchReport{"Session tracked", "2024-01-01T00:00:00Z", "fake-adid", "", "", "{}"};

  std::vector<AttributionConfig> starts;
  std::vector<AdRevenueRecord> revenues;

  // Handler calls by hand, through the last started configuration, on the timing of `when`.
  void ReportAttribution(AttributionInfo info, FakeAnswer when = {});
  void ReportEventTracked(TrackingReport report, FakeAnswer when = {});
  void ReportEventFailed(TrackingReport report, FakeAnswer when = {});
  void ReportDeferredDeepLink(std::optional<std::string> link, FakeAnswer when = {});
  int Deliver() { return replies_.Deliver(); }

  void Start(const AttributionConfig& config) override;
  void TrackAdRevenue(const AdRevenueRecord& record) override { revenues.push_back(record); }

 private:
  const AttributionConfig* config() const { return starts.empty() ? nullptr : &starts.back(); }
  FakeReplies replies_;
};

}  // namespace Engine
