/*
 * Puts the ad layer together in two separate halves. BuildAdsObjects creates the manager objects
 * and wires the waiting overlay into the ad manager, and AdsBootPart wraps that step so it can be
 * run later on the world it is given. InstallLocalAdServices fills the world's service slots with
 * local implementations. ReadHouseAdSettings touches no world: it only turns a settings file into
 * the values that the options carry to the mediation and the app-open ads.
 */
#include "content/ads_content.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/ui_sprites.h"
#include "content/ui_widgets.h"
#include "core/game_data.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/outside/local/local_attribution.h"
#include "platform/outside/local/local_consent.h"
#include "platform/outside/local/local_remote_config.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/whole_file.h"
#include "services/ads_manager.h"
#include "services/attribution_manager.h"
#include "services/handle_analytics.h"

namespace Content {
namespace {

namespace S = UiSprites;
namespace W = Widgets;

// An absolute `relative` would replace the content path rather than extend it, as std::filesystem
// joins paths that way.
std::string InContent(Engine::World& world, const std::string& relative) {
  return (std::filesystem::path(world.app().contentPath) / relative).string();
}

// A member that is absent or not a number leaves `into` as it was, which is how the defaults
// survive.
template <class T>
void ReadNumber(const nlohmann::json& doc, const char* member, T& into) {
  if (auto it = doc.find(member); it != doc.end() && it->is_number()) into = it->get<T>();
}

}  // namespace

LoadingAdsOverlay BuildLoadingAdsOverlay(Engine::World& world, Engine::Object* parent) {
  // Comes first because the widgets below name these sprites.
  S::EnsureRegistered(world);
  Engine::Object& overlay = W::Canvas(world, "LoadingAds", kLoadingAdsSortOrder, parent);
  W::Dimmer(overlay, "Dim", 0.7f);
  Engine::Object& card = W::ImageNode(overlay, "Card", S::PANEL_SHORT, {0, 0}, S::kPanelShortSize);
  W::ImageNode(card, "Video", S::ICON_VIDEO, {0, 110}, {150, 150});
  W::LabelNode(card, "Message", "Getting your video ready...", {0, -40}, {760, 80}, W::CardText(50));
  W::LabelNode(card, "Hint", "It only takes a moment.", {0, -120}, {760, 60}, W::CardText(36));
  Engine::Button& close = W::ButtonNode(card, "btn_X_ads", S::CLOSE, {380, 250}, S::kRoundSize);
  overlay.SetActive(false);
  return {&overlay, &close};
}

Services::AdsManager* BuildAdsObjects(Engine::World& world, const Services::ServiceConfig& config) {
  // Every setting is in place before the managers wake.
  world.BeginConstruction();
  world.CreateObject("HandleAnalytics")->AddComponent<Services::HandleAnalytics>();
  world.CreateObject("AttributionManager")->AddComponent<Services::AttributionManager>()->appToken =
      config.attributionAppToken;
  Engine::Object* root = world.CreateObject("AdsManager");
  Services::AdsManager* ads = root->AddComponent<Services::AdsManager>();
  ads->sdkKeyMediation = config.adMediationAppKey;
  ads->AD_UNIT_APPOPEN = config.appOpenAdUnitId;
  // Built under the manager's own object and inside the construction bracket, so the manager has
  // both the overlay and its close button when it wakes.
  LoadingAdsOverlay overlay = BuildLoadingAdsOverlay(world, root);
  ads->_loadingAds = overlay.overlay;
  ads->btn_X_ads = overlay.close;
  // Must be reached on each path from BeginConstruction; a return added in between would leave the
  // construction open.
  world.EndConstruction();
  return ads;
}

BootPart AdsBootPart(Services::ServiceConfig config) {
  // The closure owns its copy of the settings, so it may run after the caller's are gone. The
  // manager pointer is dropped here.
  return [config = std::move(config)](Engine::World& world) { BuildAdsObjects(world, config); };
}

// Does not report failure: an unreadable file, malformed JSON or a missing section gives the
// defaults. Members are read one by one, so with readySeconds 2 and rewardedSeconds "5" the first
// is taken and the second keeps its default.
Engine::HouseAdSettings ReadHouseAdSettings(const std::string& serviceConfigPath) {
  Engine::HouseAdSettings settings;
  // Read within a cap and a time, so a pipe or device in its place cannot hold the boot.
  Engine::ReadResult text = Engine::ReadWholeFile(serviceConfigPath, Services::ServiceConfig::kLargestFile);
  if (!text) return settings;
  // The false turns exceptions off: malformed text gives a discarded value, which the is_object
  // test below refuses.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  // The order matters: `contains` is asked before the [] lookup, which on a non-const object would
  // insert a missing member as null.
  if (!doc.is_object() || !doc.contains("houseAds") || !doc["houseAds"].is_object()) return settings;
  const nlohmann::json& house = doc["houseAds"];
  ReadNumber(house, "readySeconds", settings.readySeconds);
  ReadNumber(house, "rewardedSeconds", settings.rewardedSeconds);
  ReadNumber(house, "rewardedRevenueUsd", settings.rewardedRevenueUsd);
  ReadNumber(house, "appOpenLoadSeconds", settings.appOpenLoadSeconds);
  ReadNumber(house, "appOpenRevenueMicros", settings.appOpenRevenueMicros);
  if (auto it = house.find("appOpenCurrency"); it != house.end() && it->is_string())
    settings.appOpenCurrency = it->get<std::string>();
  return settings;
}

void InstallLocalAdServices(Engine::World& world, const LocalAdServiceOptions& options) {
  Engine::Services& services = Engine::ServicesOf(world);
  // A path given in the options is used as it stands; only the default file is looked up under the
  // content folder.
  std::string remoteFile = options.remoteConfigFile.empty() ? InContent(world, Engine::LocalRemoteConfig::kDefaultFile)
                                                            : options.remoteConfigFile;
  services.remoteConfig = std::make_shared<Engine::LocalRemoteConfig>(world, remoteFile);
  services.adMediation = std::make_shared<Engine::LocalAdMediation>(world, options.houseAds);
  // Kept in a local until firstStart is set, so whoever takes it from the services finds the flag
  // already decided.
  auto appOpen = std::make_shared<Engine::LocalAppOpenAds>(world, options.houseAds);
  // Read before the run's root marks the save as played.
  appOpen->firstStart = Data::GameData::Of(world).FirstPlay();
  services.appOpenAds = appOpen;
  services.appState = std::make_shared<Engine::LocalAppStateNotifier>();
  services.consent = std::make_shared<Engine::LocalConsentService>(world);
  // Analytics and attribution get the same log, so their records end up together.
  services.analytics = std::make_shared<Engine::LocalAnalytics>(world, options.eventLog);
  services.attribution = std::make_shared<Engine::LocalAttribution>(world, options.eventLog);
  Engine::Log::Info("Ad services: local house ads, consent form and remote config from " + remoteFile);
}

}  // namespace Content
