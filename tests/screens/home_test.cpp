/*
 * Boots the app from its loading scene into home, with fakes standing for ads, analytics and
 * remote config, then taps the real buttons and reads back panels, saved values and logged events.
 * Saved values and fake answers are set before the boot, because the loader and the home screen
 * act on them while starting. The home scene is found again after the boot, and the tests work on
 * that object. One suite steps the boot frame by frame to time the coin notice, and another lays
 * the same screen out at several window shapes and compares button positions.
 */
#include "screens/home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "boot_fixture.h"
#include "core/game_data.h"
#include "core/root_manager.h"
#include "platform/engine/input.h"
#include "platform/engine/letterbox.h"
#include "platform/outside/fakes/fake_answer.h"
#include "screens/panel_setting.h"

namespace {

using Data::GameData;

// Home on an offline device. SetUp only prepares the world, so a test can still change saved
// values before it calls Start().
class HomeTest : public BootFixture {
 protected:
  void SetUp() override {
    world.app().reachability = Engine::Reachability::NotReachable;
    // The fetch gets no answer, so the boot has to finish without one.
    fakes.remoteConfig->fetch.Set(Engine::FakeAnswer::Silent());
    // Not a fresh install, so event names carry no version.
    GameData::Of(world).SetVersion(Core::VersionWithoutDots(world.app().version));
    // PLAY needs a scene named Game to load; a single marker object stands in for it, so no board
    // is built.
    world.scenes().Register("Game", [this](Engine::Scene&) { world.CreateObject("GameMarker"); });
  }
  // Runs the whole boot and keeps the Home it ends on. `home` is null until then, so every test
  // that uses the member calls this or looks Home up itself.
  void Start() {
    BootAndFinish({AdsPart(), AnalyticsPart()});
    home = Controller::Home::In(world);
    ASSERT_NE(home, nullptr);
  }
  // Looks for an exact name anywhere in the log, without regard to order or to how often it was
  // logged.
  bool Logged(const std::string& name) const {
    auto names = Events();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  Engine::Object& PanelSettingObject() const { return home->panelSetting->gameObject(); }

  Controller::Home* home = nullptr;
};

TEST_F(HomeTest, HomeShowsTheBackgroundAndLogsItsOpening) {
  Start();
  EXPECT_TRUE(boot.theme->bg->activeSelf());
  EXPECT_TRUE(Logged("OPEN_HOME"));
  EXPECT_FALSE(home->panelMine->activeSelf());
  EXPECT_TRUE(home->homePanel->gameObject().activeSelf());
}

// The boot scene is built by hand here instead of through Start(), because the flag has to be on
// the loader before the first frame runs.
TEST_F(HomeTest, TheLoadersMineFlagOpensTheMineOnceAndIsCleared) {
  Content::RegisterHomeScene(world);
  boot = Content::BuildBootScene(world, {}, {});
  boot.loading->activeMine = true;
  runner.RunFor(6);
  home = Controller::Home::In(world);
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->panelMine->activeSelf());
  EXPECT_TRUE(home->homePanel->gameObject().activeSelf());
  EXPECT_FALSE(boot.loading->activeMine);
  // A second visit to home shows that the flag was used up. Home is looked up again because `home`
  // was found before this load.
  world.scenes().LoadScene("UI");
  runner.Step();
  EXPECT_FALSE(Controller::Home::In(world)->panelMine->activeSelf());
}

// The bar has to be up right after the tap, while the scene itself may take up to five seconds.
TEST_F(HomeTest, PlayLoadsTheGameBehindTheLoadingBar) {
  Start();
  Tap(home->playButton->gameObject());
  EXPECT_TRUE(LoadingShown());
  ASSERT_TRUE(runner.RunUntil([this] { return ActiveScene() == "Game"; }, 5));
}

// The scales PLAY's pulse shows over `seconds` of frames.
std::pair<float, float> ScaleRange(Engine::HeadlessRunner& runner, const Engine::Object& pulse, float seconds) {
  // The current scale is the first sample, so a pulse that stands still at 1 gives {1, 1} and a
  // spread of exactly 0. The end is counted in world time, which the steps move forward, not in
  // real time.
  float low = pulse.transform().localScale().x, high = low;
  const double end = runner.world().time().time + seconds;
  while (runner.world().time().time < end) {
    runner.Step();
    low = std::min(low, pulse.transform().localScale().x);
    high = std::max(high, pulse.transform().localScale().x);
  }
  return {low, high};
}

TEST_F(HomeTest, PlaysPulseComesToRestOnAnUntouchedScreenAndBeatsAgainAtATouch) {
  Start();
  // The beat is a scale on the button's parent object, so the button's own scale would not show
  // it.
  Engine::Object& pulse = *home->playButton->gameObject().parent();
  auto beating = ScaleRange(runner, pulse, 2);
  // The scale must swing by more than 0.04 within two seconds, which tells a real beat from
  // rounding.
  EXPECT_GT(beating.second - beating.first, 0.04f);
  ScaleRange(runner, pulse, 6);  // untouched past the beating time: it settles
  auto resting = ScaleRange(runner, pulse, 3);
  // Rest means exactly 1 in every sampled frame. Low and high are both checked, since a very faint
  // beat would still move one of them.
  EXPECT_EQ(resting.first, 1.0f);
  EXPECT_EQ(resting.second, 1.0f);
  // A finger on the sky, away from every button.
  auto& input = world.Context<Engine::InputSystem>();
  // Press and release are pushed with a frame between them, so the input system sees a finger go
  // down and then come up, as in a real touch.
  input.Push({Engine::PointerAction::Press, {20, world.screenHeight() * 0.6f}, Engine::PointerSource::Finger(1)});
  runner.Step();
  input.Push({Engine::PointerAction::Release, {20, world.screenHeight() * 0.6f}, Engine::PointerSource::Finger(1)});
  auto again = ScaleRange(runner, pulse, 2);
  EXPECT_GT(again.second - again.first, 0.04f);
}

// Opened by its button, the mine replaces the home panel; opened by the loader's flag, it leaves
// the home panel active.
TEST_F(HomeTest, MineOpensTheMinePanelAndHidesTheHomePanel) {
  Start();
  Tap(home->mineButton->gameObject());
  EXPECT_TRUE(home->panelMine->activeSelf());
  EXPECT_FALSE(home->homePanel->gameObject().activeSelf());
}

// The values are mixed so that crossed wiring shows. Music and vibration start alike, but tapping
// only music and sound leaves off, on, on, so a music switch that wrote vibration would be caught.
TEST_F(HomeTest, SettingsShowTheSavedValuesAndWriteEachSwitch) {
  GameData::Of(world).SetMusic(true);
  GameData::Of(world).SetSound(false);
  GameData::Of(world).SetVibration(true);
  Start();
  Tap(home->settingButton->gameObject());
  ASSERT_TRUE(PanelSettingObject().activeSelf());
  Controller::PanelSetting& panel = *home->panelSetting;
  EXPECT_TRUE(panel.musicToggle->isOn());
  EXPECT_FALSE(panel.soundToggle->isOn());
  EXPECT_TRUE(panel.vibrationToggle->isOn());

  Tap(panel.musicToggle->gameObject());
  Tap(panel.soundToggle->gameObject());
  EXPECT_FALSE(GameData::Of(world).Music());
  EXPECT_TRUE(GameData::Of(world).Sound());
  EXPECT_TRUE(GameData::Of(world).Vibration());

  Tap(*PanelSettingObject().Find("Close"));
  EXPECT_FALSE(PanelSettingObject().activeSelf());
  // Changed while the panel is closed: on reopening, the switches must be read from the save
  // again, not kept from the last visit.
  GameData::Of(world).SetVibration(false);
  Tap(home->settingButton->gameObject());
  EXPECT_FALSE(panel.musicToggle->isOn());
  EXPECT_TRUE(panel.soundToggle->isOn());
  EXPECT_FALSE(panel.vibrationToggle->isOn());
}

// Filling the switches from the save must not count as the player flipping them. The value alone
// could not show this, since writing back the same one leaves it unchanged, so change events are
// counted too.
TEST_F(HomeTest, OpeningSettingsWritesNothing) {
  GameData::Of(world).SetMusic(false);
  Start();
  int musicChanges = 0;
  auto id = GameData::Of(world).OnMusicChanged.Add([&] { ++musicChanges; });
  Tap(home->settingButton->gameObject());
  // The handler holds a reference to a local counter, so it is taken off before that counter goes
  // out of scope.
  GameData::Of(world).OnMusicChanged.Remove(id);
  EXPECT_EQ(musicChanges, 0);
  EXPECT_FALSE(GameData::Of(world).Music());
}

// A win reward credited at start is said on the home screen where the player can read it:
// not under the loader's screen nor under the app-open ad that may follow, and then for its
// while.
struct CoverCase {
  const char* name;
  bool appOpenAd;  // else offline: only the loader's screen covers home
};
// GoogleTest finds this by its name and prints the case by it, instead of dumping the struct's
// bytes.
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

// Built on BootFixture and not on HomeTest, whose SetUp always goes offline; here each case picks
// its own connection.
class CreditNoticeTest : public BootFixture, public testing::WithParamInterface<CoverCase> {
 protected:
  // Answers false while there is no home scene yet, so it can be asked on every frame of the boot.
  // Being active in the hierarchy also needs each parent to be active.
  bool NoticeShown() const {
    const Controller::Home* home = Controller::Home::In(world);
    return home && home->creditNotice && home->creditNotice->gameObject().activeInHierarchy();
  }
};

TEST_P(CreditNoticeTest, WaitsUntilNeitherTheLoaderNorAnAppOpenAdCoversHome) {
  const CoverCase& c = GetParam();
  GameData::Of(world).SetVersion(Core::VersionWithoutDots(world.app().version));
  GameData::Of(world).SetCoin(5);
  GameData::Of(world).SetTempCoin(100);  // the app closed on the win panel
  if (c.appOpenAd) {
    world.app().platform = "iOS";
    world.plainPrefs().SetString(Services::AdsManager::kAddtlConsentKey, "1~2878.3");
    // The queued answer serves the first load and later loads stay silent, so ads[0] is the one ad
    // this boot can show.
    fakes.appOpenAds->load.Queue(Engine::FakeAnswer::Succeed());
    fakes.appOpenAds->load.always = Engine::FakeAnswer::Silent();
  } else {
    world.app().reachability = Engine::Reachability::NotReachable;
    fakes.remoteConfig->fetch.Set(Engine::FakeAnswer::Silent());
  }
  Boot({AdsPart(), AnalyticsPart()});
  // The pending 100 is added to the saved 5 by the time Boot returns, long before the notice may
  // speak of it.
  EXPECT_EQ(GameData::Of(world).Coin(), 105);
  if (c.appOpenAd) {
    // The ad object exists only after its load, and its answer to being shown must be set before
    // the boot shows it, so the test stops in between.
    ASSERT_TRUE(runner.RunUntil([this] { return !fakes.appOpenAds->ads.empty(); }, 5));
    fakes.appOpenAds->ads[0]->show.Set(Engine::FakeAnswer::Empty());  // open until it is closed
  }
  // Home comes up under the loader's screen: nothing is said there.
  while (boot.loading->BootBarRunning()) {
    // Without this limit a boot that never ends would keep the loop running forever; at 30 seconds
    // of world time it fails instead.
    ASSERT_LT(world.time().time, 30) << "the boot never finished";
    EXPECT_FALSE(NoticeShown()) << "at " << world.time().time << " s, under the loader's screen";
    runner.Step();
  }
  ASSERT_NE(Controller::Home::In(world), nullptr);
  if (c.appOpenAd) {
    ASSERT_EQ(fakes.appOpenAds->ads[0]->showCount, 1);
    // Waits two seconds longer than the notice lasts. If its time ran while the ad was open, it
    // would be used up by now and the check after closing would fail.
    runner.RunFor(Controller::Home::kCreditNoticeSeconds + 2);
    EXPECT_FALSE(NoticeShown()) << "under the app-open ad";
    fakes.appOpenAds->ads[0]->RaiseClosed();
  }
  runner.RunFrames(2);
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(Controller::Home::In(world)->creditNotice->Text(), "+100 coins from your last win");
  // The two checks fall half a second before and half a second after the notice's end, which pins
  // its length without depending on one exact frame.
  runner.RunFor(Controller::Home::kCreditNoticeSeconds - 0.5);
  EXPECT_TRUE(NoticeShown());
  runner.RunFor(1);
  EXPECT_FALSE(NoticeShown());
}

INSTANTIATE_TEST_SUITE_P(Covers, CreditNoticeTest,
                         testing::Values(CoverCase{"offline", false}, CoverCase{"app_open_ad", true}));

// Home's settings and mine buttons keep to the screen's bottom corners inside its safe area, on
// every upright shape, as far from them as on a 9:16 screen in the screen's own scale; the
// how-to-play button keeps to the bottom edge between them; each takes taps over at least
// 44 CSS pixels.
struct CornerCase {
  const char* name;
  int width, height;  // the window in CSS pixels; the game gets its letterboxed area
  Engine::World::Insets insets;
};
void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

// Takes the offline boot and Start() from HomeTest and adds the window shape as a parameter.
class HomeCornersTest : public HomeTest, public testing::WithParamInterface<CornerCase> {
 protected:
  // Each button's distance to the left, right and bottom edges of the safe area, in screen pixels.
  struct Gaps {
    float left, right, bottom;
  };
  // Rects start at their lower left corner with y going up. For example, on a 1080 wide screen
  // without insets, a button at x 40 and 160 wide has 40 on its left and 1080 - 200 = 880 on its
  // right.
  Gaps GapsOf(const Engine::Button& b, float width, const Engine::World::Insets& in) const {
    const Engine::Rect r = b.GetComponent<Engine::Widget>()->ScreenRect();
    return {r.x - in.left, width - in.right - (r.x + r.w), r.y - in.bottom};
  }
};

TEST_P(HomeCornersTest, SettingsAndMineSitInTheSafeCorners) {
  const CornerCase& c = GetParam();
  Start();
  const Engine::Button* settings = home->settingButton.get();
  const Engine::Button* mine = home->mineButton.get();
  const Engine::Button* howTo = home->howToButton.get();
  ASSERT_TRUE(settings && mine && howTo);
  // The 9:16 layout the corners keep to, at one screen pixel per reference pixel.
  world.setScreenSize(1080, 1920);
  // The expected gaps are measured from the live layout, not written down as numbers, so moving a
  // button in the design does not break the test. The step lets the layout follow the new size
  // before it is read.
  world.setSafeInsets({});
  runner.Step();
  const Gaps settings916 = GapsOf(*settings, 1080, {}), mine916 = GapsOf(*mine, 1080, {});

  const Engine::Letterbox box = Engine::Letterbox::Fit(c.width, c.height);
  world.setScreenSize(box.width, box.height);
  world.setSafeInsets(c.insets);
  runner.Step();
  // The tighter side sets the scale. An area of 390 by 844 gives min(0.361, 0.440) = 0.361, so the
  // width decides; 768 by 1024 gives min(0.711, 0.533) = 0.533, so the height does.
  const float scale = std::min(box.width / 1080.0f, box.height / 1920.0f);
  const Gaps s = GapsOf(*settings, box.width, c.insets), m = GapsOf(*mine, box.width, c.insets);
  // Each button is held only to its own corner; the distance to the far side changes with the
  // screen's shape and is not compared.
  EXPECT_NEAR(s.left, settings916.left * scale, 0.5f) << "settings from the left edge";
  EXPECT_NEAR(s.bottom, settings916.bottom * scale, 0.5f) << "settings from the bottom edge";
  EXPECT_NEAR(m.right, mine916.right * scale, 0.5f) << "the mine from the right edge";
  EXPECT_NEAR(m.bottom, mine916.bottom * scale, 0.5f) << "the mine from the bottom edge";
  const Engine::Rect h = howTo->GetComponent<Engine::Widget>()->ScreenRect();
  EXPECT_NEAR(h.x + h.w / 2, box.width / 2.0f, 0.5f) << "how-to-play stays centred";
  EXPECT_NEAR(h.y - c.insets.bottom, s.bottom, 0.5f) << "how-to-play on the corners' row";
  for (const Engine::Button* b : {settings, howTo, mine}) {
    const std::string name = b->gameObject().name();
    // The button and its caption inside the safe area.
    for (const Engine::Widget* w : {b->GetComponent<Engine::Widget>(),
                                    b->gameObject().Find("Caption")->GetComponent<Engine::Widget>()}) {
      const Engine::Rect r = w->ScreenRect();
      EXPECT_GE(r.x, c.insets.left - 0.5f) << name;
      EXPECT_LE(r.x + r.w, box.width - c.insets.right + 0.5f) << name;
      EXPECT_GE(r.y, c.insets.bottom - 0.5f) << name;
      EXPECT_LE(r.y + r.h, box.height - c.insets.top + 0.5f) << name;
    }
    // The tap area is measured apart from the drawn rect. The screen was set to the letterboxed
    // size of a window in CSS pixels, so 44 here is 44 CSS pixels, and the smaller side has to
    // reach it.
    const Engine::Rect t = b->GetComponent<Engine::Widget>()->TouchRect();
    EXPECT_GE(std::min(t.w, t.h), 44.0f - 0.01f) << name << "'s tap area";
  }
  // The three never reach into each other's tap areas.
  const Engine::Rect ts = settings->GetComponent<Engine::Widget>()->TouchRect();
  const Engine::Rect th = howTo->GetComponent<Engine::Widget>()->TouchRect();
  const Engine::Rect tm = mine->GetComponent<Engine::Widget>()->TouchRect();
  // This also fixes the order from left to right: settings, how-to-play, mine.
  EXPECT_LE(ts.x + ts.w, th.x + 0.5f);
  EXPECT_LE(th.x + th.w, tm.x + 0.5f);
}

// The windows lie on both sides of 9:16 (0.5625): 400 by 1000 is narrower at 0.4 and 768 by 1024
// wider at 0.75, while 360 by 640 and 540 by 960 match it at two scales.
INSTANTIATE_TEST_SUITE_P(
    Screens, HomeCornersTest,
    testing::Values(CornerCase{"phone_390x844_notch", 390, 844, {47, 34, 0, 0}},
                    CornerCase{"phone_360x640", 360, 640, {}},
                    CornerCase{"tablet_768x1024_home_bar", 768, 1024, {24, 20, 0, 0}},
                    CornerCase{"window_400x1000", 400, 1000, {}},
                    CornerCase{"window_540x960", 540, 960, {}}));

}  // namespace
