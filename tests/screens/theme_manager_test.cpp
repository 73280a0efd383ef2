/*
 * Boots the game offline and checks what the theme manager's header shows: level caption, five
 * progress steps, win condition, coins and the button that hides the UI. The fixture boots from
 * its settings and keeps the theme manager that boot produces. Tests then change GameData, call
 * the manager or tap its button, and read the widgets back. Tables of cases drive the level and
 * condition tests, while a derived fixture boots with the marketing switch on.
 */
#include "screens/theme_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_fixture.h"
#include "core/game_data.h"
#include "platform/outside/fakes/fake_answer.h"
#include "screens/home.h"

namespace {

using Data::GameData;

class ThemeTest : public BootFixture {
 protected:
  void SetUp() override {
    // Set before boot, so the whole start-up already runs without a network.
    world.app().reachability = Engine::Reachability::NotReachable;
    BootAndFinish({}, settings);
    theme = boot.theme;
  }
  // A step counts as lit only when its toggle is on and its graphic is active too, so a toggle
  // whose picture stayed hidden reads as dark.
  std::vector<bool> Lit() const {
    std::vector<bool> lit;
    for (auto& step : theme->levelProgress) lit.push_back(step->isOn() && step->graphic()->activeSelf());
    return lit;
  }

  Content::BootSettings settings;
  Controller::ThemeManager* theme = nullptr;
};

// `check` is the expected groupStep, counted from 1; `lit` is how many steps from the left are on,
// with the rest of the five required to be dark.
struct LevelCase {
  int level;
  int check;
  int lit;
};

class ThemeLevelTest : public ThemeTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(ThemeLevelTest, TheCaptionShowsTheLevelAndTheProgressLightsItsPlaceInItsGroupOfFive) {
  const LevelCase& c = GetParam();
  GameData::Of(world).SetLevel(c.level);
  theme->UpdateLevel();
  EXPECT_EQ(theme->level, c.level);
  EXPECT_EQ(theme->groupStep, c.check);
  EXPECT_EQ(*theme->levelText->parameterValue("LEVEL_INDEX"), std::to_string(c.level));
  EXPECT_EQ(theme->levelText->Text(), "LEVEL " + std::to_string(c.level));
  std::vector<bool> expected(5, false);
  for (int i = 0; i < c.lit; ++i) expected[i] = true;
  EXPECT_EQ(Lit(), expected);
}

// The expected place is (level - 1) % 5 + 1: level 5 gives 4 % 5 + 1 = 5, level 6 wraps to 5 % 5 +
// 1 = 1, and 12346 gives 12345 % 5 + 1 = 1.
INSTANTIATE_TEST_SUITE_P(Levels, ThemeLevelTest,
                         testing::Values(LevelCase{1, 1, 1}, LevelCase{2, 2, 2}, LevelCase{5, 5, 5}, LevelCase{6, 1, 1},
                                         LevelCase{7, 2, 2}, LevelCase{10, 5, 5}, LevelCase{11, 1, 1},
                                         LevelCase{200, 5, 5}, LevelCase{12346, 1, 1}));

// The map's keys run from 0 to 4, whereas groupStep runs from 1 to 5.
TEST_F(ThemeTest, TheProgressMapGoesFromStepIndexToItsToggle) {
  ASSERT_EQ(theme->progressDic.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(theme->progressDic[i], theme->levelProgress[i]);
}

TEST_F(ThemeTest, TheHeaderShowsTheSavedLevelFromTheStart) {
  EXPECT_EQ(theme->levelText->Text(), "LEVEL 1");
  EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false, false}));
}

struct ConditionCase {
  std::vector<int> calls;  // in the order level set-up makes them
  std::string shown;
};

class ThemeConditionTest : public ThemeTest, public testing::WithParamInterface<ConditionCase> {};

TEST_P(ThemeConditionTest, TheLastConditionSetIsShown) {
  for (int i : GetParam().calls) theme->SetCondition(i);
  EXPECT_EQ(theme->condition->text, GetParam().shown);
}

// Each call replaces the text before it, -1 empties it, and an index without a text, such as 7,
// leaves the earlier text standing.
INSTANTIATE_TEST_SUITE_P(Conditions, ThemeConditionTest,
                         testing::Values(ConditionCase{{0}, "Defeat every tower"},
                                         ConditionCase{{0, 1}, "Beat the boss"},
                                         ConditionCase{{0, 1, 2}, "Rescue the worker"},  // boss and worker
                                         ConditionCase{{0, 3}, "Free the princess"},
                                         ConditionCase{{0, 2, 4}, "Open the treasure"},  // worker and chest
                                         ConditionCase{{0, 1, -1}, ""},                  // back home
                                         ConditionCase{{0, 7}, "Defeat every tower"}));  // no such text

// Nothing but SetCoin is called here, so the label must refresh from the data change itself.
TEST_F(ThemeTest, CoinsShowInPlainDecimalAndFollowEveryChange) {
  GameData::Of(world).SetCoin(1234567);
  EXPECT_EQ(theme->coinText->text, "1234567");
  GameData::Of(world).SetCoin(0);
  EXPECT_EQ(theme->coinText->text, "0");
}

TEST_F(ThemeTest, WithoutTheMarketingSwitchTheHideButtonIgnoresClicks) {
  EXPECT_FALSE(theme->hideUiButton->enabled());
  EXPECT_FALSE(theme->hideUiButton->gameObject().activeSelf());
  // Activated by hand so that the tap meets a visible object, leaving the disabled button as the
  // reason nothing happens.
  theme->hideUiButton->gameObject().SetActive(true);
  Tap(theme->hideUiButton->gameObject());
  EXPECT_FALSE(GameData::Of(world).HideUI());
}

class MarketingThemeTest : public ThemeTest {
 protected:
  // GoogleTest constructs the fixture before calling SetUp, so the switch is already in the
  // settings that boot receives.
  MarketingThemeTest() { settings.marketing = true; }
  float HomeAlpha() const { return Controller::Home::In(world)->homePanel->alpha; }
};

TEST_F(MarketingThemeTest, TheHideButtonFlipsTheSwitchAndThePanelsFollowAtOnce) {
  ASSERT_EQ(ActiveScene(), "UI");
  ASSERT_TRUE(theme->hideUiButton->enabled());
  Tap(theme->hideUiButton->gameObject());
  EXPECT_TRUE(GameData::Of(world).HideUI());
  EXPECT_FLOAT_EQ(theme->uiPanel->alpha, 0.005f);
  EXPECT_FLOAT_EQ(HomeAlpha(), 0.005f);
  // All but invisible, the button still takes the pointer, so the switch comes back.
  Tap(theme->hideUiButton->gameObject());
  EXPECT_FALSE(GameData::Of(world).HideUI());
  EXPECT_FLOAT_EQ(theme->uiPanel->alpha, 1.0f);
  EXPECT_FLOAT_EQ(HomeAlpha(), 1.0f);
}

TEST_F(MarketingThemeTest, AHomeScreenThatStartsWhileHiddenStartsHidden) {
  GameData::Of(world).SetHideUI(true);
  world.scenes().LoadScene("UI");
  // One frame runs after the load, and SetHideUI is not called again, so the new home screen must
  // pick up the stored switch by itself.
  runner.Step();
  EXPECT_FLOAT_EQ(HomeAlpha(), 0.005f);
}

}  // namespace
