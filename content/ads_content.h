// How the ad layer looks and is put together: the waiting overlay with its close button, the
// boot part that adds the ad manager, the analytics front and attribution with their settings,
// and the choice of the house-ad, consent, configuration and analytics stand-ins that play
// runs on this machine.
#pragma once

#include <memory>
#include <string>

#include "content/boot_scene.h"
#include "platform/outside/local/local_ads.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"
#include "services/service_config.h"

namespace Services {
class AdsManager;
}

namespace Content {

inline constexpr int kLoadingAdsSortOrder = 560;  // over the screens, under the ads themselves

struct LoadingAdsOverlay {
  Engine::Object* overlay = nullptr;  // hidden until a request waits for a video
  Engine::Button* close = nullptr;
};

// The "getting your video ready" overlay, under `parent`.
LoadingAdsOverlay BuildLoadingAdsOverlay(Engine::World& world, Engine::Object* parent);

// The ad manager with its overlay, the analytics front and the attribution manager.
Services::AdsManager* BuildAdsObjects(Engine::World& world, const Services::ServiceConfig& config);
BootPart AdsBootPart(Services::ServiceConfig config);

// The house-ad tuning under "houseAds" of the service settings file; defaults where absent.
Engine::HouseAdSettings ReadHouseAdSettings(const std::string& serviceConfigPath);

struct LocalAdServiceOptions {
  // Where analytics and attribution records go (the data folder's events.db on a desktop,
  // the page's storage in a browser); none drops them.
  std::shared_ptr<Engine::EventLog> eventLog;
  std::string remoteConfigFile;  // empty: Data/RemoteConfig.json under the content folder
  Engine::HouseAdSettings houseAds;
};

// Installs the local remote configuration, house ads with their app-state notifier (the window
// backend reports focus changes to it), consent form, and analytics and attribution sharing the
// given event log in the world's services. Reachability, and with it --offline, is installed apart
// (InstallLocalReachability); these stand-ins fail their network calls while it is down.
void InstallLocalAdServices(Engine::World& world, const LocalAdServiceOptions& options);

}  // namespace Content
