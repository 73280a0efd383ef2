#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "hud_fixture.h"
#include "core/game_events.h"
#include "platform/engine/store.h"
#include "platform/engine/ui/button.h"
#include "screens/theme_manager.h"
#include "screens/ui.h"

namespace {

class HudTest : public HudFixture {
 protected:
  // Read from `ui` on each call, because every build of the game scene makes a new HUD and older
  // button pointers belong to the previous one.
  std::vector<Engine::Button*> Buttons() const {
    return {ui->homeButton.get(), ui->replayButton.get(), ui->skipButton.get(), ui->powerButton.get()};
  }
};

struct ButtonsCase {
  int level;
  bool shown;
};

class HudButtonsTest : public HudTest, public testing::WithParamInterface<ButtonsCase> {};

// Levels 2 and 3 are the two sides of the limit; 50 shows that the buttons stay on later.
TEST_P(HudButtonsTest, TheFourButtonsShowFromLevelThree) {
  StartLevel(GetParam().level);
  for (Engine::Button* b : Buttons())
    EXPECT_EQ(b->gameObject().activeSelf(), GetParam().shown) << b->gameObject().name();
}

INSTANTIATE_TEST_SUITE_P(Levels, HudButtonsTest,
                         testing::Values(ButtonsCase{1, false}, ButtonsCase{2, false}, ButtonsCase{3, true},
                                         ButtonsCase{50, true}));

// The background and the level text belong to the boot scene's theme, so the game scene has to
// reach across to change them.
TEST_F(HudTest, TheGameSceneHidesTheHomeBackgroundAndShowsItsLevel) {
  StartLevel(7);
  EXPECT_FALSE(boot.theme->bg->activeSelf());
  EXPECT_EQ(boot.theme->levelText->Text(), "LEVEL 7");
}

TEST_F(HudTest, SkipOnLevelNineLogsTheSkipThenMovesOnWithOneHundredCoins) {
  StartLevel(9);
  GameData::Of(world).SetCoin(40);
  // Noted before the tap, since the reload raises the count; reading it later could miss the build
  // being waited for.
  const int builds = gameBuilds;
  Tap(ui->skipButton->gameObject());
  runner.RunFrames(3);
  // The whole list is compared, so the order counts too: the video's reward is logged before the
  // skip it pays for.
  EXPECT_EQ(Events(), (std::vector<std::string>{"VIDEO_REWARD_skip_level_in_game", "LEVEL_SKIP_IN_GAME_0009"}));
  EXPECT_EQ(GameData::Of(world).Level(), 10);
  EXPECT_EQ(GameData::Of(world).Coin(), 140);
  ASSERT_TRUE(Reloaded(builds));
}

TEST_F(HudTest, AFailedVideoChangesNothing) {
  StartLevel(9);
  VideosFail();
  GameData::Of(world).SetCoin(40);
  const int builds = gameBuilds;
  Tap(ui->skipButton->gameObject());
  Tap(ui->powerButton->gameObject());
  // Three seconds leave room for a late reward or reload to show itself.
  runner.RunFor(3);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(GameData::Of(world).Level(), 9);
  EXPECT_EQ(GameData::Of(world).Coin(), 40);
  EXPECT_EQ(hero->stat, 5);
  EXPECT_EQ(gameBuilds, builds);
}

// The doubling works on the current power: 5 becomes 10 and then 20. The stat changes within a few
// frames, while the label counts up to it, hence the longer second wait.
TEST_F(HudTest, PowerDoublesTheHeroAndCanBeUsedAgain) {
  StartLevel(3);
  Tap(ui->powerButton->gameObject());
  runner.RunFrames(3);
  EXPECT_EQ(hero->stat, 10);
  Tap(ui->powerButton->gameObject());
  runner.RunFor(1.5);
  EXPECT_EQ(hero->stat, 20);
  EXPECT_EQ(hero->statText->text, "20");  // counted up through the shared counter
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"VIDEO_REWARD_power_x2_LEVEL_0003", "VIDEO_REWARD_power_x2_LEVEL_0003"}));
}

TEST_F(HudTest, HomeLoadsTheHomeSceneBehindTheBarAndClearsTheCondition) {
  StartLevel(5);
  // Gives the header a condition first; without it the empty text checked below would prove
  // nothing.
  boot.theme->SetCondition(1);
  Tap(ui->homeButton->gameObject());
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(boot.theme->condition->text, "");
  EXPECT_EQ(Events(), (std::vector<std::string>{"BACK_HOME_LEVEL_0005"}));
  ASSERT_TRUE(runner.RunUntil([this] { return ActiveScene() == "UI"; }, 5));
  EXPECT_TRUE(boot.theme->bg->activeSelf());
}

// The same level comes back without the loading bar, which is what sets a replay apart from going
// home.
TEST_F(HudTest, ReplayReloadsTheSameLevelBehindTheFade) {
  StartLevel(5);
  const int builds = gameBuilds;
  Tap(ui->replayButton->gameObject());
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_REPLAY_0005"}));
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_EQ(GameData::Of(world).Level(), 5);
}

// The buttons stay visible but stop answering, so both states are checked on each.
TEST_F(HudTest, LosingStopsTheHeroDisablesTheButtonsAndShowsTheLosePanel) {
  StartLevel(9);
  ui->ShowLost();
  EXPECT_FALSE(hero->CanDrag());
  for (Engine::Button* b : Buttons()) {
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_FALSE(b->IsInteractable());
  }
  EXPECT_TRUE(Lose().gameObject().activeSelf());
  EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_FAIL_0009"}));
}

TEST_F(HudTest, SkipFromTheLosePanelIsLoggedAsTheSameSkipAndMovesOn) {
  StartLevel(9);
  GameData::Of(world).SetCoin(0);
  ui->ShowLost();
  runner.RunFor(1);
  // Losing has already logged its own event, so the log is emptied to leave only what the skip
  // adds.
  fakes.analytics->events.clear();
  const int builds = gameBuilds;
  Tap(Lose().skipButton->gameObject());
  runner.RunFrames(3);
  // The video's name tells which screen it was started from, while the skip's name is the one the
  // HUD uses.
  EXPECT_EQ(Events(), (std::vector<std::string>{"VIDEO_REWARD_skip_level_lose_game", "LEVEL_SKIP_IN_GAME_0009"}));
  EXPECT_EQ(GameData::Of(world).Level(), 10);
  EXPECT_EQ(GameData::Of(world).Coin(), 100);
  ASSERT_TRUE(Reloaded(builds));
}

TEST_F(HudTest, TryAgainOnTheLosePanelReplaysTheLevel) {
  StartLevel(9);
  ui->ShowLost();
  runner.RunFor(1);
  fakes.analytics->events.clear();
  const int builds = gameBuilds;
  Tap(Lose().noTksButton->gameObject());
  Tap(Lose().noTksButton->gameObject());  // a second tap starts nothing more
  EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_REPLAY_LOSE_0009"}));
  ASSERT_TRUE(Reloaded(builds));
  EXPECT_EQ(GameData::Of(world).Level(), 9);
  // Waits on after the first reload, so a second one started by the extra tap would raise the
  // count to builds + 2.
  runner.RunFor(2);
  EXPECT_EQ(gameBuilds, builds + 1);
}

TEST_F(HudTest, ComingSoonShowsItsPanelUnderTheButtons) {
  StartLevel(201);
  ui->ShowComingSoon();
  EXPECT_TRUE(ui->panelComingSoon->activeSelf());
  // The panel must not take the tap away from the home button.
  Tap(ui->homeButton->gameObject());
  EXPECT_TRUE(LoadingShown());
}

TEST_F(HudTest, TheHideUiSwitchReachesTheHudToo) {
  StartLevel(5);
  GameData::Of(world).SetHideUI(true);
  EXPECT_FLOAT_EQ(ui->gamePanel->alpha, 0.005f);
  EXPECT_FLOAT_EQ(boot.theme->uiPanel->alpha, 0.005f);
  GameData::Of(world).SetHideUI(false);
  EXPECT_FLOAT_EQ(ui->gamePanel->alpha, 1.0f);
  // Hidden before the scene is built again: the new HUD gets no change event and has to read the
  // saved switch itself. BuildGame has pointed `ui` at that new HUD by the last check.
  GameData::Of(world).SetHideUI(true);
  world.scenes().LoadScene("Game");
  runner.Step();
  EXPECT_FLOAT_EQ(ui->gamePanel->alpha, 0.005f);
}

}  // namespace

namespace {

struct LoseCase {
  int heroPower;
  int enemyPower;  // 0: the hero had no opponent
  std::string reason;
};

// One lost fight per case; the reason is chosen from the hero's power and the opponent it had.
class LoseReasonTest : public HudFixture, public testing::WithParamInterface<LoseCase> {};

TEST_P(LoseReasonTest, TheLosePanelSaysWhyTheHeroFell) {
  const LoseCase& c = GetParam();
  // Set before StartLevel, because the hero copies it when the scene is built.
  heroStat = c.heroPower;
  StartLevel(4);
  // With no enemy power the hero's target stays null, which is the case of falling without an
  // opponent.
  if (c.enemyPower > 0) {
    auto* enemy = world.CreateObject("Enemy")->AddComponent<Character::BaseCharacter>();
    enemy->stat = c.enemyPower;
    hero->target = enemy;
  }
  manager->isLose = true;
  ui->ShowLost();
  ASSERT_TRUE(Lose().gameObject().activeSelf());
  EXPECT_EQ(Lose().reasonText->Text(), c.reason);
}

// Equal power still loses, as 12 against 12 shows. A hero at 0 or below gets the power text even
// with an enemy of 5, so that check comes before the comparison. 1234567 is shown shortened to
// 1.23M, and 7 without an enemy falls through to the plain text.
INSTANTIATE_TEST_SUITE_P(
    Reasons, LoseReasonTest,
    testing::Values(LoseCase{12, 12, "The enemy had 12 power,\nyou had 12.\nYou win only with MORE power!"},
                    LoseCase{9, 1234567, "The enemy had 1.23M power,\nyou had 9.\nYou win only with MORE power!"},
                    LoseCase{0, 5, "Your power fell to 0.\nKeep it above 0 to go on!"},
                    LoseCase{-3, 0, "Your power fell to -3.\nKeep it above 0 to go on!"},
                    LoseCase{7, 0, "Your hero was defeated"}));

}  // namespace

namespace {

// The save's store, counting the writes of each saved value by its name ("LEVEL", "COIN", ...).
class CountingStore : public Engine::MemoryStore {
 public:
  std::map<std::string, int> writes;
  // The name is the key up to its first underscore; a key without one is counted whole. Each call
  // counts, even one that stores the value already there.
  void SetInt(const std::string& key, int v) override {
    ++writes[key.substr(0, key.find('_'))];
    MemoryStore::SetInt(key, v);
  }
  void SetBool(const std::string& key, bool v) override {
    ++writes[key.substr(0, key.find('_'))];
    MemoryStore::SetBool(key, v);
  }
  void SetString(const std::string& key, const std::string& v) override {
    ++writes[key.substr(0, key.find('_'))];
    MemoryStore::SetString(key, v);
  }
};

// Screens show and ask; the game records a level's result, once.
class ScreensOnlyAsk : public HudFixture {
 protected:
  // The counting store goes in before any test body runs, so the boot and the game use it from the
  // start. The world owns it, and `store` is only a borrowed pointer to read the counts.
  ScreensOnlyAsk() {
    auto save = std::make_unique<CountingStore>();
    store = save.get();
    world.setPrefs(std::move(save), std::make_unique<Engine::MemoryStore>());
  }
  // Looks the name up without adding it, since an entry made by indexing would upset the tests
  // that check the map is empty or has one entry.
  int Writes(const std::string& name) const {
    auto it = store->writes.find(name);
    return it == store->writes.end() ? 0 : it->second;
  }
  CountingStore* store = nullptr;
};

struct SkipCase {
  const char* name;
  bool fromLosePanel;
  std::vector<std::string> events;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

// The same double tap is tried from the HUD and from the lose panel.
class SkipRecordedOnce : public ScreensOnlyAsk, public testing::WithParamInterface<SkipCase> {};

// A skip earned twice before the next level is up (two taps, each rewarded at once, as the
// ads' test mode does) pays once: one write of the level and of the coins, the two events
// once, one reload.
TEST_P(SkipRecordedOnce, TwoRewardedAnswersPayOneSkip) {
  const SkipCase& c = GetParam();
  StartLevel(9);
  Services::AdsManager::In(world)->adsTestMode = true;
  GameData::Of(world).SetCoin(40);
  Engine::Object* skip = &ui->skipButton->gameObject();
  if (c.fromLosePanel) {
    manager->isLose = true;
    ui->ShowLost();
    runner.RunFor(1);
    skip = &Lose().skipButton->gameObject();
  }
  // Starting the level, setting the coins and losing leave their own events and writes, so both
  // records are emptied just before the taps.
  fakes.analytics->events.clear();
  store->writes.clear();
  const int builds = gameBuilds;
  Tap(*skip);
  Tap(*skip);
  ASSERT_TRUE(Reloaded(builds));
  runner.RunFor(2);
  EXPECT_EQ(gameBuilds, builds + 1);
  EXPECT_EQ(Events(), c.events);
  EXPECT_EQ(GameData::Of(world).Level(), 10);
  EXPECT_EQ(GameData::Of(world).Coin(), 140);
  EXPECT_EQ(Writes("LEVEL"), 1);
  EXPECT_EQ(Writes("COIN"), 1);
  // The 100 goes straight to the coins, 40 + 100 = 140, and not by way of the pending win reward.
  EXPECT_EQ(Writes("TEMPCOIN"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SkipRecordedOnce,
    testing::Values(SkipCase{"hud", false, {"VIDEO_REWARD_skip_level_in_game", "LEVEL_SKIP_IN_GAME_0009"}},
                    SkipCase{"lose_panel", true, {"VIDEO_REWARD_skip_level_lose_game", "LEVEL_SKIP_IN_GAME_0009"}}));

// The game refuses a skip it must not pay: past the last level, once the level is won (the next
// level is already saved), and a second time on one level.
struct RefusedCase {
  const char* name;
  int level;
  // Brings the game into the state that must refuse; null when the level alone is enough.
  std::function<void(Character::GameManager&)> before;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SkipRefused : public ScreensOnlyAsk, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SkipRefused, NothingIsPaidOrWrittenOrLogged) {
  const RefusedCase& c = GetParam();
  StartLevel(c.level);
  if (c.before) c.before(*manager);
  // Read after the setup step, because in the skipped_already case that step has itself moved the
  // level on and paid.
  const int savedLevel = GameData::Of(world).Level(), coins = GameData::Of(world).Coin();
  fakes.analytics->events.clear();
  store->writes.clear();
  // Calls the manager directly, with no button or video between, so the refusal is shown to be the
  // game's own.
  for (auto from : {Character::SkipFrom::Hud, Character::SkipFrom::LosePanel}) EXPECT_FALSE(manager->SkipLevel(from));
  EXPECT_EQ(GameData::Of(world).Level(), savedLevel);
  EXPECT_EQ(GameData::Of(world).Coin(), coins);
  EXPECT_TRUE(store->writes.empty());
  EXPECT_TRUE(Events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkipRefused,
    testing::Values(RefusedCase{"past_the_last_level", Item::LevelController::kHighestLevel + 1, nullptr},
                    RefusedCase{"won", 9, [](Character::GameManager& m) { m.isWin = true; }},
                    RefusedCase{"skipped_already", 9,
                                [](Character::GameManager& m) { ASSERT_TRUE(m.SkipLevel(Character::SkipFrom::Hud)); }}));

// Past the last level the coming-soon panel only shows; the game keeps the saved level at the
// first one not built, with one write.
TEST_F(ScreensOnlyAsk, ComingSoonIsShownByTheHudAndRecordedByTheGame) {
  // Starting four levels further on makes the correction visible: showing the panel leaves the
  // saved level there, and only the event brings it back to the first one not built.
  constexpr int kFirstNotBuilt = Item::LevelController::kHighestLevel + 1;
  StartLevel(kFirstNotBuilt + 4);  // an older run went further
  store->writes.clear();
  ui->ShowComingSoon();
  EXPECT_TRUE(ui->panelComingSoon->activeSelf());
  EXPECT_TRUE(store->writes.empty()) << "the screen wrote the save";
  EXPECT_EQ(GameData::Of(world).Level(), kFirstNotBuilt + 4);
  Core::GameEvents::Of(world).OnComingSoon.Raise();
  EXPECT_EQ(GameData::Of(world).Level(), kFirstNotBuilt);
  EXPECT_EQ(Writes("LEVEL"), 1);
  // One entry in the map means no other value, such as the coins, was written along the way.
  EXPECT_EQ(store->writes.size(), 1u);
  // Already there: nothing more to write.
  Core::GameEvents::Of(world).OnComingSoon.Raise();
  EXPECT_EQ(Writes("LEVEL"), 1);
}

}  // namespace
