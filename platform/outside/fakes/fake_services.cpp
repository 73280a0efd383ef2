/*
 * Builds one fake per service and stores each twice: typed in the returned struct and through the
 * service interface in the world's Services. Both pointers share one object, so what a test
 * scripts on the struct is what callers of the service meet.
 */
#include "platform/outside/fakes/fake_services.h"

namespace Engine {

FakeServices InstallFakeServices(World& world) {
  FakeServices f;
  f.adMediation = std::make_shared<FakeAdMediation>(world);
  f.appOpenAds = std::make_shared<FakeAppOpenAds>(world);
  f.appState = std::make_shared<FakeAppStateNotifier>(world);
  f.consent = std::make_shared<FakeConsentService>(world);
  f.remoteConfig = std::make_shared<FakeRemoteConfig>(world);
  f.analytics = std::make_shared<FakeAnalytics>(world);
  f.attribution = std::make_shared<FakeAttribution>(world);
  // Takes no world, like the vibrator, preferences and reachability fakes: these answer
  // synchronously and have no replies to dispatch.
  f.notifications = std::make_shared<FakeLocalNotifications>();
  f.storeReview = std::make_shared<FakeStoreReview>(world);
  f.vibrator = std::make_shared<FakeVibrator>();
  f.nativePreferences = std::make_shared<FakeNativePreferences>();
  f.reachability = std::make_shared<FakeReachability>();

  Services& s = ServicesOf(world);
  s.adMediation = f.adMediation;
  s.appOpenAds = f.appOpenAds;
  s.appState = f.appState;
  s.consent = f.consent;
  s.remoteConfig = f.remoteConfig;
  s.analytics = f.analytics;
  s.attribution = f.attribution;
  s.notifications = f.notifications;
  s.storeReview = f.storeReview;
  s.vibrator = f.vibrator;
  s.nativePreferences = f.nativePreferences;
  s.reachability = f.reachability;
  // The world's services share ownership, so the fakes stay installed even if the caller discards
  // this struct.
  return f;
}

}  // namespace Engine
