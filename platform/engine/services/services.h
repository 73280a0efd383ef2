// The outside services of a world, each behind its interface: the app installs its
// stand-ins or real services here, tests their fakes, and the game reaches them only so.
#pragma once

#include <memory>

#include "platform/engine/services/ad_mediation.h"
#include "platform/engine/services/analytics.h"
#include "platform/engine/services/app_open_ads.h"
#include "platform/engine/services/app_state.h"
#include "platform/engine/services/attribution.h"
#include "platform/engine/services/consent.h"
#include "platform/engine/services/local_notifications.h"
#include "platform/engine/services/native_bridge.h"
#include "platform/engine/services/reachability.h"
#include "platform/engine/services/remote_config.h"
#include "platform/engine/services/store_review.h"
#include "platform/engine/world.h"

namespace Engine {

// Any of these may be missing; the game treats a missing service as one that never answers.
struct Services {
  std::shared_ptr<AdMediation> adMediation;
  std::shared_ptr<AppOpenAds> appOpenAds;
  std::shared_ptr<AppStateNotifier> appState;
  std::shared_ptr<ConsentService> consent;
  std::shared_ptr<RemoteConfig> remoteConfig;
  std::shared_ptr<Analytics> analytics;
  std::shared_ptr<Attribution> attribution;
  std::shared_ptr<LocalNotifications> notifications;
  std::shared_ptr<StoreReview> storeReview;
  std::shared_ptr<Vibrator> vibrator;
  std::shared_ptr<NativePreferences> nativePreferences;
  std::shared_ptr<NetworkReachability> reachability;
};

// Keeps a world's services: an entry of its context, so each world has exactly one.
struct ServiceRegistry {
  Services services;
};

inline Services& ServicesOf(World& world) { return world.Context<ServiceRegistry>().services; }

}  // namespace Engine
