/*
 * Drives the ad manager through faked services and checks when an app-open ad may appear, how
 * failed loads and shows are followed up, and what start-up sets. Settings go in as remote config
 * strings, the fakes answer on later frames, and the assertions compare the manager's public flags
 * with the fakes' records of loads and shows. The resume tests share one cycle: a rewarded video
 * or resume ad lowers isCanshowADReumseCheck, a timed routine raises it again, and a return to the
 * foreground shows the loaded ad while it is up. Several later tests hold the remote fetch so that
 * the services' own first load does not mix with the loads they count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/ads_fixture.h"

namespace AdsTest {
namespace {

using Engine::AppState;
using Engine::FakeAnswer;
using Services::AdsManager;

// Both numbers travel as text, as remote config values do; Start checks through Timer_Resume that
// the manager has parsed the timer back.
Engine::ConfigDefaults ResumeSettings(int adSetting, int timer) {
  return {{AdsManager::KEY_AdSetting_ResumeGame, std::to_string(adSetting)},
          {AdsManager::KEY_Time_ResumeGame, std::to_string(timer)}};
}

class AppOpenResumeTest : public AdsFixture {
 protected:
  // An ad must be loaded before a test begins, or a later count of zero shows would prove nothing.
  // A failed ASSERT returns from this helper and marks the test failed, while the calling test
  // body still runs on.
  void Start(int adSetting, int timer) {
    StartAds(ResumeSettings(adSetting, timer));
    runner.RunFrames(3);  // the start-up loads answer; the app-state notifier is subscribed
    ASSERT_TRUE(ads->IsAdAvailable());
    ASSERT_EQ(ads->Timer_Resume, timer);
    fakes.adMediation->videoAvailable = true;
  }

  void WatchRewardedVideo() {
    std::vector<bool> answers;
    ads->ShowVideoReward(Recorder(answers));
    runner.RunFrames(3);
    ASSERT_EQ(answers, std::vector<bool>{true});
  }

  // Sums over the ads the fake has handed out, closed ones included, so the result is the number
  // of shows since the start and not what is on screen now.
  int ShowsOfLoadedAds() const {
    int shows = 0;
    for (const auto& ad : fakes.appOpenAds->ads) shows += ad->showCount;
    return shows;
  }

  // The step after the report gives the manager a frame to react before a test counts shows.
  void ReturnToTheGame() {
    fakes.appState->Report(AppState::Foreground);
    runner.Step();
  }
};

// With a timer of 10 the flag is due 9 s after the close: the return at about 8 s finds it down,
// the one at about 9.5 s finds it up.
TEST_F(AppOpenResumeTest, ReturnWithinTheCoolDownShowsNothingAndAfterItShowsTheLoadedAd) {
  Start(1, 10);
  WatchRewardedVideo();
  EXPECT_FALSE(ads->isCanshowADReumseCheck);
  runner.RunFor(8);
  ReturnToTheGame();
  EXPECT_EQ(ShowsOfLoadedAds(), 0);

  runner.RunFor(1.5);  // the flag comes back 9 s after the close
  EXPECT_TRUE(ads->isCanshowADReumseCheck);
  ReturnToTheGame();
  EXPECT_EQ(ShowsOfLoadedAds(), 1);
  EXPECT_TRUE(ads->isResumeShowAD);

  // Read while the resume ad has been shown but not yet closed, so the one extra load counted
  // below belongs to the close.
  size_t loadsBefore = fakes.appOpenAds->loads.size();
  runner.Step();  // the resume ad opens and closes
  EXPECT_FALSE(ads->isResumeShowAD);
  EXPECT_FALSE(ads->isCanshowADReumseCheck) << "a resume ad's close starts a new cool-down";
  EXPECT_EQ(fakes.appOpenAds->loads.size(), loadsBefore + 1) << "a fresh ad is requested after the close";
}

TEST_F(AppOpenResumeTest, ReturnWhileARewardedVideoIsOnScreenShowsNothing) {
  Start(1, 10);
  // Holding the answer keeps the video on screen when the return to the game is reported.
  fakes.adMediation->show.Set(FakeAnswer::Held());
  std::vector<bool> answers;
  ads->ShowVideoReward(Recorder(answers));
  ASSERT_TRUE(ads->isShowingVideoReweard);
  ReturnToTheGame();
  EXPECT_EQ(ShowsOfLoadedAds(), 0);
}

TEST_F(AppOpenResumeTest, BackgroundMovesShowNothing) {
  Start(1, 10);
  fakes.appState->Report(AppState::Background);
  runner.Step();
  EXPECT_EQ(ShowsOfLoadedAds(), 0);
}

TEST_F(AppOpenResumeTest, ReturnWithoutAnyAdWatchedShowsTheLoadedAd) {
  Start(1, 10);
  ReturnToTheGame();
  EXPECT_EQ(ShowsOfLoadedAds(), 1);
}

// The 20 s wait outlasts the 10 s timer, so the second return is stopped by the setting of 0 and
// not by a cool-down.
TEST_F(AppOpenResumeTest, ZeroAdSettingNeverShowsTheResumeAd) {
  Start(0, 10);
  ReturnToTheGame();
  runner.RunFor(20);
  ReturnToTheGame();
  EXPECT_EQ(ShowsOfLoadedAds(), 0);
}

// A timer of 0 means the count has no end, unlike a timer of 1, which gives the flag back at once.
TEST_F(AppOpenResumeTest, ZeroTimerNeverEndsTheCoolDownOnceStarted) {
  Start(1, 0);
  WatchRewardedVideo();
  runner.RunFor(120);
  EXPECT_FALSE(ads->isCanshowADReumseCheck);
  ReturnToTheGame();
  EXPECT_EQ(ShowsOfLoadedAds(), 0);
}

// The expected delay is the timer less one second: 10 gives 9, 3 gives 2 and 1 gives 0.
struct CoolDownCase {
  const char* name;
  int timer;
  double flagBackAfter;  // seconds of game time after the close
};

class AOAResumeTimingTest : public AdsFixture, public testing::WithParamInterface<CoolDownCase> {};

TEST_P(AOAResumeTimingTest, FlagComesBackOneSecondShortOfTheTimer) {
  StartAds(ResumeSettings(1, GetParam().timer));
  double started = world.time().time;
  ads->UpdateTimerCanShowADResumeWithAD();
  // The call above has to lower the flag at once; otherwise this would stop straight away and the
  // 9 s case would fail.
  ASSERT_TRUE(runner.RunUntil([this] { return ads->isCanshowADReumseCheck; }, 60));
  // The flag is observed between frames, so the measured time may be off by one frame of 1/60 s.
  EXPECT_NEAR(world.time().time - started, GetParam().flagBackAfter, 1.0 / 60 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Timers, AOAResumeTimingTest,
                         testing::Values(CoolDownCase{"Default", 10, 9}, CoolDownCase{"One", 1, 0},
                                         CoolDownCase{"Three", 3, 2}),
                         [](const auto& test) { return test.param.name; });

// With a timer of 5 a count lasts 4 s. The first would end at 4 s, but the restart at 3 s moves
// the end to 7 s: the flag is still down at 6 s and up at 7.1 s.
TEST_F(AdsFixture, RestartingTheCoolDownRestartsTheCount) {
  StartAds(ResumeSettings(1, 5));
  ads->UpdateTimerCanShowADResumeWithAD();
  runner.RunFor(3);
  ads->UpdateTimerCanShowADResumeWithAD();
  runner.RunFor(3);
  EXPECT_FALSE(ads->isCanshowADReumseCheck);
  runner.RunFor(1.1);
  EXPECT_TRUE(ads->isCanshowADReumseCheck);
}

TEST_F(AdsFixture, RewardedClickStartsTheCoolDown) {
  StartAds(ResumeSettings(1, 10));
  fakes.adMediation->RaiseClicked();
  runner.Step();
  EXPECT_FALSE(ads->isCanshowADReumseCheck);
  EXPECT_TRUE(ads->routineAOAResumeCheck.IsRunning());
}

// The first request and three retries make four loads within three frames, because each empty
// answer triggers the next request in the same frame. The fourth answer arrives a frame later and
// resumes the boot instead of asking again.
TEST_F(AdsFixture, FourEmptyAnswersRetryThreeTimesWithoutShowingThenResumeTheBoot) {
  WithoutStoredConsent();
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());  // the ad services stay unstarted
  MakeLoader();
  MakeAds();
  runner.Step();
  ASSERT_TRUE(loader->BootBarRunning());
  Engine::LogCapture log;
  fakes.appOpenAds->load.Set(FakeAnswer::Empty());
  ads->LoadAppOpenAd(true);
  runner.RunFrames(3);
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 4u);
  EXPECT_EQ(BootResumes(log), 0);
  runner.Step();
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 4u) << "no fifth attempt";
  EXPECT_EQ(BootResumes(log), 1);
  EXPECT_TRUE(fakes.appOpenAds->ads.empty());
  EXPECT_TRUE(BootFinishes());
}

// An error is treated differently from an empty answer: five frames pass with a single load, and
// the boot resumes once.
TEST_F(AdsFixture, LoadErrorResumesTheBootWithoutRetry) {
  WithoutStoredConsent();
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  MakeLoader();
  MakeAds();
  runner.Step();
  Engine::LogCapture log;
  fakes.appOpenAds->load.Set(FakeAnswer::Fail());
  ads->LoadAppOpenAd(true);
  runner.RunFrames(5);
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 1u);
  EXPECT_EQ(BootResumes(log), 1);
}

TEST_F(AdsFixture, SuccessfulLoadResetsTheEmptyCount) {
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  MakeAds();
  // The two queued answers are used up first; the third request gets the fake's normal success,
  // which takes the count of empty answers from 2 back to 0.
  fakes.appOpenAds->load.Queue(FakeAnswer::Empty());
  fakes.appOpenAds->load.Queue(FakeAnswer::Empty());
  ads->LoadAppOpenAd(false);
  runner.RunFrames(3);
  EXPECT_EQ(ads->CountADLoadAOA, 0);
  EXPECT_TRUE(ads->IsAdAvailable());
  EXPECT_EQ(fakes.appOpenAds->ads.at(0)->showCount, 0) << "a retry never shows its ad";
}

// One event per frame: the ad loads and is shown, the show fails and a new load goes out, then the
// replacement arrives. The fake's list reaches 2 because it keeps the failed ad as well.
TEST_F(AdsFixture, FailedShowRequestsANewAd) {
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  MakeAds();
  fakes.appOpenAds->adShow.Set(FakeAnswer::Fail());
  ads->LoadAppOpenAd(true);
  runner.Step();
  ASSERT_EQ(fakes.appOpenAds->ads.size(), 1u);
  EXPECT_EQ(fakes.appOpenAds->ads[0]->showCount, 1);
  runner.Step();
  EXPECT_FALSE(ads->isShowingAd);
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 2u);
  runner.Step();
  EXPECT_TRUE(ads->IsAdAvailable()) << "the replacement is held, at most one ad at a time";
  EXPECT_EQ(fakes.appOpenAds->ads.size(), 2u);
}

TEST_F(AdsFixture, ShowAdIfAvailableDoesNothingWhileAnAdIsOnScreen) {
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  MakeAds();
  fakes.appOpenAds->adShow.Set(FakeAnswer::Empty());  // opens and stays on screen
  ads->LoadAppOpenAd(true);
  runner.RunFrames(2);
  ASSERT_TRUE(ads->isShowingAd);
  // The show count staying at 1 proves that this call was ignored while the first ad was open.
  ads->ShowAdIfAvailable();
  EXPECT_EQ(fakes.appOpenAds->ads.at(0)->showCount, 1);
  fakes.appOpenAds->ads[0]->RaiseClosed();
  runner.Step();
  EXPECT_FALSE(ads->isShowingAd);
  EXPECT_TRUE(ads->isCanshowADReumseCheck) << "a start-up ad's close starts no cool-down";
}

TEST_F(AdsFixture, SecondAdsManagerDestroysItselfAndStartsNothing) {
  StartAds();
  AdsManager* first = ads.get();
  size_t fetches = fakes.remoteConfig->fetches.size();
  Engine::Object* copy = world.CreateObject("AdsManager copy");
  // Added after the first manager is running, so the newcomer must remove itself without replacing
  // the instance In returns or sending a second fetch.
  copy->AddComponent<AdsManager>();
  runner.RunFrames(3);
  EXPECT_EQ(AdsManager::In(world), first);
  EXPECT_EQ(fakes.remoteConfig->fetches.size(), fetches);
  EXPECT_EQ(world.FindObjectsOfType<AdsManager>().size(), 1u);
}

TEST_F(AdsFixture, StartingTheAdServicesWiresThemInOrder) {
  StartAds();
  EXPECT_EQ(fakes.appOpenAds->appPauseOnFullScreenAd, std::optional<bool>(true));
  EXPECT_EQ(fakes.appOpenAds->initializeCalls, 1);
  EXPECT_TRUE(fakes.adMediation->clientSideCallbacks);
  EXPECT_EQ(fakes.adMediation->integrationChecks, 1);
  EXPECT_EQ(fakes.adMediation->metaData.at("do_not_sell"), "false");
  EXPECT_EQ(fakes.adMediation->appKeys, std::vector<std::string>{"test-app-key"});
  EXPECT_TRUE(fakes.adMediation->networkStateTracking);
  // Stops the test here if no load was made, since the lines below index the first one.
  ASSERT_FALSE(fakes.appOpenAds->loads.empty());
  EXPECT_EQ(fakes.appOpenAds->loads[0].adUnitId, "test-app-open-unit");
  EXPECT_EQ(fakes.appOpenAds->loads[0].orientation, Engine::ScreenOrientation::Portrait);
}

}  // namespace
}  // namespace AdsTest
