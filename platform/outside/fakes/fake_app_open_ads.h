// Scriptable app-open ads for tests: loads answer with an ad, no ad or an error, and each
// ad shows as scripted; events arrive on the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/app_open_ads.h"

namespace Engine {

// A show that succeeds raises opened, impression recorded and closed together; an empty
// one raises opened and impression recorded and leaves the ad on screen until RaiseClosed;
// a failed one raises failed-to-show.
class FakeAppOpenAd : public AppOpenAd {
 public:
  FakeAppOpenAd(World& world, AnswerScript showScript) : show(std::move(showScript)), replies_(world) {}

  AnswerScript show;
  ServiceError showError{1, "Ad failed to show"};
  int showCount = 0;

  void RaiseClosed(FakeAnswer when = {});
  void RaiseClicked(FakeAnswer when = {});
  void RaisePaid(AdValue value, FakeAnswer when = {});
  int Deliver() { return replies_.Deliver(); }

  void Show() override;

 private:
  FakeReplies replies_;
};

class FakeAppOpenAds : public AppOpenAds {
 public:
  struct LoadCall {
    std::string adUnitId;
    ScreenOrientation orientation;
  };

  explicit FakeAppOpenAds(World& world) : world_(world), replies_(world) {}

  // Script: load Success gives a new ad (shown by `adShow`), Empty no ad, Failure `loadError`.
  AnswerScript initialize;
  AnswerScript load;
  AnswerScript adShow;
  ServiceError loadError{3, "No fill"};

  // What the game did, and every ad handed out, in order.
  std::optional<bool> appPauseOnFullScreenAd;
  int initializeCalls = 0;
  std::vector<LoadCall> loads;
  std::vector<std::shared_ptr<FakeAppOpenAd>> ads;

  int Deliver() { return replies_.Deliver(); }

  void SetAppPauseOnFullScreenAd(bool on) override { appPauseOnFullScreenAd = on; }
  void Initialize(std::function<void()> completion) override;
  void Load(const std::string& adUnitId, ScreenOrientation orientation,
            std::function<void(const AppOpenLoad&)> completion) override;

 private:
  World& world_;
  FakeReplies replies_;
};

}  // namespace Engine
