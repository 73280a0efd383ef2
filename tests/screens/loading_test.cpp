/*
 * Boots a test world frame by frame and reads the boot bar's fill, the active scene and the
 * loading screen at exact moments, then does the same for scene changes after the boot. Each test
 * sets reachability, consent and the fakes' answers first, calls Boot or BootAndFinish, and then
 * runs the clock forward. Times count from bootStart or from a start taken just before the call
 * under test, so the numbers pin down the loader's schedule to the frame. BootRestartTest builds
 * its own worlds instead, because it needs two app starts on the same save files.
 */
#include "screens/loading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "boot_fixture.h"
#include "core/game_data.h"
#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/log.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "platform/engine/ui/localization.h"

namespace {

using Data::GameData;

// Helpers that choose what the boot will meet. The tests call them before Boot, so the settings
// are in place when the loader and the ad layer first look at them.
class BootTest : public BootFixture {
 protected:
  // Offline, nothing of the ad layer answers either.
  void GoOffline() {
    world.app().reachability = Engine::Reachability::NotReachable;
    fakes.remoteConfig->fetch.Set(Engine::FakeAnswer::Silent());
  }
  // Consent is read from the plain store on this platform; none stored means none given.
  void WithoutConsent() { world.app().platform = "iOS"; }
  void WithConsent() {
    world.app().platform = "iOS";
    // Storing this string is what counts as consent given; with the same platform and nothing
    // stored, WithoutConsent gives the opposite case.
    world.plainPrefs().SetString(Services::AdsManager::kAddtlConsentKey, "1~2878.3");
  }
  // A bar value at a time after the boot started.
  float FillAt(double seconds) {
    // The time is absolute from bootStart, not a step from the last reading, and the clock runs
    // forward only, so a test must ask for its readings in rising order.
    RunTo(bootStart, seconds);
    return Fill();
  }
};

struct BarPoint {
  double at;  // seconds after the loader started
  float fill;
};

// The offline schedule: empty until 1.5 s, then 0.3 a second up to 0.6 at 3.5 s, then 0.4 a second
// up to 0.8 at 4 s. At 3.75 s that gives 0.6 + 0.25 * 0.4 = 0.7. Home becomes active one frame
// after 0.8, still hidden behind the loading screen.
TEST_F(BootTest, OfflineBootFillsTheBarOnScheduleAndShowsHomeAtPointEight) {
  GoOffline();
  Boot({AdsPart(), AnalyticsPart()});
  const BarPoint points[] = {{0.5, 0.0f}, {1.5, 0.0f}, {2.5, 0.3f}, {3.5, 0.6f}, {3.75, 0.7f}};
  for (const BarPoint& p : points) EXPECT_NEAR(FillAt(p.at), p.fill, 1e-4) << "at " << p.at << " s";
  EXPECT_NE(ActiveScene(), "UI");
  EXPECT_NEAR(FillAt(4.0), 0.8f, 1e-4);
  EXPECT_NE(ActiveScene(), "UI");
  runner.Step();  // the scene activates at the start of the next frame
  EXPECT_EQ(ActiveScene(), "UI");
  EXPECT_TRUE(LoadingShown());
  // The bar rests at 0.8 for a second after home is up, then climbs 0.8 a second: 0.15 s later it
  // stands at 0.8 + 0.12 = 0.92, and it would be full at 5.25 s.
  EXPECT_NEAR(FillAt(5.0), 0.8f, 1e-4);
  EXPECT_NEAR(FillAt(5.15), 0.92f, 1e-4);
  RunTo(bootStart, 5.25 - kFrame);
  EXPECT_TRUE(LoadingShown());
  RunTo(bootStart, 5.25);
  EXPECT_FALSE(LoadingShown());
  // The fill goes back to 0 in the same frame the loading screen hides, so a later scene change
  // starts with an empty bar.
  EXPECT_EQ(Fill(), 0);
  EXPECT_FALSE(boot.loading->BootBarRunning());
}

TEST_F(BootTest, WithConsentTheBarPausesTwoSecondsAtPointSix) {
  WithConsent();
  fakes.appOpenAds->load.Set(Engine::FakeAnswer::Silent());  // no app-open ad this time
  Boot({AdsPart(), AnalyticsPart()});
  EXPECT_NEAR(FillAt(3.5), 0.6f, 1e-4);
  EXPECT_NEAR(FillAt(5.5), 0.6f, 1e-4);
  EXPECT_NEAR(FillAt(5.75), 0.7f, 1e-4);
  EXPECT_NEAR(FillAt(6.0), 0.8f, 1e-4);
  runner.Step();
  EXPECT_EQ(ActiveScene(), "UI");
}

// The bar reaching 0.6 is the moment to show an ad that is already loaded. The check one frame
// before 3.5 s proves the ad was there and waiting, so its show belongs to that frame and not to
// the load.
TEST_F(BootTest, WithConsentALoadedAppOpenAdIsShownWhenTheBarReachesPointSix) {
  WithConsent();
  // The ad services' own first load brings an ad; the one meant to show at once never answers.
  fakes.appOpenAds->load.Queue(Engine::FakeAnswer::Succeed());
  // The queued answer serves one load; each later load gets this silent one, which keeps the
  // number of ads at one.
  fakes.appOpenAds->load.always = Engine::FakeAnswer::Silent();
  Boot({AdsPart(), AnalyticsPart()});
  RunTo(bootStart, 3.5 - kFrame);
  ASSERT_EQ(fakes.appOpenAds->ads.size(), 1u);
  EXPECT_EQ(fakes.appOpenAds->ads[0]->showCount, 0);
  RunTo(bootStart, 3.5);
  EXPECT_EQ(fakes.appOpenAds->ads[0]->showCount, 1);
  ASSERT_TRUE(runner.RunUntil([this] { return !boot.loading->BootBarRunning(); }, 10));
  EXPECT_EQ(ActiveScene(), "UI");
}

// An open consent form holds the bar for as long as it takes: at 30 s it is still at 0.6, well
// past the ten-second limit that applies when the ad layer gives no answer.
TEST_F(BootTest, WithoutConsentTheBarWaitsForTheAdLayerToResumeIt) {
  WithoutConsent();
  fakes.consent->form.Set(Engine::FakeAnswer::Held());  // the player has the form in front of them
  Boot({AdsPart(), AnalyticsPart()});
  EXPECT_NEAR(FillAt(30), 0.6f, 1e-4);
  EXPECT_NE(ActiveScene(), "UI");
  // The rest of the schedule counts from the resume, not from the boot: 0.6 to 0.8 takes half a
  // second from here.
  const double resumed = world.time().time;
  boot.loading->ResumeBootBar(0);
  RunTo(resumed, 0.5);
  EXPECT_NEAR(Fill(), 0.8f, 1e-4);
  runner.Step();
  EXPECT_EQ(ActiveScene(), "UI");
}

// The wait starts when the bar reaches 0.6 at 3.5 s and gives up at 13.5 s. One frame to notice
// and half a second to climb bring the bar to 0.8.
TEST_F(BootTest, WithoutConsentAnAdLayerThatNeverAnswersHoldsTheBarTenSeconds) {
  WithoutConsent();
  fakes.remoteConfig->fetch.Set(Engine::FakeAnswer::Silent());  // the ad layer never gets going
  Boot({AdsPart(), AnalyticsPart()});
  EXPECT_NEAR(FillAt(13.4), 0.6f, 1e-4);
  EXPECT_NEAR(FillAt(13.5 + kFrame + 0.5), 0.8f, 1e-4);
  runner.Step();
  EXPECT_EQ(ActiveScene(), "UI");
}

// GoOffline is not called here: the missing ad part alone gives the offline timing, with no pause
// at 0.6.
TEST_F(BootTest, WithoutAnAdLayerTheBootGoesOnAsIfOffline) {
  Boot({AnalyticsPart()});
  EXPECT_NEAR(FillAt(4.0), 0.8f, 1e-4);
  runner.Step();
  EXPECT_EQ(ActiveScene(), "UI");
}

// The first climb would end at 4 s. Resuming at 3.75 s starts a new half-second climb from 0.7, so
// a frame after 4 s the bar is about halfway, near 0.75, and home is still not active. The new
// climb ends at 4.25 s, and that end activates home.
TEST_F(BootTest, ASecondCallBackRestartsTheSegmentToPointEightAndOnlyItsEndActivatesHome) {
  GoOffline();
  Boot({AdsPart()});
  EXPECT_NEAR(FillAt(3.75), 0.7f, 1e-4);
  boot.loading->ResumeBootBar(0);
  EXPECT_NEAR(FillAt(4.0 + kFrame), 0.75f, 0.01f);
  EXPECT_NE(ActiveScene(), "UI");
  RunTo(bootStart, 4.25);
  EXPECT_NEAR(Fill(), 0.8f, 1e-4);
  runner.Step();
  EXPECT_EQ(ActiveScene(), "UI");
}

// A late answer from the ad layer must not bring the loading screen back over home. The log is
// captured from after the boot, so a line written during the boot cannot fail the test.
TEST_F(BootTest, CallBackAfterTheBootDoesNothing) {
  GoOffline();
  BootAndFinish({AdsPart()});
  Engine::LogCapture log;
  boot.loading->ResumeBootBar(0);
  runner.RunFor(3);
  EXPECT_EQ(Fill(), 0);
  EXPECT_FALSE(LoadingShown());
  EXPECT_FALSE(log.Contains("Load Call Back"));
}

TEST_F(BootTest, LoaderSetsTheFrameRateAndTheLanguage) {
  GoOffline();
  Boot({});
  EXPECT_EQ(world.time().targetFrameRate, 60);
  EXPECT_EQ(Engine::Localization::Of(world).currentLanguage(), "English");
}

// Coins left pending by a win are added at boot and the pending amount is cleared: 5 + 100 = 105.
// A second loader object credits nothing and does not replace the first as the world's loader.
TEST_F(BootTest, APendingWinRewardIsCreditedAtBootAndASecondLoaderCopyCreditsNothing) {
  GameData::Of(world).SetCoin(5);
  GameData::Of(world).SetTempCoin(100);
  GoOffline();
  Boot({});
  EXPECT_EQ(GameData::Of(world).Coin(), 105);
  EXPECT_EQ(GameData::Of(world).TempCoin(), 0);
  GameData::Of(world).SetTempCoin(0);
  world.CreateObject("Loading")->AddComponent<Controller::Loading>();
  runner.Step();
  EXPECT_EQ(GameData::Of(world).Coin(), 105);
  EXPECT_EQ(Controller::Loading::In(world), boot.loading);
}

// Two app starts on the same save files.
TEST(BootRestartTest, APendingWinRewardOfOneHundredIsCreditedOnceAtTheNextStart) {
  // The process id in the name keeps test processes running side by side off each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("spireleap_boot_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Each call is one app start: a new world on the same two files, gone again before the next call
  // opens them. inRun is called after the first frame, so it sees the coins as the boot left them,
  // and what it sets waits for the next start.
  auto start = [&dir](const std::function<void(Engine::World&)>& inRun) {
    Engine::World world;
    world.setPrefs(Engine::SqliteStore::Open((dir / "save.db").string(), true),
                   Engine::SqliteStore::Open((dir / "prefs.db").string(), false));
    world.app().reachability = Engine::Reachability::NotReachable;
    Content::BuildBootScene(world, {}, {});
    world.Step(1.0f / 60);
    inRun(world);
  };
  start([](Engine::World& world) {
    GameData::Of(world).SetCoin(190);
    GameData::Of(world).SetTempCoin(100);  // the win panel was open when the app closed
  });
  int coins = 0, pending = -1;
  start([&](Engine::World& world) {
    coins = GameData::Of(world).Coin();
    pending = GameData::Of(world).TempCoin();
  });
  EXPECT_EQ(coins, 290);
  EXPECT_EQ(pending, 0);
  // The third start finds nothing pending and leaves 290 alone; a credit without clearing the
  // pending coins would show here as 390.
  start([&](Engine::World& world) { coins = GameData::Of(world).Coin(); });
  EXPECT_EQ(coins, 290);
  std::filesystem::remove_all(dir);
}

// Scene changes after the boot, into a small stand-in game scene.
class SceneChangeTest : public BootTest {
 protected:
  void SetUp() override {
    // The game scene is registered before the boot and builds one marker object. The counter tells
    // a reload apart from a scene that simply stayed active, which the scene's name cannot.
    world.scenes().Register("Game", [this](Engine::Scene&) {
      world.CreateObject("GameMarker");
      ++gameBuilds;
    });
    GoOffline();
    BootAndFinish({});
  }
  Engine::ColorTween& Overlay() const { return *boot.loading->color; }
  float OverlayAlpha() const { return Overlay().gameObject().GetComponent<Engine::Image>()->color.a; }

  int gameBuilds = 0;
};

// Without the fade the loading screen shows at once, the bar waits one second and then fills
// during the next. A quarter of the way through it is already past 0.3, where an even fill would
// be at 0.25.
TEST_F(SceneChangeTest, LoadWithoutFadeShowsTheBarFillingOverOneSecondAfterOneSecond) {
  const double start = world.time().time;
  boot.loading->Load(false, true);
  EXPECT_TRUE(LoadingShown());
  RunTo(start, 1.0);
  EXPECT_NEAR(Fill(), 0, 1e-4);
  RunTo(start, 1.25);
  EXPECT_GT(Fill(), 0.3f);  // the curve starts briskly
  EXPECT_LT(Fill(), 0.6f);
  RunTo(start, 2.0 - kFrame);
  EXPECT_LT(Fill(), 1.0f);
  EXPECT_EQ(ActiveScene(), "UI");
  RunTo(start, 2.0);
  EXPECT_EQ(Fill(), 1.0f);
  // The loader sees the bar done at its next check, and the scene takes over a frame later.
  runner.RunFrames(2);
  EXPECT_EQ(ActiveScene(), "Game");
  EXPECT_TRUE(LoadingShown());
  // The bar stays up over the new scene for another quarter second, plus the two frames the
  // handover took.
  RunTo(start, 2.25 + 2 * kFrame);
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(gameBuilds, 1);
}

// The overlay needs half a second to cover the screen, and the scene changes on the next frame at
// full alpha, so the player does not see the swap. The bar is not used on this path.
TEST_F(SceneChangeTest, LoadWithFadeActivatesTheNewSceneWhileTheScreenIsCovered) {
  const double start = world.time().time;
  double activatedAlpha = -1;
  boot.loading->Load(true, true);
  EXPECT_FALSE(LoadingShown());
  ASSERT_TRUE(runner.RunUntil([this] { return ActiveScene() == "Game"; }, 5));
  activatedAlpha = OverlayAlpha();
  EXPECT_NEAR(world.time().time - start, 0.5 + kFrame, 1e-4);
  EXPECT_EQ(activatedAlpha, 1.0f);
  // By this time the overlay has cleared again and its tween is switched off.
  RunTo(start, 0.5 + 0.25 + 0.5 + 2 * kFrame);
  EXPECT_EQ(OverlayAlpha(), 0);
  EXPECT_FALSE(Overlay().enabled());
  EXPECT_EQ(gameBuilds, 1);
}

// The callback runs while the old scene is still active, yet the flag it sets on the loader is
// still set once the new scene has taken over.
TEST_F(SceneChangeTest, OnCompleteRunsWhenActivationIsAllowedJustBeforeTheSceneTakesOver) {
  std::string sceneWhenRun;
  boot.loading->LoadScene(true, true, [&] {
    sceneWhenRun = ActiveScene();
    Controller::Loading::In(world)->activeMine = true;
  });
  ASSERT_TRUE(runner.RunUntil([this] { return ActiveScene() == "Game"; }, 5));
  EXPECT_EQ(sceneWhenRun, "UI");
  EXPECT_TRUE(boot.loading->activeMine);
}

// The first call starts from home and still leads to the game scene; the second starts in the game
// scene and must build it afresh. The wait is on the build count because the active name is the
// same before and after.
TEST_F(SceneChangeTest, LoadActiveSceneReloadsTheGameSceneBehindTheFade) {
  boot.loading->LoadActiveScene();
  ASSERT_TRUE(runner.RunUntil([this] { return ActiveScene() == "Game"; }, 5));
  runner.RunFor(1);
  boot.loading->LoadActiveScene();
  ASSERT_TRUE(runner.RunUntil([this] { return gameBuilds == 2; }, 5));
  EXPECT_FALSE(LoadingShown());
}

// Built on BootTest, so no game scene is registered. The bar fills but the loading screen stays
// and home remains the active scene.
TEST_F(BootTest, ASceneThatNeverLoadsKeepsTheLoaderWaiting) {
  GoOffline();
  BootAndFinish({});
  boot.loading->Load(false, true);  // no game scene in this world
  runner.RunFor(10);
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(Fill(), 1.0f);
  EXPECT_EQ(ActiveScene(), "UI");
}

}  // namespace
