/*
 * Checks that the boot bar reaches its end whatever the ad, consent and remote config services do,
 * and how long it waits on the way. A test scripts the fakes first, then builds loader and ad
 * manager together and runs frames. The bar pauses at 0.6 until the ad layer resumes it or has
 * been quiet for 10 s; a consent form or an ad on screen holds it for longer. The results are read
 * from the bar's fill, the log and the number of app-open shows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/services/services.h"
#include "tests/services/ads_fixture.h"

namespace AdsTest {
namespace {

using Engine::FakeAnswer;
using Engine::FakeServices;

class BootFixture : public AdsFixture {
 protected:
  void Boot() {
    MakeLoader();
    MakeAds();
  }
  // Counts requests to show, so an ad that fails to open still adds one, as the AdFailsToShow case
  // expects.
  int AppOpenShows() const {
    int shows = 0;
    for (const auto& ad : fakes.appOpenAds->ads) shows += ad->showCount;
    return shows;
  }
};

// The setup runs after the platform has been switched to iOS and before anything is built, so a
// case can replace the platform, as the desktop one does, or remove a service altogether.
struct BootCase {
  const char* name;
  std::function<void(AdsFixture&)> setup;
  int appOpenShows;  // start-up app-open ads put on screen
};

class BootNeverStallsTest : public BootFixture, public testing::WithParamInterface<BootCase> {};

TEST_P(BootNeverStallsTest, BootBarFinishes) {
  Engine::LogCapture quiet;
  WithoutStoredConsent();
  GetParam().setup(*this);
  Boot();
  // BootFinishes gives up after 30 s of game time, so a stalled bar fails with its fill amount
  // instead of running on.
  EXPECT_TRUE(BootFinishes()) << "the boot bar is still at " << loader->fillLoading->GetFillAmount();
  EXPECT_EQ(AppOpenShows(), GetParam().appOpenShows);
}

const BootCase kBootCases[] = {
    {"AdShowsAndCloses", [](AdsFixture&) {}, 1},
    {"AdLoadError",
     [](AdsFixture& f) {
       // Start-up makes a load of its own before the consent flow makes the one meant for the
       // boot. Letting the first succeed puts the error on the second.
       f.fakes.appOpenAds->load.Queue(FakeAnswer::Succeed());  // the services' own first load
       f.fakes.appOpenAds->load.Set(FakeAnswer::Fail());
     },
     0},
    {"AdFailsToShow", [](AdsFixture& f) { f.fakes.appOpenAds->adShow.Set(FakeAnswer::Fail()); }, 1},
    {"FormDismissedWhileAdsCannotBeRequested", [](AdsFixture& f) { f.fakes.consent->canRequestAds = false; }, 0},
    {"RetryLoadsAnAdThatIsKept",
     [](AdsFixture& f) {
       // The first load succeeds, the boot's load comes back empty, and its retry gets the normal
       // success. An ad from a retry is kept without being shown, hence 0 shows.
       f.fakes.appOpenAds->load.Queue(FakeAnswer::Succeed());
       f.fakes.appOpenAds->load.Queue(FakeAnswer::Empty());
     },
     0},
    {"EveryAnswerEmpty", [](AdsFixture& f) { f.fakes.appOpenAds->load.Set(FakeAnswer::Empty()); }, 0},
    {"FetchFails", [](AdsFixture& f) { f.fakes.remoteConfig->fetch.Set(FakeAnswer::Fail()); }, 0},
    {"BadConsentLevels",
     [](AdsFixture& f) {
       f.fakes.remoteConfig->remoteValues = {{"CMP_RESET_GAME", std::string("5;8")}};
     },
     0},
    {"InformationUpdateFails", [](AdsFixture& f) { f.fakes.consent->infoUpdate.Set(FakeAnswer::Fail()); }, 1},
    {"FormError", [](AdsFixture& f) { f.fakes.consent->form.Set(FakeAnswer::Fail()); }, 1},
    {"Offline",
     [](AdsFixture& f) {
       // SetOnline changes just the reachability value, so the failing fetch is scripted
       // separately.
       f.SetOnline(false);
       f.fakes.remoteConfig->fetch.Set(FakeAnswer::Fail());
     },
     0},
    {"StoredConsent", [](AdsFixture& f) { f.world.plainPrefs().SetString("IABTCF_AddtlConsent", "2~2878.3234~dv."); },
     1},
    {"DesktopCountsAsConsented", [](AdsFixture& f) { f.world.app().platform = "Linux"; }, 1},
    {"ResumeAdsSwitchedOff",
     [](AdsFixture& f) {
       // This setting governs ads on return to the game; the start-up ad still shows once.
       f.fakes.remoteConfig->remoteValues = {{"AdSetting_ResumeGame", std::string("0")}};
     },
     1},
    // A service that never answers: the bar goes on by itself once the ad layer has been quiet
    // for a while with nothing on screen.
    {"FetchNeverAnswers", [](AdsFixture& f) { f.fakes.remoteConfig->fetch.Set(FakeAnswer::Silent()); }, 0},
    {"InformationUpdateNeverAnswers", [](AdsFixture& f) { f.fakes.consent->infoUpdate.Set(FakeAnswer::Silent()); }, 0},
    {"AdLoadNeverAnswers", [](AdsFixture& f) { f.fakes.appOpenAds->load.Set(FakeAnswer::Silent()); }, 0},
    {"AdNeitherOpensNorFails", [](AdsFixture& f) { f.fakes.appOpenAds->adShow.Set(FakeAnswer::Silent()); }, 1},
    {"NoRemoteConfigService", [](AdsFixture& f) { Engine::ServicesOf(f.world).remoteConfig.reset(); }, 0},
    {"NoConsentService", [](AdsFixture& f) { Engine::ServicesOf(f.world).consent.reset(); }, 1},
    {"NoAppOpenService", [](AdsFixture& f) { Engine::ServicesOf(f.world).appOpenAds.reset(); }, 0},
};

INSTANTIATE_TEST_SUITE_P(Outcomes, BootNeverStallsTest, testing::ValuesIn(kBootCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(BootFixture, BootBarWaitsAtSixTenthsForASlowConsentForm) {
  WithoutStoredConsent();
  fakes.consent->form.Set(FakeAnswer::Held());
  Boot();
  // Far beyond the 13.5 s at which a silent service would be given up (3.5 s to the pause plus 10
  // quiet seconds).
  runner.RunFor(60);  // a form on screen is the player's: however long they take, the bar waits
  EXPECT_TRUE(loader->BootBarRunning());
  EXPECT_FLOAT_EQ(loader->fillLoading->GetFillAmount(), 0.6f);
  EXPECT_EQ(AppOpenShows(), 0);
  fakes.consent->Deliver();
  EXPECT_TRUE(BootFinishes());
  EXPECT_EQ(AppOpenShows(), 1) << "the ad loaded for the waiting boot bar shows at once";
}

TEST_F(BootFixture, AnAppOpenAdOnScreenHoldsTheBarUntilItCloses) {
  WithoutStoredConsent();
  fakes.appOpenAds->adShow.Set(FakeAnswer::Empty());  // opens and stays until closed
  Boot();
  runner.RunFor(60);
  EXPECT_TRUE(loader->BootBarRunning());
  ASSERT_EQ(AppOpenShows(), 1);
  EXPECT_TRUE(ads->isShowingAd);
  // The list also holds the ad from the services' own first load, which was not shown, so the
  // shown one is picked by its count.
  for (const auto& ad : fakes.appOpenAds->ads)
    if (ad->showCount > 0) ad->RaiseClosed();
  EXPECT_TRUE(BootFinishes());
}

TEST_F(BootFixture, ASilentServiceHoldsTheBarForTenQuietSecondsAtItsPause) {
  WithoutStoredConsent();
  fakes.remoteConfig->fetch.Set(FakeAnswer::Silent());
  Engine::LogCapture log;
  Boot();
  runner.Step();
  // The bar needs 3.5 s to reach 0.6 and then waits 10 s. This stops at 13.4 s, just before the
  // limit; the next run ends at 14.1 s, when the bar must be moving again.
  runner.RunFor(3.5 + 10 - 0.1);
  EXPECT_TRUE(loader->BootBarRunning());
  EXPECT_NEAR(loader->fillLoading->GetFillAmount(), 0.6f, 1e-4);
  EXPECT_FALSE(log.Contains("the boot goes on without it"));
  runner.RunFor(0.2 + 0.5);
  EXPECT_GT(loader->fillLoading->GetFillAmount(), 0.6f);
  EXPECT_TRUE(log.Contains("The ad layer has not answered for 10 s; the boot goes on without it")) << log.Text();
  EXPECT_TRUE(BootFinishes());
}

// A failed fetch is an answer, so the quiet wait does not apply: the bar is below 0.6 at 3.4 s and
// already past it at 4.1 s.
TEST_F(BootFixture, FailedFetchOnlineLetsTheBarGoAtItsPause) {
  WithoutStoredConsent();
  fakes.remoteConfig->fetch.Set(FakeAnswer::Fail());
  Boot();
  runner.RunFor(3.4);
  EXPECT_TRUE(loader->BootBarRunning());
  EXPECT_LT(loader->fillLoading->GetFillAmount(), 0.6f) << "the bar keeps its first segment";
  runner.RunFor(0.7);
  EXPECT_GT(loader->fillLoading->GetFillAmount(), 0.6f);
  EXPECT_TRUE(BootFinishes());
}

TEST_F(BootFixture, AdLoadedAfterTheBootIsNotShownAtOnce) {
  WithoutStoredConsent();
  fakes.consent->form.Set(FakeAnswer::Held());
  Boot();
  runner.Step();
  // Called after one frame, long before the bar reaches its pause. The held form would otherwise
  // keep it waiting, so finishing shows that an early resume still counts.
  loader->ResumeBootBar(0);  // the boot goes on without the ad layer
  ASSERT_TRUE(BootFinishes());
  fakes.consent->Deliver();
  runner.RunFrames(5);
  EXPECT_EQ(AppOpenShows(), 0);
  EXPECT_TRUE(ads->IsAdAvailable()) << "kept for the next return to the game";
}

// Pins the timing without a wait: 0.6 at 3.5 s, 0.8 at 4 s, and the end within a further 1.3 s.
TEST_F(BootFixture, OfflineBootFollowsTheBarTimings) {
  SetOnline(false);
  fakes.remoteConfig->fetch.Set(FakeAnswer::Fail());
  Boot();
  runner.Step();  // the loader starts its bar
  runner.RunFor(3.5);
  EXPECT_NEAR(loader->fillLoading->GetFillAmount(), 0.6f, 1e-4);
  runner.RunFor(0.5);
  EXPECT_NEAR(loader->fillLoading->GetFillAmount(), 0.8f, 1e-4);
  EXPECT_TRUE(loader->BootBarRunning());
  EXPECT_TRUE(BootFinishes(1.3));
}

}  // namespace
}  // namespace AdsTest
