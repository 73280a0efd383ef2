/*
 * Follows a request for a rewarded video from the call to its answer. A ready video is shown at
 * once; otherwise an overlay covers a wait that ends with a video, a time-out or the close button.
 * The callback is stored in the manager meanwhile: a reward answers true and clears it, a time-out
 * answers false but leaves it stored, and closing the overlay gives no answer. A new request
 * replaces the callback and restarts the wait. Offline requests are dropped, except in test mode,
 * which answers true without an ad.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/services/ads_fixture.h"

namespace AdsTest {
namespace {

using Engine::FakeAnswer;

class RewardedVideoTest : public AdsFixture {
 protected:
  // The ad services are already running when a test body begins; tests that need them stopped use
  // AdsFixture directly.
  RewardedVideoTest() { StartAds(); }

  // Frames from now until the overlay hides, at most `limit`.
  int FramesUntilOverlayHides(int limit) {
    // A result equal to the limit means the overlay may still be up. Callers pass 1000, far above
    // the expected 250, so an endless wait shows up as a wrong count.
    int frames = 0;
    while (OverlayShown() && frames < limit) {
      runner.Step();
      ++frames;
    }
    return frames;
  }

  std::vector<bool> answers;
};

TEST_F(RewardedVideoTest, ReadyVideoShowsAtOnceAndPaysOnceAFrameAfterTheReward) {
  fakes.adMediation->videoAvailable = true;
  // Holds the ad events until Deliver, so the state between the show call and the first event can
  // be checked.
  fakes.adMediation->show.Set(FakeAnswer::Held());
  ads->ShowVideoReward(Recorder(answers));
  EXPECT_EQ(fakes.adMediation->shownPlacements.size(), 1u);
  EXPECT_TRUE(ads->watchVideoSucc);
  EXPECT_TRUE(ads->isShowingVideoReweard);
  EXPECT_FALSE(OverlayShown());

  fakes.adMediation->Deliver();
  runner.Step();  // opened, rewarded and closed arrive
  EXPECT_TRUE(answers.empty());
  // The reward is noted in one frame and paid in the next. The 30 frames that follow would reveal
  // a second payment.
  runner.Step();
  EXPECT_EQ(answers, std::vector<bool>{true});
  runner.RunFrames(30);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(ads->onComplete);
  EXPECT_FALSE(ads->isShowingVideoReweard);
}

TEST_F(RewardedVideoTest, NoNetworkDropsTheRequestSilently) {
  SetOnline(false);
  // A video is ready, so the missing network alone stops the request. The 400 frames outlast a
  // full wait, which would have answered false by then.
  fakes.adMediation->videoAvailable = true;
  ads->ShowVideoReward(Recorder(answers));
  runner.RunFrames(400);
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(ads->onComplete);
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(fakes.adMediation->shownPlacements.empty());
}

TEST_F(RewardedVideoTest, NoVideoWithinTheWaitHidesTheOverlayAfterAboutTwoHundredFiftyFramesAndAnswersFalse) {
  // The expected count rests on this step: 5 / 0.02 = 250 frames.
  ASSERT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
  ads->ShowVideoReward(Recorder(answers));
  EXPECT_TRUE(OverlayShown());
  int frames = FramesUntilOverlayHides(1000);
  // 5 s counted in fixed steps of 0.02 s, one step per frame, whatever the frame time.
  EXPECT_NEAR(frames, 250, 2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(ads->onComplete) << "the callback stays stored after the time-out";
  runner.RunFrames(300);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(fakes.adMediation->shownPlacements.empty());
}

TEST_F(RewardedVideoTest, WaitIsCountedInFramesNotInElapsedTime) {
  // At 0.1 s per frame, 5 s of elapsed time would be over after 50 frames; the count must stay
  // near 250.
  runner.SetStep(0.1f);
  ads->ShowVideoReward(Recorder(answers));
  int frames = FramesUntilOverlayHides(1000);
  EXPECT_NEAR(frames, 250, 2);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(RewardedVideoTest, VideoReadyDuringTheWaitIsShownAndPays) {
  ads->ShowVideoReward(Recorder(answers));
  runner.RunFrames(60);
  EXPECT_TRUE(OverlayShown());
  fakes.adMediation->videoAvailable = true;
  runner.Step();
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(fakes.adMediation->shownPlacements.size(), 1u);
  runner.RunFrames(5);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(ads->_timerOutVideoReward.IsRunning());
}

TEST_F(RewardedVideoTest, SecondRequestReplacesTheFirstCallbackAndRestartsTheWait) {
  std::vector<bool> first;
  ads->ShowVideoReward(Recorder(first));
  // Uses up 100 frames of the first wait. If the second request did not restart it, the overlay
  // would hide after about 150 more.
  runner.RunFrames(100);
  ads->ShowVideoReward(Recorder(answers));
  int frames = FramesUntilOverlayHides(1000);
  EXPECT_NEAR(frames, 250, 2);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(RewardedVideoTest, ClosingTheOverlayStopsTheWaitWithoutAnyAnswer) {
  ads->ShowVideoReward(Recorder(answers));
  runner.RunFrames(30);
  closeButton->onClick.Invoke();
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(ads->_timerOutVideoReward.IsRunning());
  EXPECT_TRUE(ads->onComplete) << "abandoned, not answered";
  // A video turning up after the close must not be shown, and 400 frames also run past the point
  // where the wait would have timed out.
  fakes.adMediation->videoAvailable = true;
  runner.RunFrames(400);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(fakes.adMediation->shownPlacements.empty());
}

TEST_F(RewardedVideoTest, VideoClosedBeforeTheRewardKeepsTheCallbackForALateReward) {
  fakes.adMediation->videoAvailable = true;
  fakes.adMediation->show.Set(FakeAnswer::Empty());  // opened and closed, no reward
  ads->ShowVideoReward(Recorder(answers));
  runner.RunFrames(10);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(ads->onComplete);
  // The close left the callback in place, so a reward raised frames later still finds it.
  fakes.adMediation->RaiseRewarded();
  runner.RunFrames(3);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(RewardedVideoTest, RewardDeliveredAfterTheCloseInTheSameFrameStillPays) {
  fakes.adMediation->videoAvailable = true;
  // Swaps the order of the two events, so the close must not discard a callback whose reward is
  // still to come.
  fakes.adMediation->rewardBeforeClose = false;
  ads->ShowVideoReward(Recorder(answers));
  runner.RunFrames(5);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(RewardedVideoTest, ShowFailureClearsTheShowingFlagAndLeavesTheCallbackPending) {
  fakes.adMediation->videoAvailable = true;
  fakes.adMediation->show.Set(FakeAnswer::Fail());
  ads->ShowVideoReward(Recorder(answers));
  runner.RunFrames(5);
  EXPECT_FALSE(ads->isShowingVideoReweard);
  EXPECT_TRUE(ads->onComplete);
  EXPECT_TRUE(answers.empty());
}

struct TestModeCase {
  const char* name;
  bool online;
};

class RewardedTestModeTest : public AdsFixture, public testing::WithParamInterface<TestModeCase> {};

TEST_P(RewardedTestModeTest, EveryRequestAnswersTrueAtOnceWithoutAnAd) {
  // Set before StartAds, because the reading compares it with the 105 in "105_0" and then turns
  // the test mode on.
  world.app().version = "1.0.5";
  StartAds({{Services::AdsManager::KEY_Ads_Config_Version, std::string("105_0")}});
  ASSERT_TRUE(ads->adsTestMode);
  // The offline case proves that test mode is decided ahead of the network check, which would
  // otherwise drop the request.
  SetOnline(GetParam().online);
  std::vector<bool> answers;
  ads->ShowVideoReward(Recorder(answers));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(ads->onComplete);
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(fakes.adMediation->shownPlacements.empty());
}

INSTANTIATE_TEST_SUITE_P(Network, RewardedTestModeTest,
                         testing::Values(TestModeCase{"Online", true}, TestModeCase{"Offline", false}),
                         [](const auto& test) { return test.param.name; });

TEST_F(AdsFixture, OverlayCloseButtonIsWiredOnlyWhenTheAdServicesStart) {
  // A failed fetch keeps the ad services from starting, and the button gets its listener during
  // that start.
  fakes.remoteConfig->fetch.Set(FakeAnswer::Fail());
  MakeAds();
  runner.RunFrames(3);
  std::vector<bool> answers;
  ads->ShowVideoReward(Recorder(answers));
  closeButton->onClick.Invoke();
  EXPECT_TRUE(OverlayShown()) << "before the services start only the end of the wait closes it";
}

TEST_F(AdsFixture, NoVideoIsAvailableBeforeTheAdServicesStart) {
  // The fake has a video ready, so the refusal below comes from the services not having started.
  fakes.adMediation->videoAvailable = true;
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  MakeAds();
  EXPECT_FALSE(ads->IsAvailableVideo());
  std::vector<bool> answers;
  ads->ShowVideoReward(Recorder(answers));
  EXPECT_TRUE(OverlayShown()) << "the request waits for a video that cannot come";
  EXPECT_TRUE(fakes.adMediation->shownPlacements.empty());
}

}  // namespace
}  // namespace AdsTest
