#include "screens/home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boot_fixture.h"
#include "core/game_data.h"
#include "core/root_manager.h"
#include "platform/engine/input.h"
#include "screens/panel_setting.h"

namespace {

using Data::GameData;

class HomeTest : public BootFixture {
 protected:
  void SetUp() override {
    world.app().reachability = Engine::Reachability::NotReachable;
    fakes.remoteConfig->fetch.Set(Engine::FakeAnswer::Silent());
    // Not a fresh install, so event names carry no version.
    GameData::Of(world).SetVersion(InitPlugin::VersionWithoutDots(world.app().version));
    world.scenes().Register("Game", [this](Engine::Scene&) { world.CreateObject("GameMarker"); });
  }
  void Start() {
    BootAndFinish({AdsPart(), AnalyticsPart()});
    home = Controller::Home::In(world);
    ASSERT_NE(home, nullptr);
  }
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
  world.scenes().LoadScene("UI");
  runner.Step();
  EXPECT_FALSE(Controller::Home::In(world)->panelMine->activeSelf());
}

TEST_F(HomeTest, PlayLoadsTheGameBehindTheLoadingBar) {
  Start();
  Tap(home->playButton->gameObject());
  EXPECT_TRUE(LoadingShown());
  ASSERT_TRUE(runner.RunUntil([this] { return ActiveScene() == "Game"; }, 5));
}

// The scales PLAY's pulse shows over `seconds` of frames.
std::pair<float, float> ScaleRange(Engine::HeadlessRunner& runner, const Engine::Object& pulse, float seconds) {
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
  Engine::Object& pulse = *home->playButton->gameObject().parent();
  auto beating = ScaleRange(runner, pulse, 2);
  EXPECT_GT(beating.second - beating.first, 0.04f);
  ScaleRange(runner, pulse, 6);  // untouched past the beating time: it settles
  auto resting = ScaleRange(runner, pulse, 3);
  EXPECT_EQ(resting.first, 1.0f);
  EXPECT_EQ(resting.second, 1.0f);
  // A finger on the sky, away from every button.
  auto& input = world.GetSystem<Engine::InputSystem>();
  input.Push({Engine::PointerAction::Press, {20, world.screenHeight() * 0.6f}, Engine::PointerSource::Finger(1)});
  runner.Step();
  input.Push({Engine::PointerAction::Release, {20, world.screenHeight() * 0.6f}, Engine::PointerSource::Finger(1)});
  auto again = ScaleRange(runner, pulse, 2);
  EXPECT_GT(again.second - again.first, 0.04f);
}

TEST_F(HomeTest, MineOpensTheMinePanelAndHidesTheHomePanel) {
  Start();
  Tap(home->mineButton->gameObject());
  EXPECT_TRUE(home->panelMine->activeSelf());
  EXPECT_FALSE(home->homePanel->gameObject().activeSelf());
}

TEST_F(HomeTest, SettingsShowTheSavedValuesAndWriteEachSwitch) {
  GameData::Of(world).SetMusic(true);
  GameData::Of(world).SetSound(false);
  GameData::Of(world).SetVibration(true);
  Start();
  Tap(home->settingButton->gameObject());
  ASSERT_TRUE(PanelSettingObject().activeSelf());
  Panel::PanelSetting& panel = *home->panelSetting;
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
  GameData::Of(world).SetVibration(false);
  Tap(home->settingButton->gameObject());
  EXPECT_FALSE(panel.musicToggle->isOn());
  EXPECT_TRUE(panel.soundToggle->isOn());
  EXPECT_FALSE(panel.vibrationToggle->isOn());
}

TEST_F(HomeTest, OpeningSettingsWritesNothing) {
  GameData::Of(world).SetMusic(false);
  Start();
  int musicChanges = 0;
  auto id = GameData::Of(world).OnMusicChanged.Add([&] { ++musicChanges; });
  Tap(home->settingButton->gameObject());
  GameData::Of(world).OnMusicChanged.Remove(id);
  EXPECT_EQ(musicChanges, 0);
  EXPECT_FALSE(GameData::Of(world).Music());
}

}  // namespace
