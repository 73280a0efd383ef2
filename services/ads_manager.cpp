/*
 * Starts the ad services once and runs the app-open ad through load, show, close and reload,
 * telling the boot bar along the way when it may go on. A load result arrives in a callback that
 * hands the ad to OnAppOpenLoaded, retries, or lets the bar go. The ad's own events then keep
 * appOpenAdManager and isShowingAd up to date and request the next ad. A return to the foreground
 * shows a stored ad if the cool-down, the rewarded-video flag and the remote setting allow it.
 * InitLoadAds has to run first, since it connects the app-state and mediation callbacks.
 */
#include "services/ads_manager.h"

#include <utility>

#include "core/game_events.h"
#include "core/singleton.h"
#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/services/services.h"
#include "platform/engine/tween.h"

namespace Services {

using Engine::Log;

namespace {
// The key the mediation service documents for its social-network adapter's cache flag.
constexpr const char* kSocialNetworkCacheFlagKey = "Facebook_IS_CacheFlag";
}  // namespace

void AdsManager::Awake() {
  // A false result ends the wake-up here, so an extra instance neither fetches the configuration
  // nor touches the ad services.
  if (!Core::KeepFirstAcrossLoads(*this)) return;
  initRemoteConfig();
  InitAds();
}

void AdsManager::InitAds() {
  // The service contract already delivers every ad event on the main thread.
  if (auto ads = Engine::ServicesOf(world()).appOpenAds) ads->SetAppPauseOnFullScreenAd(true);
}

void AdsManager::InitLoadAds(bool isConsent) {
  if (servicesStarted_) return;
  // Set before any service is touched, so a second call returns at the top and cannot add the
  // listeners twice. FetchDataAsync also reads it to learn whether the ads ever started.
  servicesStarted_ = true;
  Engine::Services& services = Engine::ServicesOf(world());
  if (auto ads = services.appOpenAds) {
    Engine::Ref<AdsManager> self(this);
    ads->Initialize([self] {
      if (!self) return;
      if (auto notifier = Engine::ServicesOf(self->world()).appState)
        notifier->stateChanged.Add(*self, [self](Engine::AppState state) {
          if (self) self->OnAppStateChanged(state);
        });
    });
  }
  InitializeMediation();
  if (services.adMediation) services.adMediation->SetConsent(isConsent);
  LoadAppOpenAd(false);
  InitializeRewardedAds();
}

void AdsManager::InitializeMediation() {
  if (auto mediation = Engine::ServicesOf(world()).adMediation) {
    mediation->SetClientSideCallbacks(true);
    mediation->ValidateIntegration();
    mediation->SetMetaData("do_not_sell", "false");
    mediation->SetMetaData(kSocialNetworkCacheFlagKey, "IMAGE");
    // Only whether a key is set goes to the log, not the key itself.
    Log::Info(sdkKeyMediation.empty() ? "Ad mediation: no app key set" : "Ad mediation: app key set");
    mediation->Init(sdkKeyMediation);
    mediation->SetNetworkStateTracking(true);
    mediation->impressionDataReady.Add(
        *this, [this](const std::optional<Engine::ImpressionData>& data) { ImpressionDataReadyEvent(data); });
  } else {
    Log::Warning("Ad mediation service missing: no rewarded videos this run");
  }
  // The button is wired even when mediation is missing. A press counts only while the overlay is
  // active, and the wait is stopped before the overlay is hidden.
  if (btn_X_ads) {
    btn_X_ads->onClick.AddListener(*this, [this] {
      if (!_loadingAds || !_loadingAds->activeSelf()) return;
      StopLoadingAds();
      _loadingAds->SetActive(false);
    });
  }
}

// While the boot bar runs, the ad is to be shown as soon as it loads; afterwards it is just stored
// for a later return to the game.
void AdsManager::LoadAds() { LoadAppOpenAd(BootBarWaiting()); }

// ---- app-open ad ----

void AdsManager::LoadAppOpenAd(bool show) { RequestAppOpenAd(show, show && BootBarWaiting()); }

void AdsManager::RequestAppOpenAd(bool show, bool forBoot) {
  auto ads = Engine::ServicesOf(world()).appOpenAds;
  if (!ads) {
    Log::Warning("App-open ad service missing: no app-open ad");
    ReleaseBootBar();
    return;
  }
  Engine::Ref<AdsManager> self(this);
  ads->Load(AD_UNIT_APPOPEN, Engine::ScreenOrientation::Portrait,
            [self, show, forBoot](const Engine::AppOpenLoad& result) {
              if (!self) return;
              if (result.error) {
                Log::Warning("App open ad failed to load with error: " + result.error->message);
                self->ResumeBootBar();
                return;
              }
              if (!result.ad) {
                // From a count of 0, empty results move it to 1, 2 and 3 with a retry each time,
                // and the fourth empty result gives up. A retry passes false for show but keeps
                // forBoot, so the bar is still let go when the chain ends.
                if (self->CountADLoadAOA <= 2) {
                  self->CountADLoadAOA++;
                  self->RequestAppOpenAd(false, forBoot);
                } else {
                  Log::Warning("App open ad load returned no ad; giving up");
                  self->ResumeBootBar();
                }
                return;
              }
              self->OnAppOpenLoaded(result.ad, show, forBoot);
            });
}

void AdsManager::OnAppOpenLoaded(const std::shared_ptr<Engine::AppOpenAd>& ad, bool show, bool forBoot) {
  Log::Info("App open ad loaded");
  CountADLoadAOA = 0;
  appOpenAdManager = ad;
  // The handlers are held by the ad, so capturing a shared_ptr in them would make the ad keep
  // itself alive; a weak_ptr does not.
  std::weak_ptr<Engine::AppOpenAd> loaded = ad;
  // The null test matters: once the ad is gone lock() gives null, and an empty appOpenAdManager
  // would compare equal to it.
  auto isCurrent = [this, loaded] { return appOpenAdManager && appOpenAdManager == loaded.lock(); };
  ad->opened.Add(*this, [this] {
    Log::Info("App open ad full screen content opened");
    isShowingAd = true;
  });
  ad->closed.Add(*this, [this, isCurrent] {
    Log::Info("App open ad full screen content closed");
    if (isCurrent()) retiredAd_ = std::move(appOpenAdManager);
    appOpenAdManager.reset();
    isShowingAd = false;
    LoadAppOpenAd(false);
    // Only an ad marked as shown on return to the game starts the cool-down; one shown at boot
    // does not.
    if (isResumeShowAD) {
      UpdateTimerCanShowADResumeWithAD();
      isResumeShowAD = false;
    }
    ResumeBootBar();
  });
  ad->failedToShow.Add(*this, [this, isCurrent](const Engine::ServiceError& error) {
    Log::Warning("App open ad failed to show: " + error.message);
    if (isCurrent()) retiredAd_ = std::move(appOpenAdManager);
    appOpenAdManager.reset();
    // The resume attempt is over without an ad, so the mark is dropped and no cool-down starts.
    isResumeShowAD = false;
    LoadAppOpenAd(false);
    // The boot may have been waiting for this very ad.
    ReleaseBootBar();
  });
  ad->impressionRecorded.Add(*this, [] { Log::Info("App open ad recorded an impression"); });
  ad->clicked.Add(*this, [] { Log::Info("App open ad was clicked"); });
  ad->paid.Add(*this, [this](const Engine::AdValue& value) {
    sendRevenueAppOpenToAttribution(value);
    sendRevenueAppOpenToAnalytics(value);
  });
  // Show comes after all the handlers are attached, so that its opened or failedToShow event finds
  // them.
  if (show)
    ad->Show();
  else if (forBoot)
    // A retry's ad is kept for later rather than shown over the boot, so the boot goes on.
    ReleaseBootBar();
}

bool AdsManager::IsAdAvailable() const { return appOpenAdManager != nullptr; }

void AdsManager::ShowAdIfAvailable() {
  if (!IsAdAvailable() || isShowingAd) return;
  appOpenAdManager->Show();
}

void AdsManager::OnAppStateChanged(Engine::AppState state) {
  Log::Info(state == Engine::AppState::Foreground ? "App state: foreground" : "App state: background");
  if (state != Engine::AppState::Foreground) return;
  if (!isCheckCanShowADResume() || !IsAdAvailable()) return;
  // Marked before showing, because the closed handler reads it to decide on the cool-down.
  isResumeShowAD = true;
  ShowAdIfAvailable();
}

bool AdsManager::isCheckCanShowADResume() const {
  // All three must hold; a remote AdSetting_Resume of 0 or less turns resume ads off.
  return isCanshowADReumseCheck && !isShowingVideoReweard && AdSetting_Resume > 0;
}

void AdsManager::UpdateTimerCanShowADResumeWithAD() {
  isCanshowADReumseCheck = false;
  // A count still running from an earlier ad would raise the flag too early for this one, so it is
  // stopped first.
  if (routineAOAResumeCheck) StopRoutine(routineAOAResumeCheck);
  routineAOAResumeCheck = StartRoutine(AOAResume("ResumeIntertitial", kResumeFlagCanShowAdResume, Timer_Resume));
}

// The count drops before the first wait: with vaTimer 3 it is 2 at once, 1 after one second and 0
// after two, which is when the flag turns true.
Engine::Routine AdsManager::AOAResume(std::string log, int CanShowAdResume, int vaTimer) {
  bool* flag = CanShowAdResume == kResumeFlagCanShowAdResume ? &isCanshowADReumseCheck : nullptr;
  if (flag) *flag = false;
  int remaining = vaTimer;
  while (true) {
    if (remaining <= 0) {
      co_await Engine::NextFrame{};
      co_return;
    }
    remaining -= 1;
    if (remaining <= 0) {
      if (flag) *flag = true;
      Log::Debug(log + ": ads can show on resume again");
    }
    co_await Engine::WaitForSeconds(1);
  }
}

// ---- boot bar ----

bool AdsManager::BootBarWaiting() { return Core::GameEvents::Of(world()).bootBarRunning; }

// Raised without checking the bar, unlike ReleaseBootBar, so listeners also hear it when a resume
// ad closes after the boot.
void AdsManager::ResumeBootBar() { Core::GameEvents::Of(world()).OnBootAdsSettled.Raise(false); }

void AdsManager::ReleaseBootBar() {
  if (BootBarWaiting()) Core::GameEvents::Of(world()).OnBootAdsSettled.Raise(true);
}

}  // namespace Services
