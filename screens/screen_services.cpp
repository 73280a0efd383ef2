#include "screens/screen_services.h"

#include <utility>

#include "platform/log.h"
#include "services/ads_manager.h"
#include "services/handle_analytics.h"

namespace Controller {

void LogEvent(const std::string& eventName, const std::string& child) {
  if (HandleAnalytics* analytics = HandleAnalytics::Instance.get()) analytics->LogEventWithString(eventName, child);
}

void LogLevelEvent(const std::string& eventName, int level) { LogEvent(eventName, HandleAnalytics::LevelText(level)); }

void ShowVideoReward(std::function<void(bool)> onDone) {
  InitPlugin::AdsManager* ads = InitPlugin::AdsManager::Instance.get();
  if (!ads) {
    Engine::Log::Warning("No ad manager: the rewarded video cannot be shown");
    return;
  }
  ads->ShowVideoReward(std::move(onDone));
}

}  // namespace Controller
