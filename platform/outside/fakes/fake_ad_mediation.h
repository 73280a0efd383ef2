// A scriptable ad-mediation service for tests: it records what the game asked of it and
// raises the rewarded-video events on the main thread when and as scripted.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/ad_mediation.h"

namespace Engine {

class FakeAdMediation : public AdMediation {
 public:
  explicit FakeAdMediation(World& world) : replies_(world) {}

  // Script. A show that succeeds raises opened, rewarded and closed together (rewarded
  // after closed when !rewardBeforeClose); an empty one raises opened and closed without
  // a reward; a failed one raises show-failed.
  bool videoAvailable = false;
  AnswerScript show;
  bool rewardBeforeClose = true;
  RewardPlacement reward{"DefaultRewardedVideo", "Reward", 1};
  AdInfo adInfo{"fake-network", "rewarded_video", "DefaultRewardedVideo", "fake-instance"};
  ServiceError showError{509, "Show failed"};

  // What the game did.
  std::vector<std::string> appKeys;
  std::vector<bool> consents;
  std::map<std::string, std::string> metaData;
  std::vector<std::string> shownPlacements;
  bool clientSideCallbacks = false;
  bool networkStateTracking = false;
  int integrationChecks = 0;
  int availabilityQueries = 0;

  // Events raised by hand on the timing of `when` (its result is not used); SetAvailable
  // changes the availability at once.
  void SetAvailable(bool available, FakeAnswer when = {});
  void RaiseImpression(std::optional<ImpressionData> data, FakeAnswer when = {});
  void RaiseOpened(FakeAnswer when = {});
  void RaiseClosed(FakeAnswer when = {});
  void RaiseRewarded(FakeAnswer when = {});
  void RaiseClicked(FakeAnswer when = {});
  int Deliver() { return replies_.Deliver(); }

  void SetClientSideCallbacks(bool on) override { clientSideCallbacks = on; }
  void ValidateIntegration() override { ++integrationChecks; }
  void SetMetaData(const std::string& key, const std::string& value) override { metaData[key] = value; }
  void Init(const std::string& appKey) override { appKeys.push_back(appKey); }
  void SetConsent(bool consent) override { consents.push_back(consent); }
  void SetNetworkStateTracking(bool on) override { networkStateTracking = on; }
  bool IsRewardedVideoAvailable() override {
    ++availabilityQueries;
    return videoAvailable;
  }
  void ShowRewardedVideo(const std::string& placement = {}) override;

 private:
  FakeReplies replies_;
};

}  // namespace Engine
