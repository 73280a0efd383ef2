// The ad-mediation service: rewarded videos and the impression data of every ad shown.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/services/service_error.h"

namespace Engine {

// Where an ad came from, as the rewarded-video events report it.
struct AdInfo {
  std::string adNetwork;
  std::string adUnit;
  std::string placement;
  std::string instanceName;
  bool operator==(const AdInfo&) const = default;
};

struct RewardPlacement {
  std::string name;
  std::string rewardName;
  int rewardAmount = 0;
  bool operator==(const RewardPlacement&) const = default;
};

// What an impression earned; the revenue (US dollars) is absent when not known.
struct ImpressionData {
  std::optional<double> revenue;
  std::string adNetwork;
  std::string adUnit;
  std::string placement;
  std::string instanceName;
  bool operator==(const ImpressionData&) const = default;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void SetClientSideCallbacks(bool on) = 0;
  // Writes the integration report to the log; nothing depends on it.
  virtual void ValidateIntegration() = 0;
  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  // Starts the service; it loads rewarded videos by itself from then on.
  virtual void Init(const std::string& appKey) = 0;
  virtual void SetConsent(bool consent) = 0;
  virtual void SetNetworkStateTracking(bool on) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo(const std::string& placement = {}) = 0;

  // Raised on the main thread during a frame. Impression data may be absent altogether.
  Event<const std::optional<ImpressionData>&> impressionDataReady;
  Event<const AdInfo&> rewardedVideoOpened;
  Event<const AdInfo&> rewardedVideoClosed;
  Event<const AdInfo&> rewardedVideoAvailable;
  Event<> rewardedVideoUnavailable;
  Event<const ServiceError&, const AdInfo&> rewardedVideoShowFailed;
  Event<const RewardPlacement&, const AdInfo&> rewardedVideoRewarded;
  Event<const RewardPlacement&, const AdInfo&> rewardedVideoClicked;
};

}  // namespace Engine
