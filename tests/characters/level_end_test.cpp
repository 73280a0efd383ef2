// Levels that once locked, revived the hero or ended twice, played through the real scene.
// Each row's outcome is worked out from the rules by hand: the power after each drop, how
// the level ends, and what the end leaves behind (one panel, one event, the saved level).
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/base_character.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "screens/ui.h"
#include "services/ads_manager.h"
#include "support/level_fixture.h"
#include "support/succeeds.h"

namespace {

using LevelTest::LevelFixture;
using LevelTest::LevelSpec;

constexpr int kLevel = 3;

// A drop on floor `floor` of tower `tower`, as the board names it at that moment; or, with
// `click`, a tap on that HUD button (its video watched to the end) instead.
struct Step {
  int tower;
  int floor;
  const char* state;  // "ready", "won" or "lost"
  int power;
  const char* click = nullptr;
};

struct EndCase {
  const char* name;
  LevelSpec level;
  std::vector<Step> steps;  // the level ends at the last one (or is still ready)
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

LevelSpec Spec(const char* hero, std::vector<LevelTest::Placement> enemies, std::vector<LevelTest::Placement> items = {},
               std::vector<LevelTest::Placement> weapons = {}, std::vector<LevelTest::Placement> boss = {}) {
  LevelSpec s;
  s.player = hero;
  s.enemies = std::move(enemies);
  s.items = std::move(items);
  s.weapons = std::move(weapons);
  s.boss = std::move(boss);
  return s;
}

int Count(const std::vector<std::string>& events, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

class LevelEnd : public LevelFixture, public testing::WithParamInterface<EndCase> {};

TEST_P(LevelEnd, EndsOnceAsTheRulesSay) {
  const EndCase& c = GetParam();
  ASSERT_EQ(Start(c.level, kLevel), "ready");
  std::string state = "ready";
  for (const Step& s : c.steps) {
    App::MoveOutcome out;
    const std::string what =
        s.click ? std::string("click ") + s.click : "drop " + std::to_string(s.tower) + ":" + std::to_string(s.floor);
    if (s.click) {
      // The video plays to its reward at once.
      Services::AdsManager::In(world())->adsTestMode = true;
      std::string error;
      ASSERT_TRUE(Succeeds(sim().Click(s.click)));
      out.state = sim().State();
      out.power = sim().HeroPower();
    } else {
      out = Drop(s.tower, s.floor);
    }
    EXPECT_EQ(out.state, s.state) << what;
    EXPECT_EQ(out.power, s.power) << what;
    state = out.state;
  }
  sim().Finish();
  auto& manager = *Character::GameManager::In(world());
  const bool won = state == "won", lost = state == "lost";
  EXPECT_EQ(manager.isWin, won);
  EXPECT_EQ(manager.isLose, lost);
  EXPECT_EQ(sim().Panel(), won ? "win" : lost ? "lose" : "");
  EXPECT_EQ(Count(Events(), "LEVEL_WIN_"), won ? 1 : 0);
  EXPECT_EQ(Count(Events(), "LEVEL_FAIL_"), lost ? 1 : 0);
  EXPECT_EQ(Data::GameData::Of(world()).Level(), won ? kLevel + 1 : kLevel);
  if (lost) {
    // The dead stay dead: nothing can be dragged any more.
    EXPECT_FALSE(manager.player->CanDrag());
    EXPECT_TRUE(manager.player->IsDead());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEnd,
    testing::Values(
        // An archer the hero cannot beat: its arrow takes 10, then its blow ends the hero.
        EndCase{"ATooStrongArcherKills", Spec("+5", {{6, 1, 0, "+10"}}), {{1, 0, "lost", -5}}},
        // The kill gives 11, the volley's arrow takes 20: at -9 the hero plays on, and its next
        // landing decides: on the archer it cannot beat, the archer's arrow (-29), then its blow.
        // The archer's floor is 1:1 still: nothing was empty when the hero landed on 1:0.
        EndCase{"AnArrowThatLeavesNoPowerDoesNotKill", Spec("+10", {{0, 1, 0, "+1"}, {6, 1, 1, "+20"}}),
                {{1, 0, "ready", -9}, {1, 1, "lost", -29}}},
        // The same board with a weapon beyond: reached at -9, its +5 leaves -4, and a pick-up
        // that leaves the power at 0 or below kills.
        EndCase{"AWeaponReachedBelowZeroThatLeavesItThereKills",
                Spec("+10", {{0, 1, 0, "+1"}, {6, 1, 1, "+20"}}, {}, {{1, 1, 2, "+5"}}),
                {{1, 0, "ready", -9}, {1, 2, "lost", -4}}},
        // 4 beats +1 (5) and the archer's volley takes 6: the hero plays on at -1. The +20 gives
        // 19 and the volley takes 6 again (13). The archer's floor, 1:1 as placed, is 1:0 once
        // the floor the hero left is handed over; the hero dodges its shot and beats it (19).
        EndCase{"AHeroBelowZeroPlaysOnUntilItsNextLanding",
                Spec("+4", {{0, 1, 0, "+1"}, {6, 1, 1, "+6"}}, {{0, 1, 2, "+20"}}),
                {{1, 0, "ready", -1}, {1, 2, "ready", 13}, {1, 0, "won", 19}}},
        // The last enemy falls (x0 leaves 0) and the level is won before any turn check.
        EndCase{"TheLastEnemyTakenInAtNoPowerWins", Spec("+5", {{0, 1, 0, "\u00D70"}}), {{1, 0, "won", 0}}},
        // The same kill with an enemy left: the turn check finds the hero below 1 and it dies.
        EndCase{"AKillThatLeavesNoPowerWithTheLevelToWinLoses",
                Spec("+5", {{0, 1, 0, "\u00D70"}, {0, 1, 1, "+1"}}), {{1, 0, "lost", 0}}},
        // The power reward doubles 2^30 and wraps to -2^31: the hero plays on. A divider of -2
        // brings it back to 2^30, which beats the +1.
        EndCase{"ThePowerRewardThatWrapsBelowZeroLeavesTheHeroInPlay",
                Spec("+1073741824", {{0, 1, 1, "+1"}}, {{0, 1, 0, "\u00F7-2"}}),
                {{0, 0, "ready", -2147483647 - 1, "powerButton"}, {1, 0, "ready", 1073741824}, {1, 1, "won", 1073741825}}},
        // A worker reached directly at 5: its turn check brings the archer's volley (-8), and the
        // hero plays on at -3.
        EndCase{"AVolleyAfterAWorkerLeavesTheHeroInPlay", Spec("+5", {{6, 1, 1, "+8"}}, {{3, 1, 0, "+0"}}),
                {{1, 0, "ready", -3}}},
        EndCase{"AWeaponThatLeavesMinusFiveKills", Spec("+3", {{0, 1, 1, "+1"}}, {}, {{1, 1, 0, "-8"}}),
                {{1, 0, "lost", -5}}},
        // The level-up item clears the last tower but leaves 0: the hero dies, the level is lost.
        EndCase{"APickUpThatClearsTheLastTowerAndLeavesNothingLoses", Spec("+5", {}, {{6, 1, 0, "-5"}}),
                {{1, 0, "lost", 0}}},
        EndCase{"AWeaponThatLeavesNothingKills", Spec("+3", {{0, 1, 1, "+1"}}, {}, {{1, 1, 0, "-3"}}),
                {{1, 0, "lost", 0}}},
        // Tower 2 is not under attack: that drop is a drop on empty space. Then row order.
        EndCase{"ADropOnATowerNotUnderAttackIsPassedOver", Spec("+10", {{0, 1, 0, "+1"}, {0, 2, 0, "+1"}}),
                {{2, 0, "ready", 10}, {1, 0, "ready", 11}, {2, 0, "won", 12}}},
        // Boss kind 0 is drawn with an enemy's look, which has no "up" or "run": the boss still
        // runs off and the level is won (60 beats 50 and takes it in).
        EndCase{"ABossWithAnEnemysLookIsStillBeaten", Spec("+59", {{0, 1, 0, "+1"}}, {}, {}, {{0, 0, 0, "+50"}}),
                {{1, 0, "won", 110}}},
        // An archer in an armed look shoots with that look's "attack", whose "end" is a blow:
        // a volley shot still only costs power (11 - 3).
        EndCase{"AnArmedArchersVolleyShotOnlyCostsPower",
                Spec("+10", {{0, 1, 0, "+1"}, {6, 1, 1, "+3", 1}, {0, 1, 2, "+50"}}), {{1, 0, "ready", 8}}},
        // Too strong, in an armed look whose blow comes before the arrow lands: the arrow
        // (×3) still hits first, then the blow ends the hero.
        EndCase{"AnArmedArchersStrikeHitsThenEnds", Spec("+2", {{6, 1, 0, "\u00D73", 2}}), {{1, 0, "lost", 6}}},
        // Boss kind 5 wears the archer's look and shoots like one: ×30 on 11, then the blow.
        EndCase{"ABossDrawnAsTheArcherShootsBeforeItsBlow",
                Spec("+10", {{0, 1, 0, "+1"}}, {}, {}, {{5, 0, 0, "\u00D730"}}), {{1, 0, "lost", 330}}},
        // "x2" starts with a Latin x: it applies as no change and the level plays on.
        EndCase{"ATextOfAnotherOperatorIsNoChange", Spec("+10", {{0, 1, 0, "+1"}}, {{0, 1, 1, "x2"}}),
                {{1, 0, "ready", 11}, {1, 1, "won", 11}}}),
    [](const testing::TestParamInfo<EndCase>& test) { return std::string(test.param.name); });

}  // namespace
