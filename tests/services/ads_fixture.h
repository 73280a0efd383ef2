// A world with every service faked and an ad manager whose overlay and close button exist,
// driven frame by frame; the remote fetch answers on the next frame unless a test scripts it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/outside/fakes/fake_services.h"
#include "platform/backends/headless/headless_runner.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/world.h"
#include "screens/loading.h"
#include "services/ads_manager.h"

namespace AdsTest {

class AdsFixture : public testing::Test {
 public:
  AdsFixture() : runner(world, Engine::HeadlessOptions{1.0f / 60}), fakes(Engine::InstallFakeServices(world)) {}

  // Makes the ad manager; `configure` runs before it wakes, as the boot scene's settings do.
  Services::AdsManager& MakeAds(const std::function<void(Services::AdsManager&)>& configure = nullptr) {
    world.BeginConstruction();
    Engine::Object* root = world.CreateObject("AdsManager");
    overlay = world.CreateObject("LoadingAds", root);
    overlay->SetActive(false);
    closeButton = world.CreateObject("btn_X_ads", overlay)->AddComponent<Engine::Button>();
    Services::AdsManager* made = root->AddComponent<Services::AdsManager>();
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
  Services::AdsManager& StartAds(Engine::ConfigDefaults remote = {}) {
    fakes.remoteConfig->remoteValues = std::move(remote);
    MakeAds();
    runner.Step();
    return *ads;
  }

  // The run-wide loader with its bar, as the boot scene has it; it starts the boot bar on
  // the next frame. The home scene it loads is empty.
  Controller::Loading& MakeLoader() {
    if (!world.scenes().Has(Controller::Loading::kHomeScene))
      world.scenes().Register(Controller::Loading::kHomeScene, [](Engine::Scene&) {});
    world.BeginConstruction();
    Engine::Object* root = world.CreateObject("Loading");
    Engine::Object* screen = world.CreateObject("LoadingScreen", root);
    Engine::Image* bar = world.CreateObject("Bar", screen)->AddComponent<Engine::Image>();
    bar->SetFillAmount(0);
    Controller::Loading* made = root->AddComponent<Controller::Loading>();
    made->loading = screen;
    made->fillLoading = bar;
    world.EndConstruction();
    loader = made;
    return *made;
  }

  // Runs until the boot bar has finished, for at most `seconds` of game time; the loader
  // starts its bar on its first frame.
  bool BootFinishes(double seconds = 30) {
    if (!loader) return false;
    if (world.time().frameCount == 0) runner.Step();
    return runner.RunUntil([this] { return !loader->BootBarRunning(); }, seconds);
  }

  // How often the boot bar has been resumed since `log` began.
  static int BootResumes(const Engine::LogCapture& log) {
    int count = 0;
    for (size_t at = log.Text().find("Load Call Back"); at != std::string::npos;
         at = log.Text().find("Load Call Back", at + 1))
      ++count;
    return count;
  }

  // A platform that keeps its consent string in the plain store, with none stored yet, so
  // the boot waits on the ad layer.
  void WithoutStoredConsent() { world.app().platform = "iOS"; }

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
  Engine::Ref<Services::AdsManager> ads;
  Engine::Ref<Controller::Loading> loader;
};

}  // namespace AdsTest
