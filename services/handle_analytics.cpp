#include "services/handle_analytics.h"

#include <cstdio>

#include "core/game_data.h"
#include "core/singleton.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"

namespace Services {

void HandleAnalytics::Awake() { Core::KeepFirstAcrossLoads(*this); }

void HandleAnalytics::Start() {
  // A second copy lives until the end of the frame; it must not start the service again.
  if (In(world()) != this) return;
  auto analytics = Engine::ServicesOf(world()).analytics;
  if (!analytics) {
    Engine::Log::Warning("Analytics service missing: events go nowhere");
    return;
  }
  Engine::Ref<HandleAnalytics> self(this);
  analytics->CheckAndFixDependencies([self](const std::string& status) {
    if (!self) return;
    self->dependencyStatus = status;
    if (status == Engine::Analytics::kDependenciesAvailable)
      self->InitializeAnalytics();
    else
      Engine::Log::Error("Could not resolve all analytics dependencies: " + status);
  });
}

void HandleAnalytics::InitializeAnalytics() {
  auto analytics = Engine::ServicesOf(world()).analytics;
  if (!analytics) return;
  analytics->SetCollectionEnabled(true);
  analytics->SetUserProperty(Engine::Analytics::kUserPropertySignUpMethod, "Google");
}

void HandleAnalytics::OnDestroy() {
  // The instance goes with the run; a destroyed copy has nothing to let go of.
  if (In(world()) != this) return;
  if (auto analytics = Engine::ServicesOf(world()).analytics) analytics->Release();
}

void HandleAnalytics::LogEventWithString(const std::string& eventName, const std::string& child) {
  std::string name = eventName;
  if (Data::GameData::Of(world()).NewInstall()) name += "_" + Data::GameData::Of(world()).Version();
  if (!child.empty()) name += "_" + child;
  if (auto analytics = Engine::ServicesOf(world()).analytics) analytics->LogEvent(name);
}

std::string HandleAnalytics::LevelText(int level) {
  // The sign goes before the padded digits: -7 gives "-0007".
  char text[16];
  long long value = level;
  std::snprintf(text, sizeof text, value < 0 ? "-%04lld" : "%04lld", value < 0 ? -value : value);
  return text;
}

}  // namespace Services
