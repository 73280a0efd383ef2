/*
 * Simulates app-open ads at two levels: the service answers loads, and each ad it creates answers
 * its own shows. Both levels have their own FakeReplies, so replies held by an ad are released by
 * that ad's Deliver, not by the service's.
 */
#include "platform/outside/fakes/fake_app_open_ads.h"

#include <utility>

namespace Engine {

void FakeAppOpenAd::Show() {
  ++showCount;
  FakeAnswer answer = show.Next();
  replies_.Send(answer, [this, result = answer.result] {
    if (result == FakeAnswer::Result::Failure) {
      failedToShow.Raise(showError);
      return;
    }
    opened.Raise();
    impressionRecorded.Raise();
    if (result == FakeAnswer::Result::Success) closed.Raise();
  });
}

void FakeAppOpenAd::RaiseClosed(FakeAnswer when) {
  replies_.Send(when, [this] { closed.Raise(); });
}

void FakeAppOpenAd::RaiseClicked(FakeAnswer when) {
  replies_.Send(when, [this] { clicked.Raise(); });
}

void FakeAppOpenAd::RaisePaid(AdValue value, FakeAnswer when) {
  replies_.Send(when, [this, value = std::move(value)] { paid.Raise(value); });
}

void FakeAppOpenAds::Initialize(std::function<void()> completion) {
  ++initializeCalls;
  // Initialisation has no failure to report: any answer that arrives completes it.
  replies_.Send(initialize.Next(), std::move(completion));
}

void FakeAppOpenAds::Load(const std::string& adUnitId, ScreenOrientation orientation,
                          std::function<void(const AppOpenLoad&)> completion) {
  loads.push_back({adUnitId, orientation});
  FakeAnswer answer = load.Next();
  replies_.Send(answer, [this, result = answer.result, completion = std::move(completion)] {
    // Empty sets neither field, which is how "no ad" differs from an error.
    AppOpenLoad outcome;
    if (result == FakeAnswer::Result::Failure) {
      outcome.error = loadError;
    } else if (result == FakeAnswer::Result::Success) {
      // The ad gets its own copy of adShow as it stands at delivery. Answers queued there are not
      // used up, so every ad starts with the same queue.
      auto ad = std::make_shared<FakeAppOpenAd>(world_, adShow);
      // Shared ownership keeps the ad and its pending events alive even if the game drops its
      // pointer.
      ads.push_back(ad);
      outcome.ad = ad;
    }
    completion(outcome);
  });
}

}  // namespace Engine
