// A world with every service faked and an ad manager whose overlay and close button exist,
// driven frame by frame; the remote fetch answers on the next frame unless a test scripts it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/fakes/fake_services.h"
#include "platform/headless/headless_runner.h"
#include "platform/world.h"
#include "services/ads_manager.h"

namespace AdsTest {

class AdsFixture : public testing::Test {
 protected:
  AdsFixture() : runner(world, Engine::HeadlessOptions{1.0f / 60}), fakes(Engine::InstallFakeServices(world)) {}

  // Makes the ad manager; `configure` runs before it wakes, as the boot scene's settings do.
  InitPlugin::AdsManager& MakeAds(const std::function<void(InitPlugin::AdsManager&)>& configure = nullptr) {
    world.BeginConstruction();
    Engine::Object* root = world.CreateObject("AdsManager");
    overlay = world.CreateObject("LoadingAds", root);
    overlay->SetActive(false);
    closeButton = world.CreateObject("btn_X_ads", overlay)->AddComponent<Engine::Button>();
    InitPlugin::AdsManager* made = root->AddComponent<InitPlugin::AdsManager>();
    made->sdkKeyMediation = "test-app-key";
    made->AD_UNIT_APPOPEN = "test-app-open-unit";
    made->_loadingAds = overlay;
    made->btn_X_ads = closeButton;
    if (configure) configure(*made);
    world.EndConstruction();
    ads = made;
    return *made;
  }

  // The ad manager with its services started by a successful fetch of `remote`.
  InitPlugin::AdsManager& StartAds(Engine::ConfigDefaults remote = {}) {
    fakes.remoteConfig->remoteValues = std::move(remote);
    MakeAds();
    runner.Step();
    return *ads;
  }

  // A callback recorder for rewarded-video requests.
  std::function<void(bool)> Recorder(std::vector<bool>& answers) {
    return [&answers](bool ok) { answers.push_back(ok); };
  }

  bool OverlayShown() const { return overlay && overlay->activeSelf(); }
  void SetOnline(bool online) {
    world.app().reachability = online ? Engine::Reachability::ViaLocalArea : Engine::Reachability::NotReachable;
  }

  Engine::World world;
  Engine::HeadlessRunner runner;
  Engine::FakeServices fakes;
  Engine::Object* overlay = nullptr;
  Engine::Button* closeButton = nullptr;
  Engine::Ref<InitPlugin::AdsManager> ads;
};

}  // namespace AdsTest
