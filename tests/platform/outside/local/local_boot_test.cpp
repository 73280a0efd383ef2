/*
 * Boots the start-up scene with its ad part on the local services and steps it until the boot bar
 * stops. Boot finds the loader and the ad manager in the built scene, and the tests then answer
 * the consent form or the ad card by tapping. What was reported along the way is read back from
 * the event log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ads_content.h"
#include "content/boot_scene.h"
#include "platform/outside/local/local_ads.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/outside/local/local_consent.h"
#include "platform/outside/local/local_reachability.h"
#include "platform/engine/services/services.h"
#include "screens/loading.h"
#include "services/ads_manager.h"
#include "support/succeeds.h"
#include "tests/platform/outside/local/local_fixture.h"

namespace AdsTest {
namespace {

// The shipped boot scene with the ad layer's part, on the local services; the home scene it
// moves on to is left empty.
class LocalBootTest : public LocalServicesFixture {
 public:
  // The order matters: services are installed before the scene that uses them is built, and the
  // empty home scene is registered before the loader can move on to it. Settings such as the
  // platform have to be made before this call.
  void Boot() {
    Install();
    world.scenes().Register(Controller::Loading::kHomeScene, [](Engine::Scene&) {});
    Content::BuildBootScene(world, {}, {Content::AdsBootPart(::Services::ServiceConfig{})});
    loader = world.FindObjectOfType<Controller::Loading>();
    ads = ::Services::AdsManager::In(world);
    runner.Step();
  }
  // Gives false if the bar is still running when the time is up.
  bool BootFinishes(double seconds) {
    return runner.RunUntil([this] { return !loader->BootBarRunning(); }, seconds);
  }
  Engine::Object* Card() const { return world.FindObject(Engine::LocalAppOpenAd::kCardName); }
  // Joins source and name with a space, as in "attribution start", so one string identifies a
  // record.
  std::vector<std::string> Recorded() const {
    const auto records = Engine::LocalEventLog::Read(EventsPath(), -1);
    EXPECT_TRUE(Succeeds(records));
    std::vector<std::string> names;
    if (records)
      for (const auto& r : *records) names.push_back(r.source + " " + r.name);
    return names;
  }

  Controller::Loading* loader = nullptr;
  ::Services::AdsManager* ads = nullptr;
};

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(LocalBootTest, DesktopBootShowsTheHouseCardAndFinishes) {
  Boot();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(runner.RunUntil([this] { return Card() != nullptr; }, 3)) << "the start-up card shows";
  EXPECT_TRUE(ads->isShowingAd);
  // The card has not been closed yet, so the bar must not wait for it.
  EXPECT_TRUE(BootFinishes(10)) << "with consent the bar goes on after its pause, card or not";
  Tap(*Card()->Find("Close"));
  EXPECT_EQ(Card(), nullptr);
  EXPECT_FALSE(ads->isShowingAd);

  std::vector<std::string> recorded = Recorded();
  EXPECT_TRUE(Has(recorded, "attribution start"));
  EXPECT_TRUE(Has(recorded, "analytics user_property"));
  EXPECT_TRUE(Has(recorded, "analytics ad_impression"));
  EXPECT_TRUE(Has(recorded, "attribution ad_revenue"));
}

TEST_F(LocalBootTest, ConsentFormHoldsTheBootBarUntilItIsAnswered) {
  // On this platform the consent form comes up, which the desktop boot above does without.
  world.app().platform = "iOS";
  Boot();
  auto consent = std::static_pointer_cast<Engine::LocalConsentService>(Engine::ServicesOf(world).consent);
  ASSERT_TRUE(runner.RunUntil([&] { return consent->form() != nullptr; }, 2));
  // Long enough for a bar that did not wait to get ahead; only the answer may release it.
  runner.RunFor(8);
  EXPECT_TRUE(loader->BootBarRunning()) << "the bar waits for the player's answer";
  Tap(*consent->form()->Find("Decline"));
  ASSERT_TRUE(runner.RunUntil([this] { return Card() != nullptr; }, 3)) << "declined consent still gets a house ad";
  Tap(*Card()->Find("Play"));
  EXPECT_TRUE(BootFinishes(5));
  // The refusal must reach the ad manager, even though a card was shown.
  EXPECT_FALSE(ads->IsCmpConsent());
}

TEST_F(LocalBootTest, OfflineBootFinishesWithoutAds) {
  // The connection is cut before services and scene exist, so no part of the boot gets to see one.
  // The steps of Boot then follow by hand.
  Engine::InstallLocalReachability(world, true);
  Install();
  world.scenes().Register(Controller::Loading::kHomeScene, [](Engine::Scene&) {});
  Content::BuildBootScene(world, {}, {Content::AdsBootPart(::Services::ServiceConfig{})});
  loader = world.FindObjectOfType<Controller::Loading>();
  runner.Step();
  // Without a connection the bar must not hang on an ad that never comes.
  EXPECT_TRUE(BootFinishes(10));
  EXPECT_EQ(Card(), nullptr);
  EXPECT_FALSE(::Services::AdsManager::In(world)->IsAvailableVideo());
}

}  // namespace
}  // namespace AdsTest
