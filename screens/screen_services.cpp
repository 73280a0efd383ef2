/*
 * Looks up the analytics or ad object in the world at each call, so screens need not hold or check
 * either one.
 */
#include "screens/screen_services.h"

#include <utility>

#include "platform/engine/log.h"
#include "services/ads_manager.h"
#include "services/handle_analytics.h"

namespace Controller {

void LogEvent(const Engine::World& world, const std::string& eventName, const std::string& child) {
  if (Services::HandleAnalytics* analytics = Services::HandleAnalytics::In(world)) analytics->LogEventWithString(eventName, child);
}

void LogLevelEvent(const Engine::World& world, const std::string& eventName, int level) {
  LogEvent(world, eventName, Services::HandleAnalytics::LevelText(level));
}

void ShowVideoReward(const Engine::World& world, std::function<void(bool)> onDone) {
  Services::AdsManager* ads = Services::AdsManager::In(world);
  if (!ads) {
    Engine::Log::Warning("No ad manager: the rewarded video cannot be shown");
    // onDone is dropped without being called, so a caller must not count on an answer: the panels
    // close their choices only inside a successful callback.
    return;
  }
  ads->ShowVideoReward(std::move(onDone));
}

}  // namespace Controller
