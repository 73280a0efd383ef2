// Every service fake of a world at once: made, installed in the world's services, and kept
// here typed so a test can script them.
#pragma once

#include <memory>

#include "platform/outside/fakes/fake_ad_mediation.h"
#include "platform/outside/fakes/fake_analytics.h"
#include "platform/outside/fakes/fake_app_open_ads.h"
#include "platform/outside/fakes/fake_app_state.h"
#include "platform/outside/fakes/fake_attribution.h"
#include "platform/outside/fakes/fake_consent.h"
#include "platform/outside/fakes/fake_local_notifications.h"
#include "platform/outside/fakes/fake_native_bridge.h"
#include "platform/outside/fakes/fake_reachability.h"
#include "platform/outside/fakes/fake_remote_config.h"
#include "platform/outside/fakes/fake_store_review.h"
#include "platform/engine/services/services.h"

namespace Engine {

struct FakeServices {
  std::shared_ptr<FakeAdMediation> adMediation;
  std::shared_ptr<FakeAppOpenAds> appOpenAds;
  std::shared_ptr<FakeAppStateNotifier> appState;
  std::shared_ptr<FakeConsentService> consent;
  std::shared_ptr<FakeRemoteConfig> remoteConfig;
  std::shared_ptr<FakeAnalytics> analytics;
  std::shared_ptr<FakeAttribution> attribution;
  std::shared_ptr<FakeLocalNotifications> notifications;
  std::shared_ptr<FakeStoreReview> storeReview;
  std::shared_ptr<FakeVibrator> vibrator;
  std::shared_ptr<FakeNativePreferences> nativePreferences;
  std::shared_ptr<FakeReachability> reachability;
};

// Replaces every service of `world` with a fresh fake and returns them.
FakeServices InstallFakeServices(World& world);

}  // namespace Engine
