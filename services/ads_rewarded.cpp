// The rewarded-video side of the ad manager: the request, the wait for a ready video behind
// the overlay, and the service's events handled a frame later so their order never matters.
#include <utility>

#include "core/game_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "services/ads_manager.h"

namespace Services {

using Engine::Log;

// Stores action over any callback still waiting, so only the latest request can be answered. Then
// one of four paths runs: test mode answers true at once, no connection ends the request, a ready
// video is shown, and otherwise the overlay goes up while WaitLoadingAds polls.
void AdsManager::ShowVideoReward(std::function<void(bool)> action) {
  onComplete = std::move(action);
  if (adsTestMode) {
    // Moved out and cleared before the call, so a callback that asks for another video stores its
    // new one without having it wiped afterwards.
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    if (callback) callback(true);
    return;
  }
  if (!Core::GameUtils::IsConnectionNetwork(world())) {
    // Offline, the callback is let go uncalled and no wait starts.
    onComplete = nullptr;
    return;
  }
  if (IsAvailableVideo()) {
    ShowReadyVideo();
    return;
  }
  if (_loadingAds) _loadingAds->SetActive(true);
  // An earlier wait is stopped first; otherwise two routines would poll and each could show a
  // video or answer the callback.
  StopWaitLoadingAds();
  _timerOutVideoReward = StartRoutine(WaitLoadingAds());
}

bool AdsManager::IsAvailableVideo() {
  auto mediation = Engine::ServicesOf(world()).adMediation;
  return servicesStarted_ && mediation && mediation->IsRewardedVideoAvailable();
}

void AdsManager::ShowReadyVideo() {
  // Raised on showing, not on the reward: HandleClose drops the callback while this is false, so a
  // reward reported after the close still finds it.
  watchVideoSucc = true;
  HideLoadingAds();
  if (auto mediation = Engine::ServicesOf(world()).adMediation) mediation->ShowRewardedVideo();
  isShowingVideoReweard = true;
}

void AdsManager::HideLoadingAds() {
  if (_loadingAds) _loadingAds->SetActive(false);
}

void AdsManager::StopWaitLoadingAds() {
  if (_timerOutVideoReward) StopRoutine(_timerOutVideoReward);
  // An empty handle tests false, so calling this again with no wait running does nothing.
  _timerOutVideoReward = {};
}

void AdsManager::StopLoadingAds() {
  watchVideoSucc = false;
  StopWaitLoadingAds();
}

Engine::Routine AdsManager::WaitLoadingAds() {
  // Counted in fixed steps, one per frame, so the wait is the same number of frames
  // whatever the frame rate.
  watchVideoSucc = false;
  // One step is taken off before the first check. With a wait of 1 and a step of 0.25 the checks
  // see 0.75, 0.5, 0.25 and 0, so the wait gives up on the fourth frame.
  float remaining = kVideoWaitSeconds - world().time().fixedDeltaTime;
  co_await Engine::NextFrame{};
  while (true) {
    if (IsAvailableVideo()) {
      ShowReadyVideo();
    } else if (remaining > 0) {
      remaining -= world().time().fixedDeltaTime;
      co_await Engine::NextFrame{};
      continue;
    }
    // Time is left here only when a video was just shown, as the countdown branch loops back; the
    // routine then ends without answering the callback, which waits for the reward.
    if (remaining > 0) {
      co_await Engine::NextFrame{};
      co_return;
    }
    if (!IsAvailableVideo() || watchVideoSucc) {
      HideLoadingAds();
      watchVideoSucc = false;
      Log::Info("No rewarded video became ready in time");
      if (onComplete) onComplete(false);
    } else {
      ShowReadyVideo();
    }
    co_await Engine::NextFrame{};
    co_return;
  }
}

// The paying half of a reward, a frame after the event. The callback is cleared before it is
// called, so a second reward event for the same request pays nothing.
Engine::Routine AdsManager::DelayLoading(float) {
  co_await Engine::NextFrame{};
  if (onComplete) {
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    callback(true);
  }
  watchVideoSucc = true;
  HideLoadingAds();
  StopWaitLoadingAds();
}

// Runs a frame after the close. If the close comes first, watchVideoSucc is still true from
// ShowReadyVideo and the callback survives for DelayLoading; if the reward comes first, the
// callback is already gone and there is nothing to drop.
Engine::Routine AdsManager::HandleClose() {
  co_await Engine::NextFrame{};
  if (onComplete && !watchVideoSucc) onComplete = nullptr;
  watchVideoSucc = false;
  StopWaitLoadingAds();
}

void AdsManager::InitializeRewardedAds() {
  auto mediation = Engine::ServicesOf(world()).adMediation;
  if (!mediation) return;
  mediation->rewardedVideoOpened.Add(*this, [this](const Engine::AdInfo& i) { ReardedVideoOnAdOpenedEvent(i); });
  mediation->rewardedVideoClosed.Add(*this, [this](const Engine::AdInfo& i) { ReardedVideoOnAdClosedEvent(i); });
  mediation->rewardedVideoAvailable.Add(*this, [this](const Engine::AdInfo& i) { ReardedVideoOnAdAvailable(i); });
  mediation->rewardedVideoUnavailable.Add(*this, [this] { ReardedVideoOnAdUnavailable(); });
  mediation->rewardedVideoShowFailed.Add(
      *this, [this](const Engine::ServiceError& e, const Engine::AdInfo& i) { ReardedVideoOnAdShowFailedEvent(e, i); });
  mediation->rewardedVideoRewarded.Add(*this, [this](const Engine::RewardPlacement& p, const Engine::AdInfo& i) {
    ReardedVideoOnAdRewardedEvent(p, i);
  });
  mediation->rewardedVideoClicked.Add(
      *this, [this](const Engine::RewardPlacement& p, const Engine::AdInfo& i) { ReardedVideoOnAdClickedEvent(p, i); });
}

void AdsManager::ReardedVideoOnAdOpenedEvent(const Engine::AdInfo& adInfo) {
  Log::Info("Rewarded video opened: " + adInfo.adNetwork);
  HideLoadingAds();
  isShowingVideoReweard = true;
}

void AdsManager::ReardedVideoOnAdClosedEvent(const Engine::AdInfo& adInfo) {
  Log::Info("Rewarded video closed: " + adInfo.adNetwork);
  isShowingVideoReweard = false;
  HideLoadingAds();
  StartRoutine(HandleClose());
  UpdateTimerCanShowADResumeWithAD();
}

void AdsManager::ReardedVideoOnAdAvailable(const Engine::AdInfo& adInfo) {
  Log::Info("Rewarded video available: " + adInfo.adNetwork);
}

void AdsManager::ReardedVideoOnAdUnavailable() { Log::Info("Rewarded video unavailable"); }

void AdsManager::ReardedVideoOnAdShowFailedEvent(const Engine::ServiceError& error, const Engine::AdInfo&) {
  Log::Warning("Rewarded video failed to show: " + error.message);
  isShowingVideoReweard = false;
}

void AdsManager::ReardedVideoOnAdRewardedEvent(const Engine::RewardPlacement& placement, const Engine::AdInfo&) {
  Log::Info("Rewarded video rewarded: " + placement.name);
  StartRoutine(DelayLoading(0));
}

void AdsManager::ReardedVideoOnAdClickedEvent(const Engine::RewardPlacement& placement, const Engine::AdInfo&) {
  Log::Info("Rewarded video clicked: " + placement.name);
  UpdateTimerCanShowADResumeWithAD();
}

}  // namespace Services
