/*
 * Plays rewarded-video events from a script. A show draws one answer and sends replies_ a single
 * closure that raises the whole event sequence, while the hand-raised events each go out alone.
 * The closures read adInfo, reward and showError when they run, so a test can still change those
 * fields between the call and its delivery.
 */
#include "platform/outside/fakes/fake_ad_mediation.h"

#include <utility>

namespace Engine {

void FakeAdMediation::ShowRewardedVideo(const std::string& placement) {
  // Recorded before the answer is drawn, so a show scripted never to answer still appears here.
  shownPlacements.push_back(placement);
  FakeAnswer answer = show.Next();
  replies_.Send(answer, [this, result = answer.result] {
    if (result == FakeAnswer::Result::Failure) {
      rewardedVideoShowFailed.Raise(showError, adInfo);
      return;
    }
    rewardedVideoOpened.Raise(adInfo);
    bool rewarded = result == FakeAnswer::Result::Success;
    if (rewarded && rewardBeforeClose) rewardedVideoRewarded.Raise(reward, adInfo);
    rewardedVideoClosed.Raise(adInfo);
    if (rewarded && !rewardBeforeClose) rewardedVideoRewarded.Raise(reward, adInfo);
  });
}

void FakeAdMediation::SetAvailable(bool available, FakeAnswer when) {
  // With a held answer, IsRewardedVideoAvailable already returns the new value while the event
  // waits for Deliver.
  videoAvailable = available;
  replies_.Send(when, [this, available] {
    if (available)
      rewardedVideoAvailable.Raise(adInfo);
    else
      rewardedVideoUnavailable.Raise();
  });
}

void FakeAdMediation::RaiseImpression(std::optional<ImpressionData> data, FakeAnswer when) {
  replies_.Send(when, [this, data = std::move(data)] { impressionDataReady.Raise(data); });
}

void FakeAdMediation::RaiseOpened(FakeAnswer when) {
  replies_.Send(when, [this] { rewardedVideoOpened.Raise(adInfo); });
}

void FakeAdMediation::RaiseClosed(FakeAnswer when) {
  replies_.Send(when, [this] { rewardedVideoClosed.Raise(adInfo); });
}

void FakeAdMediation::RaiseRewarded(FakeAnswer when) {
  replies_.Send(when, [this] { rewardedVideoRewarded.Raise(reward, adInfo); });
}

void FakeAdMediation::RaiseClicked(FakeAnswer when) {
  replies_.Send(when, [this] { rewardedVideoClicked.Raise(reward, adInfo); });
}

}  // namespace Engine
