#include "screens/panel_win.h"

#include <gtest/gtest.h>

#include <string>

#include "hud_fixture.h"
#include "platform/tween_component.h"
#include "screens/loading.h"

namespace {

class WinTest : public HudFixture {
 protected:
  WinTest() { rewardCount = 3; }

  // Wins the level and waits for the panel.
  void WinLevel(int startLevel) {
    StartLevel(startLevel);
    GameData::SetCoin(0);
    ui->Win();
    ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
    runner.RunFor(0.5);  // the card has popped in, so its buttons stay put under a tap
  }
  void OpenPanel() {
    ui->Win();
    ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
    runner.RunFor(0.5);
  }
  // Stops the needle over the zone of this index, as if the player's timing were perfect.
  void NeedleOver(int zone) {
    Controller::LuckySpinUI& spin = *Win().spin;
    spin.tween->setEnabled(false);
    spin.pointer->transform().setLocalPosition(spin.prizePosition[zone]->transform().localPosition() +
                                               Engine::Vec3(0, 80, 0));
    runner.Step();
  }
};

TEST_F(WinTest, WinningLogsTheLevelStopsTheHeroAndOpensThePanelAfterOneSecond) {
  StartLevel(7);
  ui->Win();
  EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_WIN_0007"}));
  EXPECT_FALSE(hero->CanDrag());
  for (Engine::Button* b : {ui->homeButton.get(), ui->replayButton.get(), ui->skipButton.get(), ui->powerButton.get()})
    EXPECT_FALSE(b->IsInteractable());
  const double start = world.time().time;
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
  EXPECT_NEAR(world.time().time - start, 1.0, 1.5 * kFrame);
  for (auto& fx : ui->winFx) EXPECT_EQ(fx->playCount(), 1);
}

TEST_F(WinTest, LevelNumbersOfMoreThanFourDigitsAreLoggedInFull) {
  StartLevel(12345);
  ui->Win();
  EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_WIN_12345"}));
}

TEST_F(WinTest, OpeningThePanelPaysTheFloorsAdvancesTheLevelAndKeepsOneHundredPending) {
  WinLevel(7);
  EXPECT_EQ(GameData::Coin(), 90);
  EXPECT_EQ(GameData::Level(), 8);
  EXPECT_EQ(GameData::TempCoin(), 100);
  // The header still shows the level being won until the next level starts.
  EXPECT_EQ(boot.theme->levelText->Text(), "LEVEL 7");
}

TEST_F(WinTest, NoThanksPaysOneHundredMoreAndGoesToTheNextLevel) {
  WinLevel(7);
  const int builds = gameBuilds;
  Tap(Win().noTksButton->gameObject());
  Tap(Win().noTksButton->gameObject());  // pays once
  EXPECT_EQ(GameData::Coin(), 190);
  EXPECT_EQ(GameData::TempCoin(), 0);
  EXPECT_TRUE(Logged("LEVEL_WIN_PLAY_0007"));
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_EQ(GameData::Level(), 8);
  EXPECT_EQ(boot.theme->levelText->Text(), "LEVEL 8");
  EXPECT_FALSE(Controller::Loading::Instance()->activeMine);
}

TEST_F(WinTest, WatchingTheVideoOnTheTimesThreeZonePaysThreeHundred) {
  WinLevel(7);
  NeedleOver(1);
  EXPECT_EQ(Win().spin->rewardText->Text(), "CLAIM +300");
  const int builds = gameBuilds;
  Tap(Win().watchGetCoinButton->gameObject());
  runner.RunFrames(3);
  EXPECT_EQ(Win().coinSpin, 300);
  EXPECT_EQ(GameData::Coin(), 390);
  EXPECT_EQ(GameData::TempCoin(), 0);
  auto events = Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
            (std::vector<std::string>{"VIDEO_REWARD_get_more_reward_win_game", "LEVEL_WIN_PLAY_0007"}));
  ASSERT_TRUE(Reloaded(builds));
}

TEST_F(WinTest, AFailedVideoLeavesTheNeedleStoppedAndTheSameRewardOnOffer) {
  WinLevel(7);
  VideosFail();
  Tap(Win().watchGetCoinButton->gameObject());
  const Engine::Vec3 stopped = Win().spin->pointer->transform().localPosition();
  const int reward = Win().coinSpin;
  runner.RunFor(2);
  EXPECT_EQ(Win().spin->pointer->transform().localPosition(), stopped);
  EXPECT_EQ(GameData::Coin(), 90);
  EXPECT_EQ(GameData::TempCoin(), 100);
  EXPECT_FALSE(Logged("LEVEL_WIN_PLAY_0007"));
  EXPECT_TRUE(Win().watchGetCoinButton->IsInteractable());
  EXPECT_TRUE(Win().noTksButton->IsInteractable());
  const size_t shown = fakes.adMediation->shownPlacements.size();
  Tap(Win().watchGetCoinButton->gameObject());
  EXPECT_EQ(fakes.adMediation->shownPlacements.size(), shown + 1);
  EXPECT_EQ(Win().coinSpin, reward);
}

TEST_F(WinTest, ANewWorkerWhoseTutorialIsUnfinishedSendsTheNextHomeVisitToTheMine) {
  StartLevel(7);
  ui->levelWorker = true;
  GameData::SetWorkerTutDone(1);
  OpenPanel();
  const int builds = gameBuilds;
  Tap(Win().noTksButton->gameObject());
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_TRUE(Controller::Loading::Instance()->activeMine);
}

struct RouteCase {
  bool worker;
  int workerTut;
  bool princess;
  int princessTut;
  bool toMine;
};

class WinRouteTest : public WinTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(WinRouteTest, TheMineIsOpenedNextOnlyForARescueWhoseTutorialIsNotDone) {
  const RouteCase& c = GetParam();
  StartLevel(7);
  ui->levelWorker = c.worker;
  ui->levelPrincess = c.princess;
  GameData::SetWorkerTutDone(c.workerTut);
  GameData::SetPrincessTutDone(c.princessTut);
  OpenPanel();
  const int builds = gameBuilds;
  Tap(Win().noTksButton->gameObject());
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_EQ(Controller::Loading::Instance()->activeMine, c.toMine);
}

INSTANTIATE_TEST_SUITE_P(Routes, WinRouteTest,
                         testing::Values(RouteCase{false, 0, false, 0, false}, RouteCase{true, 0, false, 0, true},
                                         RouteCase{true, 2, false, 0, false}, RouteCase{false, 0, true, 1, true},
                                         RouteCase{true, 2, true, 2, false}, RouteCase{false, 0, false, 2, false}));

TEST_F(WinTest, WithABossNextTheHeroLeavesThroughTheTeleportFirst) {
  bossNextLevel = true;
  StartLevel(7);
  const Engine::Vec3 before = hero->transform().localPosition();
  ui->Win();
  runner.RunFor(1.5);
  EXPECT_FALSE(WinShown());
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 3));
  EXPECT_NEAR(hero->transform().localPosition().x, before.x + 5, 1e-4);
}

TEST_F(WinTest, OnARatingLevelWithoutTheConsentFormTheReviewIsRequested) {
  fakes.remoteConfig->remoteValues = {{InitPlugin::AdsManager::KEY_Level_Show_Rate, std::string("4,10")}};
  StartLevel(4);
  // Consent is read from the plain store on this platform and none was stored.
  world.app().platform = "iOS";
  ui->Win();
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
  runner.RunFrames(3);
  EXPECT_EQ(fakes.storeReview->requests, 1);
}

TEST_F(WinTest, OffARatingLevelNoReviewIsRequested) {
  fakes.remoteConfig->remoteValues = {{InitPlugin::AdsManager::KEY_Level_Show_Rate, std::string("4,10")}};
  StartLevel(7);
  world.app().platform = "iOS";
  ui->Win();
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
  runner.RunFrames(3);
  EXPECT_EQ(fakes.storeReview->requests, 0);
}

TEST_F(WinTest, ThePanelPopsInAndItsRibbonWipesIn) {
  StartLevel(7);
  ui->Win();
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
  Engine::ScaleTween& pop = *Win().tween;
  Engine::FillTween& wipe = *Win().fill;
  EXPECT_LT(pop.tweenFactor(), 1.0f);
  runner.RunFor(1);
  EXPECT_EQ(pop.tweenFactor(), 1.0f);
  EXPECT_EQ(wipe.tweenFactor(), 1.0f);
  EXPECT_EQ(pop.transform().localScale(), Engine::Vec3(1, 1, 1));
}

TEST_F(WinTest, TheJinglePlaysOnlyWithMusicOn) {
  GameData::SetMusic(false);
  WinLevel(7);
  EXPECT_FALSE(Win().audio->isPlaying());
}

}  // namespace
