/*
 * Plays a level's win from WinGame to the reload of the next level and checks what is paid, logged
 * and shown on the way. Opening the panel pays 90 coins and keeps 100 pending; then either the
 * no-thanks button pays those 100, or a video pays the zone under the needle in their place. Both
 * choices lead on to the next level, or set activeMine so that the next home visit opens the mine.
 * The WinSpin tests press the button while the needle moves and count in frames, so they rest on
 * the bar's exact layout and speed.
 */
#include "screens/panel_win.h"

#include <gtest/gtest.h>

#include <string>

#include "hud_fixture.h"
#include "platform/engine/tween_component.h"
#include "screens/loading.h"

namespace {

class WinTest : public HudFixture {
 protected:
  // With this count, opening the panel pays 90 coins, the base of the balances below: 190 after no
  // thanks, 390 after a x3 video.
  WinTest() { rewardCount = 3; }

  // Wins the level and waits for the panel.
  void WinLevel(int startLevel) {
    // The coins are cleared before the win, so the balance afterwards is exactly what the win
    // paid. An ASSERT that fails in here leaves this helper only; the calling test runs on.
    StartLevel(startLevel);
    GameData::Of(world).SetCoin(0);
    manager->WinGame();
    ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
    runner.RunFor(0.5);  // the card has popped in, so its buttons stay put under a tap
  }
  void OpenPanel() {
    // For tests that set up coins or HUD flags between starting the level and winning it: nothing
    // is started or cleared here.
    manager->WinGame();
    ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
    runner.RunFor(0.5);
  }
  // Stops the needle over the zone of this index, as if the player's timing were perfect.
  void NeedleOver(int zone) {
    Controller::LuckySpinUI& spin = *Win().spin;
    // The sweep goes off before the needle is placed, or the next frame would move it on. That
    // frame is needed for the bar to pick the zone and write the caption.
    spin.tween->setEnabled(false);
    spin.pointer->transform().setLocalPosition(spin.prizePosition[zone]->transform().localPosition() +
                                               Engine::Vec3(0, 80, 0));
    runner.Step();
  }
};

// Logging and locking the controls happen at once in WinGame; the panel follows a second later.
// The allowance of one and a half frames covers the frame in which the wait is noticed.
TEST_F(WinTest, WinningLogsTheLevelStopsTheHeroAndOpensThePanelAfterOneSecond) {
  StartLevel(7);
  manager->WinGame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_WIN_0007"}));
  EXPECT_FALSE(hero->CanDrag());
  for (Engine::Button* b : {ui->homeButton.get(), ui->replayButton.get(), ui->skipButton.get(), ui->powerButton.get()})
    EXPECT_FALSE(b->IsInteractable());
  const double start = world.time().time;
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
  EXPECT_NEAR(world.time().time - start, 1.0, 1.5 * kFrame);
  for (auto& fx : ui->winFx) EXPECT_EQ(fx->playCount(), 1);
}

// Level numbers are padded to at least four digits, so 7 is logged as 0007, while 12345 must not
// be cut.
TEST_F(WinTest, LevelNumbersOfMoreThanFourDigitsAreLoggedInFull) {
  StartLevel(12345);
  manager->WinGame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_WIN_12345"}));
}

// The 100 pending coins are saved apart from the balance, so a player who closes the app on this
// panel gets them at the next boot.
TEST_F(WinTest, OpeningThePanelPaysTheFloorsAdvancesTheLevelAndKeepsOneHundredPending) {
  WinLevel(7);
  EXPECT_EQ(GameData::Of(world).Coin(), 90);
  EXPECT_EQ(GameData::Of(world).Level(), 8);
  EXPECT_EQ(GameData::Of(world).TempCoin(), 100);
  // The header still shows the level being won until the next level starts.
  EXPECT_EQ(boot.theme->levelText->Text(), "LEVEL 7");
}

// The pending 100 move into the balance, 90 + 100 = 190, and the pending amount drops to 0 so the
// next boot cannot pay them again. The second tap changes nothing.
TEST_F(WinTest, NoThanksPaysOneHundredMoreAndGoesToTheNextLevel) {
  WinLevel(7);
  // Taken before the tap, so that Reloaded waits for a build newer than this one.
  const int builds = gameBuilds;
  Tap(Win().noTksButton->gameObject());
  Tap(Win().noTksButton->gameObject());  // pays once
  EXPECT_EQ(GameData::Of(world).Coin(), 190);
  EXPECT_EQ(GameData::Of(world).TempCoin(), 0);
  EXPECT_TRUE(Logged("LEVEL_WIN_PLAY_0007"));
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_EQ(GameData::Of(world).Level(), 8);
  EXPECT_EQ(boot.theme->levelText->Text(), "LEVEL 8");
  EXPECT_FALSE(Controller::Loading::In(world)->activeMine);
}

// The balance is paid in full at the tap, while the counter on screen lags behind on purpose: it
// still reads 90, counts up as the coins fly, and reaches 190 by the time the next level is up.
TEST_F(WinTest, EachChoiceShowsWhatItPaysAndThePaidCoinsFlyToACounterThatCountsUp) {
  WinLevel(7);
  NeedleOver(1);
  EXPECT_EQ(Win().noThanksPays->Text(), "+100");
  EXPECT_EQ(Win().spin->rewardText->Text(), "CLAIM +300");
  const int builds = gameBuilds;
  Tap(Win().noTksButton->gameObject());
  EXPECT_EQ(GameData::Of(world).Coin(), 190) << "paid at the tap, as before";
  Engine::Label& counter = *boot.theme->coinText;
  EXPECT_EQ(counter.text, "90") << "the count starts from what the player had";
  ASSERT_FALSE(Win().flyingCoins.empty());
  EXPECT_TRUE(Win().flyingCoins.front()->activeSelf());
  const Engine::Vec3 start = Win().flyingCoins.front()->transform().localPosition();
  runner.RunFor(0.3);
  EXPECT_NE(Win().flyingCoins.front()->transform().localPosition().y, start.y) << "on its way to the counter";
  runner.RunFor(0.5);
  // Read 0.8 s after the tap, in the middle of the count, so a value strictly between 90 and 190
  // is expected.
  const int shown = std::stoi(counter.text);
  EXPECT_GT(shown, 90);
  EXPECT_LT(shown, 190) << "counting, not jumping";
  EXPECT_EQ(gameBuilds, builds) << "the next level waits for the count";
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_EQ(counter.text, "190");
}

// The video's reward replaces the pending 100 and does not add to it: 90 + 300 = 390, with nothing
// left pending.
TEST_F(WinTest, WatchingTheVideoOnTheTimesThreeZonePaysThreeHundred) {
  WinLevel(7);
  NeedleOver(1);
  EXPECT_EQ(Win().spin->rewardText->Text(), "CLAIM +300");
  const int builds = gameBuilds;
  Tap(Win().watchGetCoinButton->gameObject());
  // The video answers some frames after the tap, so the balance is read after a short run.
  runner.RunFrames(3);
  EXPECT_EQ(Win().coinSpin, 300);
  EXPECT_EQ(GameData::Of(world).Coin(), 390);
  EXPECT_EQ(GameData::Of(world).TempCoin(), 0);
  auto events = Events();
  // The last two events are compared below, and stepping back from the end needs at least two.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
            (std::vector<std::string>{"VIDEO_REWARD_get_more_reward_win_game", "LEVEL_WIN_PLAY_0007"}));
  ASSERT_TRUE(Reloaded(builds));
}

// A failed video pays nothing and closes nothing: the balance stays 90, the 100 stay pending, and
// both buttons can be used again. The needle stays stopped, so a second try cannot win a different
// prize.
TEST_F(WinTest, AFailedVideoLeavesTheNeedleStoppedAndTheSameRewardOnOffer) {
  WinLevel(7);
  VideosFail();
  Tap(Win().watchGetCoinButton->gameObject());
  const Engine::Vec3 stopped = Win().spin->pointer->transform().localPosition();
  const int reward = Win().coinSpin;
  runner.RunFor(2);
  EXPECT_EQ(Win().spin->pointer->transform().localPosition(), stopped);
  EXPECT_EQ(GameData::Of(world).Coin(), 90);
  EXPECT_EQ(GameData::Of(world).TempCoin(), 100);
  EXPECT_FALSE(Logged("LEVEL_WIN_PLAY_0007"));
  EXPECT_TRUE(Win().watchGetCoinButton->IsInteractable());
  EXPECT_TRUE(Win().noTksButton->IsInteractable());
  const size_t shown = fakes.adMediation->shownPlacements.size();
  Tap(Win().watchGetCoinButton->gameObject());
  EXPECT_EQ(fakes.adMediation->shownPlacements.size(), shown + 1);
  EXPECT_EQ(Win().coinSpin, reward);
}

// The bar as built: five zones 152 apart, centred at -304, -152, 0, 152 and 304 and paying x2,
// x3, x4, x3, x2; the needle sweeps -360 to 360 and back, 720 a second, 12 a frame. A player's
// tap holds the button a few frames, long enough for a moving needle to cross into the next zone.
class WinSpinTest : public WinTest {
 protected:
  Controller::LuckySpinUI& Spin() const { return *Win().spin; }
  Engine::PositionTween& Sweep() const { return *Spin().tween; }
  float NeedleX() const { return Spin().pointer->transform().localPosition().x; }
  std::string Shown() const { return Spin().rewardText->Text(); }

  void CheckLayout() const {
    const float centres[] = {-304, -152, 0, 152, 304};
    // The press cases are worked out from these numbers, so a change to the bar fails here with a
    // clear cause and not as a wrong reward. The zone borders lie halfway between centres, at
    // -228, -76, 76 and 228.
    ASSERT_EQ(Spin().prizePosition.size(), 5u);
    for (int i = 0; i < 5; ++i) ASSERT_FLOAT_EQ(Spin().prizePosition[i]->transform().localPosition().x, centres[i]);
    ASSERT_FLOAT_EQ(Sweep().from.x, -360);
    ASSERT_FLOAT_EQ(Sweep().to.x, 360);
    ASSERT_FLOAT_EQ(Sweep().duration, 1);
  }
  // Leaves the needle drawn at `x` on its way right (or left), still sweeping: it is put one
  // frame short of there and that frame is run, as the player would see it.
  void SweepingAt(float x, bool rightwards) {
    // One frame's share of the sweep. For x = -300 going right the factor is 60 / 720 = 0.0833;
    // one frame of 0.0167 less puts the needle at -312, and the frame run below brings it to -300.
    const float perFrame = 1.0f / 60 / Sweep().duration;
    const float factor = (x - Sweep().from.x) / (Sweep().to.x - Sweep().from.x);
    if (rightwards)
      Sweep().PlayForward();
    else
      Sweep().PlayReverse();
    // The direction is chosen first and the place set after it, so the needle starts from this
    // factor whichever way it goes.
    Sweep().SetTweenFactor(rightwards ? factor - perFrame : factor + perFrame);
    runner.Step();
    ASSERT_NEAR(NeedleX(), x, 0.01f);
    ASSERT_TRUE(Sweep().enabled());
  }
  // A tap on the watch button held for `holdFrames` frames between its press and its release.
  void PressWatch(int holdFrames) {
    Engine::Object& button = Win().watchGetCoinButton->gameObject();
    Engine::Rect r = button.GetComponent<Engine::Widget>()->ScreenRect();
    const Engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    Engine::PressAtScreen(world, at);
    runner.Step();
    // Counting starts at 1 because the frame after the press is already the first one held. The
    // release then gets a frame of its own.
    for (int i = 1; i < holdFrames; ++i) runner.Step();
    Engine::ReleaseAtScreen(world, at);
    runner.Step();
  }
};

struct PressCase {
  float x;          // where the needle is drawn when the button goes down
  bool rightwards;  // its way
  int holdFrames;   // how long the finger stays down
  int paid;         // the zone under the needle then, times 100
};

class WinSpinPressTest : public WinSpinTest, public testing::WithParamInterface<PressCase> {};

// The reward is settled by the press, not the release. From -300 going right, eight held frames
// would carry the needle 96 to -204, past the border at -228 and into x3; the test wants it still
// at -300 and paying 200. From -80 a single frame would reach -68, past the border at -76, so even
// the shortest tap must not slip a frame.
TEST_P(WinSpinPressTest, TheNeedleStopsOnThePressAndTheRewardShownThenIsPaid) {
  const PressCase& c = GetParam();
  WinLevel(7);
  CheckLayout();
  SweepingAt(c.x, c.rightwards);
  const std::string expected = "CLAIM +" + std::to_string(c.paid);
  EXPECT_EQ(Shown(), expected);
  PressWatch(c.holdFrames);
  EXPECT_FLOAT_EQ(NeedleX(), c.x);
  EXPECT_EQ(Shown(), expected);
  EXPECT_EQ(Win().coinSpin, c.paid);
  runner.RunFrames(3);
  // The 90 coins paid when the panel opened are still in the balance, so the zone's reward comes
  // on top of them.
  EXPECT_EQ(GameData::Of(world).Coin(), 90 + c.paid);
  EXPECT_EQ(Shown(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, WinSpinPressTest,
    testing::Values(PressCase{-300, true, 1, 200},     // mid-zone, a one-frame tap
                    PressCase{-300, true, 8, 200},     // held long enough to reach x3
                    PressCase{-170, true, 6, 300},     // into x4 while held
                    PressCase{-80, true, 1, 300},      // 4 short of the x3/x4 edge
                    PressCase{-70, true, 1, 400},      // just crossed it: the label follows the needle drawn
                    PressCase{20, false, 10, 400},     // leftwards, would reach x3
                    PressCase{160, false, 4, 300},     // leftwards, would reach x4
                    PressCase{230, true, 2, 200},      // just crossed into the last zone
                    PressCase{340, false, 10, 200}));  // near the far end, leftwards, would reach x3

// Here the needle is wherever the real sweep has taken it, so no zone is assumed: the caption read
// before the press is compared with the coins paid. Sixteen wins in a row, over four opening times
// and four hold lengths, run through successive levels.
TEST_F(WinSpinTest, TapsAtAnyMomentPayWhatTheButtonShowedAtThePress) {
  StartLevel(7);
  for (int openFor : {5, 17, 31, 44}) {
    for (int holdFrames : {1, 4, 7, 11}) {
      SCOPED_TRACE(testing::Message() << "open " << openFor << " frames, held " << holdFrames);
      // Each round starts from 0 coins, so taking off the 90 for opening the panel leaves exactly
      // what the press paid.
      GameData::Of(world).SetCoin(0);
      OpenPanel();
      runner.RunFrames(openFor);
      const std::string shown = Shown();
      const float x = NeedleX();
      const int builds = gameBuilds;
      PressWatch(holdFrames);
      EXPECT_FLOAT_EQ(NeedleX(), x);
      runner.RunFrames(3);
      EXPECT_EQ("CLAIM +" + std::to_string(GameData::Of(world).Coin() - 90), shown);
      // The next level must be up before the next round wins it.
      ASSERT_TRUE(Reloaded(builds));
    }
  }
}

// Six held frames would carry the needle 72, from -140 to -68 and into x4, so the first press
// already proves the stop. The second press, held longer and with a video that plays, must pay the
// same 300 and leave the needle where it is.
TEST_F(WinSpinTest, AfterAFailedVideoTheNextPressPaysTheZoneTheNeedleStoppedOn) {
  WinLevel(7);
  CheckLayout();
  SweepingAt(-140, true);  // x3, 64 short of x4
  ASSERT_EQ(Shown(), "CLAIM +300");
  VideosFail();
  PressWatch(6);
  EXPECT_EQ(GameData::Of(world).Coin(), 90);
  runner.RunFor(1.5);
  EXPECT_FLOAT_EQ(NeedleX(), -140);
  EXPECT_EQ(Shown(), "CLAIM +300");
  fakes.adMediation->show.Set(Engine::FakeAnswer::Succeed());
  const size_t shownVideos = fakes.adMediation->shownPlacements.size();
  PressWatch(9);
  EXPECT_EQ(fakes.adMediation->shownPlacements.size(), shownVideos + 1);
  runner.RunFrames(3);
  EXPECT_EQ(GameData::Of(world).Coin(), 90 + 300);
  EXPECT_FLOAT_EQ(NeedleX(), -140);
}

// Stopping the needle belongs to the press, asking for the video to a release on the button.
// Sliding off therefore gives a stopped needle, no video and no pay, and the next full press pays
// the zone the needle stopped on.
TEST_F(WinSpinTest, APressThatSlidesOffTheButtonStillStopsTheNeedleAndPaysNothing) {
  WinLevel(7);
  CheckLayout();
  SweepingAt(-300, true);
  Engine::Rect r = Win().watchGetCoinButton->GetComponent<Engine::Widget>()->ScreenRect();
  const Engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  Engine::PressAtScreen(world, at);
  runner.Step();
  // Twice the button's height away from its middle is well outside it.
  Engine::ReleaseAtScreen(world, at + Engine::Vec2{0, r.h * 2});
  runner.Step();
  runner.RunFor(1);
  EXPECT_FLOAT_EQ(NeedleX(), -300);
  EXPECT_EQ(Shown(), "CLAIM +200");
  EXPECT_EQ(GameData::Of(world).Coin(), 90);
  EXPECT_TRUE(fakes.adMediation->shownPlacements.empty());
  PressWatch(3);
  runner.RunFrames(3);
  EXPECT_EQ(GameData::Of(world).Coin(), 90 + 200);
}

// A tutorial value of 1 means begun but not done, and it still sends the player to the mine.
TEST_F(WinTest, ANewWorkerWhoseTutorialIsUnfinishedSendsTheNextHomeVisitToTheMine) {
  StartLevel(7);
  ui->levelWorker = true;
  GameData::Of(world).SetWorkerTutDone(1);
  OpenPanel();
  const int builds = gameBuilds;
  Tap(Win().noTksButton->gameObject());
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_TRUE(Controller::Loading::In(world)->activeMine);
}

// The tutorial fields hold the saved progress: in the cases below 2 counts as done, 0 and 1 as not
// done.
struct RouteCase {
  bool worker;
  int workerTut;
  bool princess;
  int princessTut;
  bool toMine;
};

class WinRouteTest : public WinTest, public testing::WithParamInterface<RouteCase> {};

// The mine opens next when the level held a worker or a princess and that one's own tutorial is
// below 2. A level without a rescue leaves activeMine off even with both tutorials at 0.
TEST_P(WinRouteTest, TheMineIsOpenedNextOnlyForARescueWhoseTutorialIsNotDone) {
  const RouteCase& c = GetParam();
  StartLevel(7);
  ui->levelWorker = c.worker;
  ui->levelPrincess = c.princess;
  GameData::Of(world).SetWorkerTutDone(c.workerTut);
  GameData::Of(world).SetPrincessTutDone(c.princessTut);
  OpenPanel();
  const int builds = gameBuilds;
  Tap(Win().noTksButton->gameObject());
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_EQ(Controller::Loading::In(world)->activeMine, c.toMine);
}

INSTANTIATE_TEST_SUITE_P(Routes, WinRouteTest,
                         testing::Values(RouteCase{false, 0, false, 0, false}, RouteCase{true, 0, false, 0, true},
                                         RouteCase{true, 2, false, 0, false}, RouteCase{false, 0, true, 1, true},
                                         RouteCase{true, 2, true, 2, false}, RouteCase{false, 0, false, 2, false}));

// With a boss ahead the panel comes later than the usual second, as the hero first goes 5 to the
// right. At 1.5 s it must still be closed.
TEST_F(WinTest, WithABossNextTheHeroLeavesThroughTheTeleportFirst) {
  bossNextLevel = true;
  StartLevel(7);
  const Engine::Vec3 before = hero->transform().localPosition();
  manager->WinGame();
  runner.RunFor(1.5);
  EXPECT_FALSE(WinShown());
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 3));
  EXPECT_NEAR(hero->transform().localPosition().x, before.x + 5, 1e-4);
}

// The remote value lists the levels that ask for a review, here 4 and 10. It is set before the
// level starts, and level 4 is on the list.
TEST_F(WinTest, OnARatingLevelWithoutTheConsentFormTheReviewIsRequested) {
  fakes.remoteConfig->remoteValues = {{Services::AdsManager::KEY_Level_Show_Rate, std::string("4,10")}};
  StartLevel(4);
  // Consent is read from the plain store on this platform and none was stored.
  world.app().platform = "iOS";
  manager->WinGame();
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
  runner.RunFrames(3);
  EXPECT_EQ(fakes.storeReview->requests, 1);
  // The consent check answered at once and showed the panel; it is shown once all the same.
  for (auto& fx : ui->winFx) EXPECT_EQ(fx->playCount(), 1);
}

// The same setup as the test above except for the level: 7 is not on the list, so the level alone
// makes the difference.
TEST_F(WinTest, OffARatingLevelNoReviewIsRequested) {
  fakes.remoteConfig->remoteValues = {{Services::AdsManager::KEY_Level_Show_Rate, std::string("4,10")}};
  StartLevel(7);
  world.app().platform = "iOS";
  manager->WinGame();
  ASSERT_TRUE(runner.RunUntil([this] { return WinShown(); }, 5));
  runner.RunFrames(3);
  EXPECT_EQ(fakes.storeReview->requests, 0);
}

// WinLevel is not used here because its extra half second would run past the start of the pop,
// which has to be seen unfinished. A second later both tweens are at their end and the card is at
// full size.
TEST_F(WinTest, ThePanelPopsInAndItsRibbonWipesIn) {
  StartLevel(7);
  manager->WinGame();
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
  // Music is switched off before the panel opens, since opening it is what would start the jingle.
  GameData::Of(world).SetMusic(false);
  WinLevel(7);
  EXPECT_FALSE(Win().audio->isPlaying());
}

}  // namespace
