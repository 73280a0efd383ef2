// The app-open ad service: full-screen ads loaded by unit and shown at start-up or on
// return to the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/services/service_error.h"

namespace Engine {

enum class ScreenOrientation { Portrait, Landscape };

// What an ad earned: an amount in millionths of the currency unit.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
  bool operator==(const AdValue&) const = default;
};

// One loaded ad, ready to show once. Its events are raised on the main thread.
class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  virtual void Show() = 0;

  Event<> opened;
  Event<> closed;
  Event<const ServiceError&> failedToShow;
  Event<> impressionRecorded;
  Event<> clicked;
  Event<const AdValue&> paid;
};

// How a load ended: with an error, with an ad, or with neither (nothing to show).
struct AppOpenLoad {
  std::optional<ServiceError> error;
  std::shared_ptr<AppOpenAd> ad;
};

class AppOpenAds {
 public:
  virtual ~AppOpenAds() = default;
  // On iOS the app pauses while a full-screen ad shows.
  virtual void SetAppPauseOnFullScreenAd(bool on) = 0;
  virtual void Initialize(std::function<void()> completion) = 0;
  virtual void Load(const std::string& adUnitId, ScreenOrientation orientation,
                    std::function<void(const AppOpenLoad&)> completion) = 0;
};

}  // namespace Engine
