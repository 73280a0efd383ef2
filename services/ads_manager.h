// The one object that shows advertising: remote ad settings over built-in defaults, the
// consent step, rewarded videos with their waiting overlay, the app-open ad at start-up and
// on return to the game, and the revenue reports of every paid impression.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/engine/routine.h"
#include "platform/engine/services/ad_mediation.h"
#include "platform/engine/services/app_open_ads.h"
#include "platform/engine/services/app_state.h"
#include "platform/engine/services/service_error.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"

namespace Services {

class AdsManager : public Engine::Component {
 public:
  // Remote-configuration keys.
  static constexpr const char* KEY_LEVEL_SHOW_CMP = "CMP_RESET_GAME";
  static constexpr const char* KEY_AdSetting_ResumeGame = "AdSetting_ResumeGame";
  static constexpr const char* KEY_Time_ResumeGame = "Time_ResumeGame";
  static constexpr const char* KEY_Level_Show_Rate = "level_show_rate";
  static constexpr const char* KEY_Ads_Config_Version = "Ads_Config_Version";
  // Built-in defaults handed to the service for the keys that have one.
  static constexpr int64_t kDefaultAdSettingResumeGame = 1;
  static constexpr int64_t kDefaultTimeResumeGame = 15;
  static constexpr const char* kDefaultAdsConfigVersion = "001_1";
  // Where consent tools keep the IAB additional-consent string, and its default when absent.
  static constexpr const char* kAddtlConsentKey = "IABTCF_AddtlConsent";
  static constexpr const char* kAddtlConsentDefault = "NO";
  // Which cool-down flag AOAResume drives (the only one in use).
  static constexpr int kResumeFlagCanShowAdResume = 2;
  // Seconds a requested rewarded video may take to become ready.
  static constexpr float kVideoWaitSeconds = 5;

  // Settings (set by the boot scene's content before the object wakes).
  std::string sdkKeyMediation;
  Engine::Ref<Engine::Object> _loadingAds;  // the waiting overlay
  bool watchVideoSucc = false;
  Engine::RoutineHandle _timerOutVideoReward;  // the running WaitLoadingAds
  std::function<void(bool)> onComplete;        // the pending rewarded-video callback
  Engine::Ref<Engine::Button> btn_X_ads;       // the waiting overlay's close button
  int32_t AdSetting_Resume = 1;
  int32_t Timer_Resume = 10;

  // The run-wide instance of `world`, kept across scene loads; null before one wakes.
  static AdsManager* In(const Engine::World& world) { return Core::SingleIn<AdsManager>(world); }

  Engine::RoutineHandle routineAOAResumeCheck;  // the running AOAResume
  bool isShowingVideoReweard = false;
  bool isCanshowADReumseCheck = true;
  std::string AD_UNIT_APPOPEN;
  std::shared_ptr<Engine::AppOpenAd> appOpenAdManager;  // the loaded app-open ad, if any
  bool isShowingAd = false;
  bool isResumeShowAD = false;
  int32_t CountADLoadAOA = 0;

  // Remote ad configuration and consent.
  std::string Ads_Config = "001_1";
  std::string Level_show_CMP = "5,8,15,19,24";
  std::string Level_show_rate = "4,10,26,56,100,186";
  std::vector<int32_t> SettingShowRate;
  std::vector<int32_t> SettingShowCMP;
  std::vector<std::optional<std::string>> AdsConfigData{std::nullopt, std::nullopt};
  // While on, every rewarded-video request answers true at once (a per-version remote switch).
  bool adsTestMode = false;

  // Remote configuration and consent.
  void initRemoteConfig();
  void FetchDataAsync();
  void FetchComplete();
  // "" and "off" give [0]; otherwise comma-separated integers, blanks trimmed. Throws
  // std::invalid_argument or std::out_of_range on a piece that is not a 32-bit integer.
  static std::vector<int32_t> ConvertStringToInt(const std::string& value);
  void CheckAdConfig();
  bool IsCmpConsent();
  void StarCMP();
  void ResetCMP();
  void OnConsentInfoUpdated(const std::optional<Engine::ServiceError>& consentError);
  void CheckReloadCMP_With_Level(int level, std::function<void(bool)> actionResult);
  bool isCheckLevel_With_CMP_Remote(int level) const;

  // Rewarded video.
  void ShowVideoReward(std::function<void(bool)> action);
  bool IsAvailableVideo();
  void StopLoadingAds();
  Engine::Routine WaitLoadingAds();
  Engine::Routine DelayLoading(float time);
  Engine::Routine HandleClose();
  void ReardedVideoOnAdOpenedEvent(const Engine::AdInfo& adInfo);
  void ReardedVideoOnAdClosedEvent(const Engine::AdInfo& adInfo);
  void ReardedVideoOnAdAvailable(const Engine::AdInfo& adInfo);
  void ReardedVideoOnAdUnavailable();
  void ReardedVideoOnAdShowFailedEvent(const Engine::ServiceError& error, const Engine::AdInfo& adInfo);
  void ReardedVideoOnAdRewardedEvent(const Engine::RewardPlacement& placement, const Engine::AdInfo& adInfo);
  void ReardedVideoOnAdClickedEvent(const Engine::RewardPlacement& placement, const Engine::AdInfo& adInfo);

  // Ad services and the app-open ad.
  void InitAds();
  void InitLoadAds(bool isConsent);
  void InitializeMediation();
  void InitializeRewardedAds();
  void LoadAds();
  void LoadAppOpenAd(bool show);
  bool IsAdAvailable() const;
  void ShowAdIfAvailable();
  void OnAppStateChanged(Engine::AppState state);
  bool isCheckCanShowADResume() const;
  // Whether the player is looking at something of the ad layer: an app-open ad, or the consent
  // form (asked for and not yet dismissed).
  bool HoldsTheScreen() const { return isShowingAd || consentFormOpen_; }
  void UpdateTimerCanShowADResumeWithAD();
  Engine::Routine AOAResume(std::string log, int CanShowAdResume, int vaTimer);

  // Revenue reports.
  void ImpressionDataReadyEvent(const std::optional<Engine::ImpressionData>& impressionData);
  void sendRevenueMediationToAttribution(const std::optional<Engine::ImpressionData>& impressionData);
  void sendRevenueMediationToAnalytics(const std::optional<Engine::ImpressionData>& impressionData);
  void sendRevenueAppOpenToAttribution(const Engine::AdValue& value);
  void sendRevenueAppOpenToAnalytics(const Engine::AdValue& value);

 protected:
  void Awake() override;

 private:
  // The show step: put the ready video on screen for the pending request.
  void ShowReadyVideo();
  void HideLoadingAds();
  void StopWaitLoadingAds();
  // A load for the boot bar (forBoot) lets the bar go whenever its chain ends without an ad
  // on screen, so the boot never waits on an ad that will not come.
  void RequestAppOpenAd(bool show, bool forBoot);
  void OnAppOpenLoaded(const std::shared_ptr<Engine::AppOpenAd>& ad, bool show, bool forBoot);
  // Resumes the boot bar at once (the start-up ad closed, or finally failed to load).
  void ResumeBootBar();
  // The ad layer will not resume the boot bar any more: resume it once the bar has come to
  // its pause, leaving every timing of the bar before that as it is.
  void ReleaseBootBar();
  bool BootBarWaiting();

  bool servicesStarted_ = false;
  bool consentFormOpen_ = false;
  // An ad cleared from inside one of its own events must outlive that event's raise.
  std::shared_ptr<Engine::AppOpenAd> retiredAd_;
};

}  // namespace Services
