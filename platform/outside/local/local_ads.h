// The ad networks on this machine: a house-ad network that shows Spireleap's own ads. A
// rewarded video is a full-screen overlay with a countdown and a close button that is always
// there: closed before the reward, a line beside it has warned that the reward is lost, and
// the video closes without one. A video is ready a short time after the start and after each show. The
// app-open ad is a full-screen card with a close button. Every shown ad reports its revenue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/services/ad_mediation.h"
#include "platform/engine/services/app_open_ads.h"
#include "platform/engine/services/app_state.h"
#include "platform/engine/world.h"

namespace Engine {

// Tuning of the house ads (ServiceConfig.json, "houseAds").
struct HouseAdSettings {
  float readySeconds = 2;            // game time until a rewarded video is ready
  float rewardedSeconds = 5;         // how long a video plays before its reward
  double rewardedRevenueUsd = 0.01;  // what one rewarded impression earns
  float appOpenLoadSeconds = 0.5f;   // game time an app-open load takes
  int64_t appOpenRevenueMicros = 5000;
  std::string appOpenCurrency = "USD";
};

class HouseAdClock;

class LocalAdMediation : public AdMediation {
 public:
  static constexpr const char* kOverlayName = "HouseRewardedVideo";
  static constexpr int kOverlaySortOrder = 600;  // over every screen
  static constexpr const char* kNetwork = "spireleap_house";
  static constexpr const char* kAdUnit = "rewarded_video";
  static constexpr const char* kDefaultPlacement = "DefaultRewardedVideo";

  LocalAdMediation(World& world, HouseAdSettings settings);
  ~LocalAdMediation() override;
  LocalAdMediation(const LocalAdMediation&) = delete;
  LocalAdMediation& operator=(const LocalAdMediation&) = delete;

  void SetClientSideCallbacks(bool on) override;
  void ValidateIntegration() override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  // Never logs the key itself, only whether one is set.
  void Init(const std::string& appKey) override;
  void SetConsent(bool consent) override;
  void SetNetworkStateTracking(bool on) override;
  bool IsRewardedVideoAvailable() override { return ready_ && !overlay_; }
  // Without a ready video the show fails on the next frame.
  void ShowRewardedVideo(const std::string& placement = {}) override;

  Object* overlay() const { return overlay_.get(); }
  // The overlay's close button was pressed: at any time; before the reward it is lost.
  void CloseVideo();

 private:
  friend class HouseVideoPlayer;
  void ScheduleReady();
  void Earn();
  AdInfo Info() const;
  HouseAdClock& Clock();

  World& world_;
  HouseAdSettings settings_;
  Ref<HouseAdClock> clock_;
  Ref<Object> overlay_;
  std::string placement_;
  bool started_ = false;
  bool ready_ = false;
  std::shared_ptr<LiveToken> alive_;
};

class LocalAppOpenAd : public AppOpenAd, public std::enable_shared_from_this<LocalAppOpenAd> {
 public:
  static constexpr const char* kCardName = "HouseAppOpenCard";
  static constexpr int kCardSortOrder = 650;

  LocalAppOpenAd(World& world, const HouseAdSettings& settings, bool firstStart = false)
      : world_(world), settings_(settings), firstStart_(firstStart) {}
  // An ad shows once; a second show fails.
  void Show() override;

  Object* card() const { return card_.get(); }
  void Close();

 private:
  World& world_;
  HouseAdSettings settings_;
  Ref<Object> card_;
  bool shown_ = false;
  bool firstStart_ = false;  // greets a newcomer, not a returning player
};

class LocalAppOpenAds : public AppOpenAds {
 public:
  LocalAppOpenAds(World& world, HouseAdSettings settings);
  ~LocalAppOpenAds() override;
  LocalAppOpenAds(const LocalAppOpenAds&) = delete;
  LocalAppOpenAds& operator=(const LocalAppOpenAds&) = delete;

  // This run began on a data folder the game had never saved in: its ads greet a first start.
  bool firstStart = false;

  void SetAppPauseOnFullScreenAd(bool on) override;
  void Initialize(std::function<void()> completion) override;
  // A house ad after appOpenLoadSeconds; with the network down, an error on the next frame.
  void Load(const std::string& adUnitId, ScreenOrientation orientation,
            std::function<void(const AppOpenLoad&)> completion) override;

 private:
  HouseAdClock& Clock();

  World& world_;
  HouseAdSettings settings_;
  Ref<HouseAdClock> clock_;
  std::shared_ptr<LiveToken> alive_;
};

// The app-state notifier of the app-open ads: the window backend reports its focus changes
// here (already on the main thread, inside a frame).
class LocalAppStateNotifier : public AppStateNotifier {
 public:
  void Report(AppState state) { stateChanged.Raise(state); }
};

}  // namespace Engine
