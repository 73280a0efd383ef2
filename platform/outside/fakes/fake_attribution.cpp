/*
 * Reports attribution results through the handlers of the most recently started configuration. The
 * configuration is looked up when a reply is delivered, not when it is sent, so a second Start
 * redirects replies still pending from the first.
 */
#include "platform/outside/fakes/fake_attribution.h"

#include <utility>

namespace Engine {

void FakeAttribution::Start(const AttributionConfig& c) {
  starts.push_back(c);
  // The sink is called inside Start itself, before any launch reply.
  if (c.logSink) c.logSink("Attribution started for app token " + c.appToken);
  FakeAnswer answer = launch.Next();
  replies_.Send(answer, [this, failed = answer.result == FakeAnswer::Result::Failure] {
    // Relies on the entry pushed by Start still being in starts.
    const AttributionConfig* cfg = config();
    // Empty counts as tracked; both handlers receive the same launchReport.
    const auto& handler = failed ? cfg->onLaunchFailed : cfg->onLaunchTracked;
    if (handler) handler(launchReport);
  });
}

void FakeAttribution::ReportAttribution(AttributionInfo info, FakeAnswer when) {
  replies_.Send(when, [this, info = std::move(info)] {
    // Without a started configuration or a handler, the report is dropped silently.
    if (const AttributionConfig* cfg = config(); cfg && cfg->onAttributionChanged) cfg->onAttributionChanged(info);
  });
}

void FakeAttribution::ReportEventTracked(TrackingReport report, FakeAnswer when) {
  replies_.Send(when, [this, report = std::move(report)] {
    if (const AttributionConfig* cfg = config(); cfg && cfg->onEventTracked) cfg->onEventTracked(report);
  });
}

void FakeAttribution::ReportEventFailed(TrackingReport report, FakeAnswer when) {
  replies_.Send(when, [this, report = std::move(report)] {
    if (const AttributionConfig* cfg = config(); cfg && cfg->onEventFailed) cfg->onEventFailed(report);
  });
}

void FakeAttribution::ReportDeferredDeepLink(std::optional<std::string> link, FakeAnswer when) {
  replies_.Send(when, [this, link = std::move(link)] {
    if (const AttributionConfig* cfg = config(); cfg && cfg->onDeferredDeepLink) cfg->onDeferredDeepLink(link);
  });
}

}  // namespace Engine
