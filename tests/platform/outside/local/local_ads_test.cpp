/*
 * Runs the local ad network on its own and behind the game's ad manager, moving time with the
 * fixture's runner and closing ads by tapping their buttons. A rewarded video goes from Init
 * through a loading time to available, then opened, impression, rewarded and closed, and
 * NetworkLog gathers these events in order. App-open ads come from Load as objects with events of
 * their own, and each is shown once. The tests with the manager look at the answers the game gets
 * and at the records left in the event log.
 */
#include "platform/outside/local/local_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/engine/services/services.h"
#include "platform/engine/ui/label.h"
#include "services/ads_manager.h"
#include "support/succeeds.h"
#include "tests/platform/outside/local/local_fixture.h"

namespace AdsTest {
namespace {

using Engine::LocalAdMediation;
using Engine::LocalAppOpenAd;
using Engine::LocalAppOpenAds;

// What the house network reported, in order.
struct NetworkLog {
  // The handlers keep a pointer to this object, so it must stay where it was built and must not be
  // copied in place of the original.
  explicit NetworkLog(LocalAdMediation& network) {
    network.rewardedVideoAvailable.Add([this](const Engine::AdInfo&) { events.push_back("available"); });
    network.rewardedVideoOpened.Add([this](const Engine::AdInfo&) { events.push_back("opened"); });
    network.rewardedVideoRewarded.Add(
        [this](const Engine::RewardPlacement& p, const Engine::AdInfo&) { events.push_back("rewarded " + p.name); });
    network.rewardedVideoClosed.Add([this](const Engine::AdInfo&) { events.push_back("closed"); });
    network.rewardedVideoShowFailed.Add(
        [this](const Engine::ServiceError&, const Engine::AdInfo&) { events.push_back("show failed"); });
    network.impressionDataReady.Add([this](const std::optional<Engine::ImpressionData>& d) {
      events.push_back("impression");
      impression = d;
    });
  }
  std::vector<std::string> events;
  std::optional<Engine::ImpressionData> impression;
};

class LocalAdMediationTest : public LocalServicesFixture {
 public:
  LocalAdMediationTest() : network(world, Settings()), log(network) {}
  // Short, round times for the tests to step around: a video is ready after 2 seconds and earns
  // its reward after 5.
  static Engine::HouseAdSettings Settings() {
    Engine::HouseAdSettings s;
    s.readySeconds = 2;
    s.rewardedSeconds = 5;
    s.rewardedRevenueUsd = 0.02;
    return s;
  }
  // The overlay is null while no video is on screen, so this and Countdown may be called only
  // during a show.
  Engine::Object* Close() const { return network.overlay()->Find("Close"); }
  std::string Countdown() const { return network.overlay()->Find("Countdown")->GetComponent<Engine::Label>()->text; }

  // Must be declared before the log, since members are built in this order and the log subscribes
  // to the network.
  LocalAdMediation network;
  NetworkLog log;
};

TEST_F(LocalAdMediationTest, VideoIsReadyAShortTimeAfterTheStart) {
  // Three seconds are more than the loading time, which shows that loading counts from Init and
  // not from the construction of the network.
  runner.RunFor(3);
  EXPECT_FALSE(network.IsRewardedVideoAvailable()) << "not before the service starts";
  network.Init("");
  // 1.9 seconds stay just under the loading time of 2, and the next 0.2 pass it.
  runner.RunFor(1.9);
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  runner.RunFor(0.2);
  EXPECT_TRUE(network.IsRewardedVideoAvailable());
  EXPECT_EQ(log.events, std::vector<std::string>{"available"});
}

TEST_F(LocalAdMediationTest, VideoCountsDownAndEarnsItsReward) {
  network.Init("");
  runner.RunFor(2.1);
  network.ShowRewardedVideo("Home");
  ASSERT_NE(network.overlay(), nullptr);
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  // The impression is reported when the video opens, so it counts even if the player closes early
  // and gets no reward.
  EXPECT_EQ(log.events, (std::vector<std::string>{"available", "opened", "impression"}));
  ASSERT_TRUE(log.impression && log.impression->revenue);
  EXPECT_DOUBLE_EQ(*log.impression->revenue, 0.02);
  EXPECT_EQ(log.impression->placement, "Home");

  // After 1.5 of 5 seconds, 3.5 are left, and the label rounds up to 4. Another 3.6 seconds bring
  // the total to 5.1, just past the reward.
  runner.RunFor(1.5);
  EXPECT_EQ(Countdown(), "Reward in 4 s");
  EXPECT_TRUE(Close()->activeSelf()) << "a video can be closed at any time";
  EXPECT_TRUE(network.overlay()->Find("Warning")->activeSelf());
  runner.RunFor(3.6);
  EXPECT_EQ(Countdown(), "Reward earned!");
  EXPECT_FALSE(network.overlay()->Find("Warning")->activeSelf()) << "nothing is lost any more";
  EXPECT_EQ(log.events.back(), "rewarded Home");

  Tap(*Close());
  EXPECT_EQ(network.overlay(), nullptr);
  EXPECT_EQ(log.events.back(), "closed");
  // The last event was still the close, so no new video was ready during the show. It takes a full
  // loading time again, and 2.1 seconds cover it.
  runner.RunFor(2.1);
  EXPECT_TRUE(network.IsRewardedVideoAvailable()) << "ready again a short time after the show";
}

// Closed by its button or by the back key (Esc in the window).
class EarlyCloseTest : public LocalAdMediationTest, public testing::WithParamInterface<bool> {};

TEST_P(EarlyCloseTest, AVideoClosedEarlyClosesWithoutItsReward) {
  Engine::InputSystem& input = world.Context<Engine::InputSystem>();
  input.PushBack();
  // The press must not be saved up either, or it would close the video shown later.
  runner.Step();  // with nothing to close, the back key does nothing
  network.Init("");
  runner.RunFor(2.1);
  network.ShowRewardedVideo("Home");
  runner.RunFor(1);
  if (GetParam()) {
    input.PushBack();
    runner.Step();
  } else {
    Tap(*Close());
  }
  EXPECT_EQ(network.overlay(), nullptr);
  EXPECT_EQ(log.events, (std::vector<std::string>{"available", "opened", "impression", "closed"}));
  // The video was closed after 1 second, so its reward would have been due 4 seconds later, after
  // the next video became available at 2. A late reward would therefore be the last event.
  runner.RunFor(5);
  EXPECT_EQ(log.events.back(), "available") << "no reward arrives after the close";
}

// False closes by the button, true by the back key.
INSTANTIATE_TEST_SUITE_P(Closes, EarlyCloseTest, testing::Bool());

TEST_F(LocalAdMediationTest, ShowWithoutAReadyVideoFails) {
  network.Init("");
  network.ShowRewardedVideo();
  // Leaves room for a failure that is reported with the next frame.
  runner.Step();
  EXPECT_EQ(network.overlay(), nullptr);
  EXPECT_EQ(log.events, std::vector<std::string>{"show failed"});
}

// The ad manager with the local network behind it, showing a house video whose answers are
// gathered in `answers`.
class VideoOnShow : public LocalServicesFixture {
 protected:
  // A failed ASSERT leaves only this helper, not the test, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop there too.
  void ShowVideo() {
    Install();
    world.BeginConstruction();
    ads = world.CreateObject("AdsManager")->AddComponent<::Services::AdsManager>();
    world.EndConstruction();
    // The cast is unchecked and relies on Install having put the local network in the services.
    network = std::static_pointer_cast<LocalAdMediation>(Engine::ServicesOf(world).adMediation);
    ASSERT_TRUE(runner.RunUntil([&] { return ads->IsAvailableVideo(); }, 5));
    ads->ShowVideoReward([this](bool ok) { answers.push_back(ok); });
    ASSERT_NE(network->overlay(), nullptr);
  }

  ::Services::AdsManager* ads = nullptr;
  std::shared_ptr<LocalAdMediation> network;
  // Empty means that no answer has come, which is not the same as an answer of false.
  std::vector<bool> answers;
};

struct CloseCase {
  double closeAfter;  // seconds of the five-second video
  std::vector<bool> answers;
};

class VideoAnswerTest : public VideoOnShow, public testing::WithParamInterface<CloseCase> {};

// What the game hears from a house video closed early (no reward, ever: the manager keeps
// waiting as it does for a network's late reward) or after its reward.
TEST_P(VideoAnswerTest, TheAdManagerAnswersWhetherTheRewardWasEarned) {
  // Stops the test if the video did not come up, as the lines below use its overlay without a
  // check.
  ASSERT_NO_FATAL_FAILURE(ShowVideo());
  runner.RunFor(GetParam().closeAfter);
  Tap(*network->overlay()->Find("Close"));
  // Gives a late or second answer time to arrive before the answers are compared.
  runner.RunFor(10);
  EXPECT_EQ(answers, GetParam().answers);
  EXPECT_EQ(network->overlay(), nullptr);
  // The manager must not count as showing a video once it is closed, even where no answer was ever
  // given.
  EXPECT_FALSE(ads->isShowingVideoReweard);
}

// 0.1 and 4.5 seconds lie before the reward at 5, and the game hears nothing at all, not even
// false. 5.5 lies after it and brings exactly one true.
INSTANTIATE_TEST_SUITE_P(Closes, VideoAnswerTest,
                         testing::Values(CloseCase{0.1, {}}, CloseCase{4.5, {}}, CloseCase{5.5, {true}}));

TEST_F(VideoOnShow, RewardedVideoThroughTheAdManagerPaysAndIsReported) {
  ASSERT_NO_FATAL_FAILURE(ShowVideo());
  // The answer comes with the reward while the video is still on screen; the close below must not
  // add another.
  ASSERT_TRUE(runner.RunUntil([&] { return !answers.empty(); }, 10));
  EXPECT_EQ(answers, std::vector<bool>{true});
  Tap(*network->overlay()->Find("Close"));
  EXPECT_EQ(network->overlay(), nullptr);
  EXPECT_FALSE(ads->isShowingVideoReweard);

  const auto records = Engine::LocalEventLog::Read(EventsPath(), -1);
  ASSERT_TRUE(Succeeds(records));
  int analyticsImpressions = 0, attributionRevenues = 0;
  for (const auto& r : *records) {
    // One impression is reported to both services, under differently spelled network names.
    // Counting to exactly 1 catches a report that is missing as well as one sent twice.
    if (r.source == "analytics" && r.name == "ad_impression" && r.detail.find("ironSource") != std::string::npos)
      ++analyticsImpressions;
    if (r.source == "attribution" && r.name == "ad_revenue" && r.detail.find("ironsource_sdk") != std::string::npos)
      ++attributionRevenues;
  }
  EXPECT_EQ(analyticsImpressions, 1);
  EXPECT_EQ(attributionRevenues, 1);
}

class LocalAppOpenAdsTest : public LocalServicesFixture {
 public:
  LocalAppOpenAdsTest() : service(world, Settings()) {}
  static Engine::HouseAdSettings Settings() {
    Engine::HouseAdSettings s;
    s.appOpenLoadSeconds = 0.5f;
    // 4500 micros are 0.0045 of the currency. The amount reaches the paid event as it is, without
    // conversion.
    s.appOpenRevenueMicros = 4500;
    s.appOpenCurrency = "EUR";
    return s;
  }
  // Steps the world until the callback has come, for at most 2 seconds. An empty result means no
  // answer at all, while a failed load gives a result with an error in it.
  std::optional<Engine::AppOpenLoad> LoadOne() {
    std::optional<Engine::AppOpenLoad> result;
    service.Load("unit", Engine::ScreenOrientation::Portrait, [&result](const Engine::AppOpenLoad& r) { result = r; });
    runner.RunUntil([&result] { return result.has_value(); }, 2);
    return result;
  }
  LocalAppOpenAds service;
};

TEST_F(LocalAppOpenAdsTest, LoadGivesACardThatShowsOncePaysAndCloses) {
  double started = world.time().time;
  std::optional<Engine::AppOpenLoad> load = LoadOne();
  ASSERT_TRUE(load && load->ad);
  // The small allowance covers rounding in the sum of the frame times.
  EXPECT_GE(world.time().time - started, 0.5 - 1e-6);
  auto ad = std::static_pointer_cast<LocalAppOpenAd>(load->ad);
  std::vector<std::string> events;
  std::optional<Engine::AdValue> paid;
  ad->opened.Add([&events] { events.push_back("opened"); });
  ad->closed.Add([&events] { events.push_back("closed"); });
  ad->failedToShow.Add([&events](const Engine::ServiceError&) { events.push_back("failed"); });
  ad->paid.Add([&paid](const Engine::AdValue& v) { paid = v; });
  ad->Show();
  ASSERT_NE(ad->card(), nullptr);
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  // Opened and paid are both sent from inside Show, as no frame has passed since.
  EXPECT_EQ(paid, (Engine::AdValue{4500, "EUR"}));
  Tap(*ad->card()->Find("Close"));
  EXPECT_EQ(ad->card(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
  // An ad is used up by its first show. The second attempt reports a failure, and a new ad has to
  // be loaded instead.
  ad->Show();
  runner.Step();
  EXPECT_EQ(events.back(), "failed");
}

TEST_F(LocalAppOpenAdsTest, CardOnScreenStillClosesWhenTheGameLetsGoOfItsAd) {
  std::optional<Engine::AppOpenLoad> load = LoadOne();
  auto ad = std::static_pointer_cast<LocalAppOpenAd>(load->ad);
  int closes = 0;
  ad->closed.Add([&closes] { ++closes; });
  ad->Show();
  // Taken while the ad is still held, because the card can no longer be reached through it
  // afterwards.
  Engine::Object* card = ad->card();
  ASSERT_NE(card, nullptr);
  // The load result and the pointer share the ad, so both must go before the test has really let
  // go of it. The card on screen must still work and send its closed event.
  load.reset();
  ad.reset();
  Tap(*card->Find("Close"));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(world.FindObject(LocalAppOpenAd::kCardName), nullptr);
}

TEST_F(LocalAppOpenAdsTest, OfflineLoadFails) {
  world.app().reachability = Engine::Reachability::NotReachable;
  std::optional<Engine::AppOpenLoad> load = LoadOne();
  // Being offline still brings an answer: a result with an error and no ad, so that the caller is
  // not left waiting.
  ASSERT_TRUE(load);
  EXPECT_TRUE(load->error.has_value());
  EXPECT_EQ(load->ad, nullptr);
}

class AppOpenGreetingTest : public LocalAppOpenAdsTest, public testing::WithParamInterface<bool> {};

TEST_P(AppOpenGreetingTest, AFirstStartIsGreetedAsOne) {
  // Set before the load, so the ad is made with the greeting already decided.
  service.firstStart = GetParam();
  std::optional<Engine::AppOpenLoad> load = LoadOne();
  ASSERT_TRUE(load && load->ad);
  auto ad = std::static_pointer_cast<LocalAppOpenAd>(load->ad);
  ad->Show();
  ASSERT_NE(ad->card(), nullptr);
  EXPECT_EQ(ad->card()->Find("Welcome")->GetComponent<Engine::Label>()->text,
            GetParam() ? "Welcome to" : "Welcome back to");
}

INSTANTIATE_TEST_SUITE_P(Starts, AppOpenGreetingTest, testing::Bool());

TEST_F(LocalAppOpenAdsTest, PlayButtonClosesTheCardToo) {
  std::optional<Engine::AppOpenLoad> load = LoadOne();
  auto ad = std::static_pointer_cast<LocalAppOpenAd>(load->ad);
  int closes = 0;
  ad->closed.Add([&closes] { ++closes; });
  ad->Show();
  // Play leads to the same closed event as the Close button, and sends it once.
  Tap(*ad->card()->Find("Play"));
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace AdsTest
