/*
 * Checks the game's rules by building tiny levels with the Level builder, turning them into a
 * BoardState with StartState and playing moves on it with Apply. The board is changed in place and
 * carries power, floors and status from one drop to the next, so the order of the drops decides
 * the result. An Outcome gives the power, the status and the events of a single call. The
 * table-driven suites send their cases through Play and look at the last Outcome alone, while the
 * plain tests keep a board of their own and also inspect its towers and floors. One test replays
 * the shipped level file through the solver and checks that events and outcomes agree.
 */
#include "core/level_model.h"

#include <gtest/gtest.h>

#include "core/level_builder.h"
#include "core/level_solver.h"

namespace {

using LevelTest::kDivide;
using LevelTest::kTimes;
using LevelTest::Level;
using Rules::Apply;
using Rules::BoardState;
using Rules::Move;
using Rules::StartState;
using Rules::Status;

// A level played drop by drop: the power and status after the last drop.
struct RuleCase {
  const char* name;
  Level level;
  std::vector<Move> drops;
  int power;
  Status status;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RuleCase. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RuleTest : public testing::TestWithParam<RuleCase> {};

// The outcome of the last of `drops`, played from the level's start.
Rules::Outcome Play(const Level& level, const std::vector<Move>& drops) {
  // The board is local, so cases cannot affect one another. Each pass of the loop overwrites the
  // Outcome, which means that events of earlier drops are lost and an empty list of drops would
  // return a default Outcome that no rule has filled. Apply throws once the level has ended, so a
  // case must not list drops after the one that wins or loses.
  BoardState s = StartState(level);
  Rules::Outcome out;
  for (const Move& m : drops) out = Apply(s, m.towerId, m.floorId);
  return out;
}

TEST_P(RuleTest, EndsWithThePowerAndStatus) {
  const RuleCase& c = GetParam();
  const Rules::Outcome out = Play(c.level, c.drops);
  EXPECT_EQ(out.power, c.power);
  // The name is streamed in so that a failure can be read without looking up the value of the
  // status.
  EXPECT_EQ(out.status, c.status) << Rules::StatusName(out.status);
}

// Arguments are tower, floor and text, and a move {1, 0} means tower 1, floor 0. A fight needs
// strictly more power: 10 against +10 loses and leaves 10, while 11 wins and then applies the
// text, giving 21. A times text is applied the same way, 10 to 20. After a kill the next enemy on
// the floor is fought in the same drop if it can be beaten, 10 to 15 to 27, otherwise it waits.
// Coming back with 15 + 30 = 45 beats the +40 and ends at 85.
INSTANTIATE_TEST_SUITE_P(
    Fights, RuleTest,
    testing::Values(
        RuleCase{"EqualPowerLoses", Level("+10").Enemy(1, 0, "+10"), {{1, 0}}, 10, Status::Lost},
        RuleCase{"GreaterPowerWinsAndTakesTheText", Level("+11").Enemy(1, 0, "+10"), {{1, 0}}, 21, Status::Won},
        RuleCase{"AnEnemyOfTimesTwoDoubles", Level("+10").Enemy(1, 0, kTimes + "2"), {{1, 0}}, 20, Status::Won},
        RuleCase{"TheNextEnemyOfTheFloorIsStruckAtOnce",
                 Level("+10").Enemy(1, 0, "+5").Enemy(1, 0, "+12"),
                 {{1, 0}},
                 27,
                 Status::Won},
        RuleCase{"AStrongerSecondEnemyDoesNotStrike",
                 Level("+10").Enemy(1, 0, "+5").Enemy(1, 0, "+40").Item(1, 1, 0, "+30"),
                 {{1, 0}},
                 15,
                 Status::Ready},
        RuleCase{"ComingBackStronger",
                 Level("+10").Enemy(1, 0, "+5").Enemy(1, 0, "+40").Item(1, 1, 0, "+30"),
                 {{1, 0}, {1, 1}, {1, 0}},
                 85,
                 Status::Won},
        RuleCase{"AnArmedEnemyLookFightsTheSame", Level("+9").Enemy(1, 0, "+8", 2, 3), {{1, 0}}, 17, Status::Won}));

// The third argument of Item is its kind. One drop takes one value item, the last one placed: with
// times 2 and then +5 on a floor, 10 becomes 15 and the other item stays. An enemy beside a
// picked-up item or weapon is not fought in that drop, even at 35 against 30, and needs a second
// one. Division drops the fraction, 7 / 2 = 3. The wrapped sum is written as -2147483647 - 1
// because the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Items, RuleTest,
    testing::Values(
        RuleCase{"PlusAdds", Level("+10").Item(1, 0, 0, "+5"), {{1, 0}}, 15, Status::Won},
        RuleCase{"MinusSubtracts", Level("+10").Item(1, 0, 2, "-4"), {{1, 0}}, 6, Status::Won},
        RuleCase{"TimesMultiplies", Level("+10").Item(1, 0, 0, kTimes + "3"), {{1, 0}}, 30, Status::Won},
        RuleCase{"DivideTruncates", Level("+7").Item(1, 0, 0, kDivide + "2"), {{1, 0}}, 3, Status::Won},
        RuleCase{"ExactlyZeroKills", Level("+10").Item(1, 0, 2, "-10").Enemy(1, 1, "+1"), {{1, 0}}, 0, Status::Lost},
        RuleCase{"TheStrikingItemKills", Level("+3").Item(1, 0, 1, "-5").Enemy(1, 1, "+1"), {{1, 0}}, -2, Status::Lost},
        // The hero dies as the value is applied; the item clearing the last tower after that
        // cannot win the level any more.
        RuleCase{"TheLastStrikingItemKillsAndTheLevelIsLost", Level("+3").Item(1, 0, 1, "-5"), {{1, 0}}, -2,
                 Status::Lost},
        RuleCase{"TheLastValueItemKillsAndTheLevelIsLost", Level("+5").Item(1, 0, 6, "-5"), {{1, 0}}, 0, Status::Lost},
        RuleCase{"TheStrikingItemWithPlusHelps", Level("+3").Item(1, 0, 1, "+5"), {{1, 0}}, 8, Status::Won},
        RuleCase{"LevelUp", Level("+6").Item(1, 0, 6, kTimes + "2"), {{1, 0}}, 12, Status::Won},
        RuleCase{"ArithmeticWraps",
                 Level("+2147483647").Item(1, 0, 0, "+1").Enemy(1, 1, "+1"),
                 {{1, 0}},
                 -2147483647 - 1,
                 Status::Lost},
        RuleCase{"TheLastItemOfTheFloorIsTakenFirst",
                 Level("+10").Item(1, 0, 0, kTimes + "2").Item(1, 0, 0, "+5").Enemy(1, 1, "+1"),
                 {{1, 0}},
                 15,
                 Status::Ready},
        RuleCase{"AnItemBesideAnEnemyIsTakenFirst",
                 Level("+10").Enemy(1, 0, "+30").Item(1, 0, 0, "+25"),
                 {{1, 0}},
                 35,
                 Status::Ready},
        RuleCase{"WeaponAddsAndTheEnemyBesideItWaits",
                 Level("+10").Enemy(1, 0, "+12").Weapon(1, 0, 2, "+5"),
                 {{1, 0}},
                 15,
                 Status::Ready},
        RuleCase{"TheEnemyBesideTheWeaponOnTheSecondDrop",
                 Level("+10").Enemy(1, 0, "+12").Weapon(1, 0, 2, "+5"),
                 {{1, 0}, {1, 0}},
                 27,
                 Status::Won},
        RuleCase{"AWeaponThatLeavesNoPowerKills",
                 Level("+3").Weapon(1, 0, 1, "-3").Enemy(1, 1, "+1"),
                 {{1, 0}},
                 0,
                 Status::Lost},
        // The kill itself leaves the hero in play; the turn check that follows finds it below 1
        // with the level still to be won.
        RuleCase{"AnEnemyTakenInThatLeavesNoPowerKills",
                 Level("+5").Enemy(1, 0, kTimes + "-1").Enemy(1, 1, "+1"),
                 {{1, 0}},
                 -5,
                 Status::Lost},
        // The last enemy falls and the level is won before any turn check looks at the power.
        RuleCase{"TheLastEnemyTakenInAtNoPowerStillWins", Level("+5").Enemy(1, 0, kTimes + "0"), {{1, 0}}, 0,
                 Status::Won},
        RuleCase{"AWeaponThatLeavesMinusFiveKills",
                 Level("+3").Weapon(1, 0, 1, "-8").Enemy(1, 1, "+1"),
                 {{1, 0}},
                 -5,
                 Status::Lost}));

// Kinds 3, 4 and 5 are the worker, the princess and the chest. A worker taken after something else
// on its floor wins in the same drop, whether that was a guard (10 + 5 = 15) or a value item, even
// with tower 2 still standing. Reached directly it only counts as an object taken, so the level
// stays Ready while an enemy remains. A chest wins without a guard. Three items on one floor are
// opened together and their values are ignored, which is why three +5 items leave 10 at 10.
INSTANTIATE_TEST_SUITE_P(
    Rescues, RuleTest,
    testing::Values(
        RuleCase{"AGuardedWorkerEndsTheLevelAfterItsGuard",
                 Level("+10").Enemy(1, 0, "+5").Item(1, 0, 3, "+0").Enemy(2, 0, "+100"),
                 {{1, 0}},
                 15,
                 Status::Won},
        RuleCase{"AWorkerReachedDirectlyDoesNot",
                 Level("+10").Item(1, 0, 3, "+0").Enemy(1, 1, "+5"),
                 {{1, 0}},
                 10,
                 Status::Ready},
        RuleCase{
            "AGuardTooStrongStrikes", Level("+10").Enemy(1, 0, "+10").Item(1, 0, 4, "+0"), {{1, 0}}, 10, Status::Lost},
        RuleCase{"AGuardedPrincessEndsTheLevel",
                 Level("+10").Enemy(1, 0, "+2").Item(1, 0, 4, "+0").Enemy(1, 1, "+50"),
                 {{1, 0}},
                 12,
                 Status::Won},
        RuleCase{"TheRescueWinsBeforeTheNextVolleyLands",
                 Level("+10").Archer(1, 0, "+4").Enemy(1, 1, "+5").Item(1, 1, 5, "+0"),
                 {{1, 1}},
                 15,
                 Status::Won},
        RuleCase{"AChestTakenBesideAnArcherWinsBeforeItsArrow",
                 Level("+10").Archer(1, 0, "+4").Item(1, 1, 5, "+0"),
                 {{1, 1}},
                 10,
                 Status::Won},
        // A hero that starts with no power is in play until a landing decides: a pick-up that
        // leaves it at 0 or below, a rescue or a chest too, kills it.
        RuleCase{"AWorkerReachedWithNoPowerFromTheStartLoses",
                 Level("+0").Item(1, 0, 3, "+0").Enemy(1, 1, "-1"),
                 {{1, 0}},
                 0,
                 Status::Lost},
        RuleCase{"AChestReachedWithNoPowerFromTheStartLoses",
                 Level("+0").Item(1, 0, 5, "+0").Enemy(1, 1, "-1"),
                 {{1, 0}},
                 0,
                 Status::Lost},
        // The worker's turn check brings a volley that takes 8 of 5; the landing looked at the
        // power the worker was reached with, so the hero plays on at -3.
        RuleCase{"AVolleyAfterAWorkerLeavesTheHeroInPlay", Level("+5").Item(1, 0, 3, "+0").Archer(1, 1, "+8"),
                 {{1, 0}}, -3, Status::Ready},
        // A worker clearing the last tower wins the level before anything looks at the power.
        RuleCase{"AWorkerThatClearsTheLastTowerWinsWithNoPower", Level("+0").Item(1, 0, 3, "+0"), {{1, 0}}, 0,
                 Status::Won},
        RuleCase{"AChestWinsAtOnce",
                 Level("+10").Item(1, 0, 5, "+0").Enemy(1, 1, "+50").Enemy(2, 0, "+90"),
                 {{1, 0}},
                 10,
                 Status::Won},
        RuleCase{"AWorkerBesideAnItemIsTakenAfterIt",
                 Level("+10").Item(1, 0, 3, "+0").Item(1, 0, 0, "+5").Enemy(2, 0, "+90"),
                 {{1, 0}},
                 15,
                 Status::Won},
        RuleCase{"RewardLevelOpensThreeChestsAndClearsTheTower",
                 Level("+10").Enemy(1, 0, "+1").Item(1, 1, 5, "+0").Item(1, 1, 5, "+0").Item(1, 1, 5, "+0"),
                 {{1, 0}, {1, 1}},
                 11,
                 Status::Won},
        RuleCase{"ThreeValueItemsOnAFloorOpenWithoutTheirValues",
                 Level("+10").Item(1, 0, 0, "+5").Item(1, 0, 0, "+5").Item(1, 0, 0, "+5").Enemy(2, 0, "+1"),
                 {{1, 0}},
                 10,
                 Status::Ready}));

// An archer's plus text is taken away by its arrow but added when it is beaten; a times text
// multiplies in both cases. So a kill of +1 followed by an arrow of 3 gives 10, 11, 8. In the
// volley order case the times 3 archer, second on its floor, must shoot first: 10 * 3 - 1 - 2 =
// 27, while shooting last would give 21. A dodged archer is beaten without comparing powers, so 2
// + 3 = 5 wins against +5 and ends at 10. Clearing a tower skips one volley; a floor of opened
// items leaves that skip for the following kill.
INSTANTIATE_TEST_SUITE_P(
    Archers, RuleTest,
    testing::Values(
        RuleCase{"AVolleyFollowsAKill", Level("+10").Archer(1, 0, "+3").Enemy(1, 1, "+1"), {{1, 1}}, 8, Status::Ready},
        RuleCase{"TimesTwoArrowsDouble",
                 Level("+10").Archer(1, 0, kTimes + "2").Enemy(1, 1, "+1"),
                 {{1, 1}},
                 22,
                 Status::Ready},
        // An arrow never kills: the hero plays on at -1 and its next landing decides.
        RuleCase{"AnArrowThatLeavesNoPowerDoesNotKill",
                 Level("+7").Archer(1, 0, "+8").Enemy(1, 1, "+0"),
                 {{1, 1}},
                 -1,
                 Status::Ready},
        RuleCase{"AFightBelowZeroIsLost",
                 Level("+7").Archer(1, 0, "+8").Enemy(1, 1, "+0").Enemy(1, 2, "+1"),
                 {{1, 1}, {1, 2}},
                 -1,
                 Status::Lost},
        // -1 takes the +20 (19), the archer's volley takes 6 (13), then the hero dodges the
        // archer's shot and beats it (19). The archer's floor is 1:0 by then: the floor the hero
        // left was handed over.
        RuleCase{"APotionSavesAHeroBelowZero",
                 Level("+4").Enemy(1, 0, "+1").Archer(1, 1, "+6").Item(1, 2, 0, "+20"),
                 {{1, 0}, {1, 2}, {1, 0}},
                 19,
                 Status::Won},
        RuleCase{"AnArrowThatLeavesOneSpares",
                 Level("+8").Archer(1, 0, "+7").Enemy(1, 1, "+0").Item(1, 2, 0, "+20"),
                 {{1, 1}, {1, 2}},
                 14,
                 Status::Ready},
        // 10 after the kill, then 5, 0 and -1: the volley goes on past 0 and the turn ends.
        RuleCase{"TheVolleyGoesOnPastNoPower",
                 Level("+9").Archer(1, 0, "+5").Archer(1, 0, "+5").Archer(1, 1, "+1").Enemy(1, 2, "+1"),
                 {{1, 2}},
                 -1,
                 Status::Ready},
        RuleCase{"TheVolleyOrderNotFirstThenFirstBottomUp",
                 Level("+9").Archer(1, 0, "+1").Archer(1, 0, kTimes + "3").Archer(1, 1, "+2").Enemy(1, 2, "+1"),
                 {{1, 2}},
                 27,
                 Status::Ready},
        RuleCase{"TheLastShooterIsDodgedOnItsFloorWhateverThePowers",
                 Level("+2").Archer(1, 0, "+5").Item(1, 0, 0, "+3"),
                 {{1, 0}},
                 10,
                 Status::Won},
        RuleCase{"AnArcherNotFirstOnTheHerosFloorIsNotDodged",
                 Level("+2").Enemy(1, 0, "+20").Archer(1, 0, "+5").Item(1, 0, 0, "+3"),
                 {{1, 0}},
                 0,
                 Status::Ready},
        RuleCase{"AnArcherOnAnotherFloorIsNotDodged",
                 Level("+2").Archer(1, 0, "+5").Item(1, 1, 0, "+13"),
                 {{1, 1}},
                 10,
                 Status::Ready},
        RuleCase{
            "ABeatableArcherIsDodgedAndStruckOnLanding", Level("+9").Archer(1, 0, "+4"), {{1, 0}}, 13, Status::Won},
        // An archer the hero cannot beat strikes with an arrow, then the blow ending its attack
        // ends the hero, whatever its latest volley shot was.
        RuleCase{"AnArcherTooStrongShootsThenEndsTheHero", Level("+5").Archer(1, 0, kTimes + "6"), {{1, 0}}, 30,
                 Status::Lost},
        RuleCase{"AnArcherTooStrongEndsTheHeroAfterAVolley",
                 Level("+10").Archer(1, 0, "+8").Enemy(1, 1, "+1").Enemy(1, 2, "+1"),
                 {{1, 1}, {1, 0}},
                 -5,
                 Status::Lost},
        RuleCase{"AGuardingArcherTooStrongShootsToo",
                 Level("+4").Archer(1, 0, "+6").Item(1, 0, 3, "+0"),
                 {{1, 0}},
                 -2,
                 Status::Lost},
        RuleCase{"NoVolleyRightAfterATowerIsCleared",
                 Level("+10").Enemy(1, 0, "+1").Archer(2, 0, "+3").Enemy(2, 1, "+1"),
                 {{1, 0}},
                 11,
                 Status::Ready},
        RuleCase{"TheNextKillHasItsVolley",
                 Level("+10").Enemy(1, 0, "+1").Archer(2, 0, "+3").Enemy(2, 1, "+1"),
                 {{1, 0}, {2, 1}},
                 9,
                 Status::Ready},
        RuleCase{"AFloorOfItemsKeepsTheSkipForTheNextCheck",
                 Level("+10")
                     .Item(1, 0, 0, "+5")
                     .Item(1, 0, 0, "+5")
                     .Item(1, 0, 0, "+5")
                     .Archer(2, 0, "+3")
                     .Enemy(2, 1, "+1")
                     .Enemy(2, 2, "+2"),
                 {{1, 0}, {2, 1}},
                 11,
                 Status::Ready},
        RuleCase{"AndTheCheckAfterThatShoots",
                 Level("+10")
                     .Item(1, 0, 0, "+5")
                     .Item(1, 0, 0, "+5")
                     .Item(1, 0, 0, "+5")
                     .Archer(2, 0, "+3")
                     .Enemy(2, 1, "+1")
                     .Enemy(2, 2, "+2"),
                 {{1, 0}, {2, 1}, {2, 2}},
                 10,
                 Status::Ready}));

// Clearing the last ordinary tower starts the boss fight within the same drop, so the kill's gain
// counts first: 60 + 1 = 61 beats 50 and ends at 111, while 49 + 1 = 50 is only equal and loses. A
// boss shooting times 30 turns 11 into 330 and still wins, since the arrow does not change who is
// stronger for the blow. A drop on a lone boss's tower starts no fight; that takes MeetBoss.
INSTANTIATE_TEST_SUITE_P(
    Towers, RuleTest,
    testing::Values(
        RuleCase{"BossBeaten", Level("+60").Enemy(1, 0, "+1").Boss(6, "+50"), {{1, 0}}, 111, Status::Won},
        RuleCase{"BossTooStrong", Level("+40").Enemy(1, 0, "+1").Boss(7, "+50"), {{1, 0}}, 41, Status::Lost},
        RuleCase{"BossEqualPowerLoses", Level("+49").Enemy(1, 0, "+1").Boss(8, "+50"), {{1, 0}}, 50, Status::Lost},
        // Kind 5 is drawn as the archer and shoots like one before its blow.
        RuleCase{"ABossOfTheArchersLookShootsFirst", Level("+10").Enemy(1, 0, "+1").Boss(5, kTimes + "30"), {{1, 0}},
                 330, Status::Lost},
        RuleCase{"ABossAloneIsNeverFought", Level("+100").Boss(6, "+50"), {{1, 0}}, 100, Status::Ready},
        RuleCase{"TowersInRowOrderWin",
                 Level("+10").Item(1, 0, 0, "+100").Enemy(2, 0, "+1"),
                 {{1, 0}, {2, 0}},
                 111,
                 Status::Won},
        // Only the tower under attack and the hero's own take a drop: a drop elsewhere is a
        // drop on empty space, so towers are always cleared in row order.
        RuleCase{"ADropOnATowerNotUnderAttackIsPassedOver",
                 Level("+10").Item(1, 0, 0, "+100").Enemy(2, 0, "+1"),
                 {{2, 0}},
                 10,
                 Status::Ready},
        RuleCase{"ThenTheTowersAreClearedInRowOrder",
                 Level("+10").Item(1, 0, 0, "+100").Enemy(2, 0, "+1"),
                 {{2, 0}, {1, 0}, {2, 0}},
                 111,
                 Status::Won},
        RuleCase{"AnEmptyFloorEndsTheTurn",
                 Level("+10").Enemy(1, 0, "+1").Enemy(1, 1, "+50"),
                 {{1, 0}, {0, 0}},
                 11,
                 Status::Ready}));

// A level played drop by drop: what the last drop made happen, in order. Pieces are numbered
// enemies first (in the order placed), then the boss, the weapons and the items.
struct EventCase {
  const char* name;
  Level level;
  std::vector<Move> drops;
  // Compared as a whole, so wording, separators and order all have to match what Rules::ToString
  // writes.
  const char* events;
};

// EventCase needs its own overload, since the one for RuleCase does not apply to it.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class EventTest : public testing::TestWithParam<EventCase> {};

// A missing, additional or misplaced event fails the case. Play returns the last Outcome only, so
// the expected text must leave out whatever earlier drops caused.
TEST_P(EventTest, TellsWhatTheDropDidInOrder) {
  const EventCase& c = GetParam();
  EXPECT_EQ(Rules::ToString(Play(c.level, c.drops).events), c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, EventTest,
    testing::Values(
        EventCase{"AFightWonTakesTheTextAndClearsTheTower", Level("+11").Enemy(1, 0, "+10"), {{1, 0}},
                  "land 1:0, fight 0 hero, kill 0 +10 11->21, done 0, tower-cleared 1, won"},
        EventCase{"AFightLostEndsTheHero", Level("+10").Enemy(1, 0, "+10"), {{1, 0}}, "land 1:0, fight 0 enemy, lost 0"},
        EventCase{"APickUpThatLeavesNothingKillsBeforeItIsDone", Level("+3").Item(1, 0, 1, "-5"), {{1, 0}},
                  "land 1:0, pick-up 0 -5 3->-2, lost 0"},
        EventCase{"AWeaponIsAPickUp", Level("+3").Weapon(1, 0, 2, "+4").Enemy(1, 1, "+5"), {{1, 0}},
                  "land 1:0, pick-up 1 +4 3->7, done 1, end-turn"},
        EventCase{"AKillThatTakesThePowerIsEndedByTheTurnCheck",
                  Level("+10").Enemy(1, 0, kTimes + "0").Enemy(1, 1, "+1"), {{1, 0}},
                  "land 1:0, fight 0 hero, kill 0 \u00D70 10->0, done 0, lost"},
        // The archer's floor is named 1:0 once the emptied floor below has been handed over.
        EventCase{"AVolleyFollowsEveryObjectDone",
                  Level("+4").Enemy(1, 0, "+1").Archer(1, 1, "+6").Item(1, 2, 0, "+20"), {{1, 0}, {1, 2}},
                  "land 1:2, hand-over 1:0, pick-up 2 +20 -1->19, done 2, arrow 1 -6 19->13, end-turn"},
        EventCase{"TheLastShotFromTheHerosFloorIsDodgedAndItsArcherStruck",
                  Level("+10").Archer(1, 0, "+20").Item(1, 0, 0, "+30"), {{1, 0}},
                  "land 1:0, pick-up 1 +30 10->40, done 1, dodge 0, kill 0 +20 40->60, done 0, tower-cleared 1, won"},
        EventCase{"TheBossIsFoughtOnceTheTowerBeforeItIsCleared", Level("+10").Enemy(1, 0, "+5").Boss(6, "+8"),
                  {{1, 0}},
                  "land 1:0, fight 0 hero, kill 0 +5 10->15, done 0, tower-cleared 1, end-turn, boss-fight 1 hero, "
                  "kill 1 +8 15->23, done 1, tower-cleared 2, won"},
        EventCase{"AFloorOfManyItemsOpensThemAll",
                  Level("+10").Item(1, 0, 0, "+1").Item(1, 0, 0, "+2").Item(1, 0, 0, "+3").Enemy(1, 1, "+50"),
                  {{1, 0}}, "land 1:0, open-all 1:0, end-turn"},
        EventCase{"AGuardedWorkerIsFreedAfterItsGuardAndWins", Level("+10").Enemy(1, 0, "+5").Item(1, 0, 3, "+0"),
                  {{1, 0}}, "land 1:0, fight 0 hero, kill 0 +5 10->15, done 0, rescue 1, done 1, tower-cleared 1, won"},
        // The chest wins once it is done; the turn check between still runs to the princess
        // beside it, who is freed after the win.
        EventCase{"AChestWinsAndThePrincessBesideItIsFreedAfter",
                  Level("+10").Enemy(1, 0, "+5").Item(1, 0, 5, "+0").Item(1, 0, 4, "+0"), {{1, 0}},
                  "land 1:0, fight 0 hero, kill 0 +5 10->15, done 0, rescue 1, done 1, rescue 2, won 1, done 2"},
        EventCase{"ADropOnEmptySpaceOnlyEndsTheTurn", Level("+10").Item(1, 0, 0, "+1").Enemy(2, 0, "+1"), {{2, 0}},
                  "end-turn"}));

TEST(LevelModelTest, TheCameraReachingABossStartsItsFightAndNothingElse) {
  // The boss is the only thing to beat here, so MeetBoss can start the fight without a drop before
  // it. 100 beats 50 and takes it in, giving 150.
  BoardState boss = StartState(Level("+100").Boss(6, "+50"));
  Rules::Outcome out = Rules::MeetBoss(boss);
  EXPECT_EQ(Rules::ToString(out.events), "boss-fight 0 hero, kill 0 +50 100->150, done 0, tower-cleared 1, won");
  EXPECT_EQ(out.status, Status::Won);
  // Tower 1 still has its enemy, so the boss's turn has not come. The call must then leave no
  // trace at all, not even the end-turn event that a miss produces.
  BoardState none = StartState(Level("+10").Enemy(1, 0, "+1").Boss(6, "+50"));
  out = Rules::MeetBoss(none);
  EXPECT_TRUE(out.events.empty()) << Rules::ToString(out.events);
  EXPECT_EQ(out.status, Status::Ready);
  EXPECT_EQ(out.power, 10);
}

TEST(LevelModelTest, AClearedTowerTellsTheTowersLeftInPlayAndWhichIsAttacked) {
  // Tower 1 falls: the hero's tower 0 is empty and no longer holds it, so it leaves play too.
  BoardState s = StartState(Level("+10").Enemy(1, 0, "+1").Enemy(2, 0, "+1").Enemy(3, 0, "+1"));
  Rules::Outcome out = Apply(s, 1, 0);
  // This points into out.events, so it is valid only until out is assigned again. The checks that
  // use it have to stay ahead of the next Apply.
  const Rules::Event* cleared = nullptr;
  for (const Rules::Event& e : out.events)
    if (e.kind == Rules::Event::Kind::TowerCleared) cleared = &e;
  // A fatal assertion, because the lines below dereference the pointer.
  ASSERT_NE(cleared, nullptr) << Rules::ToString(out.events);
  EXPECT_EQ(cleared->tower, 1);
  // Tower 1 stays in the list although it is cleared, since the hero now stands in it and it
  // becomes the hero's tower. Tower 2 is the next one to attack.
  EXPECT_EQ(cleared->towers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(cleared->playerTower, 1);
  EXPECT_EQ(cleared->targetTower, 2);
  // The last tower's fall wins: nothing is left to choose.
  out = Apply(s, 2, 0);
  // Powers run 10, 11, 12, 13, so each fight against a +1 is won and this third kill empties the
  // last tower.
  out = Apply(s, 3, 0);
  ASSERT_EQ(out.status, Status::Won);
  for (const Rules::Event& e : out.events) {
    if (e.kind == Rules::Event::Kind::TowerCleared) {
      EXPECT_TRUE(e.towers.empty());
    }
  }
}

TEST(LevelModelTest, AMissEndsTheTurnAndChangesNothing) {
  BoardState s = StartState(Level("+10").Enemy(1, 0, "+1"));
  // Miss takes no tower or floor. It gives the same single event as a drop on a tower that is not
  // under attack.
  const Rules::Outcome out = Rules::Miss(s);
  EXPECT_EQ(Rules::ToString(out.events), "end-turn");
  EXPECT_EQ(out.power, 10);
  EXPECT_EQ(out.status, Status::Ready);
}

// Every drop of every shipped level's winning order and every first drop of it: the changes
// of power follow one another, the last one leaves the power the drop ends with, and the
// level ends in the events exactly when it ends in the outcome.
TEST(LevelModelTest, TheEventsOfEveryShippedLevelTellItsOutcome) {
  // The macro has to be defined when the test is compiled, and the level file is read from disk at
  // run time, so the test needs the source tree as well as the binary.
  const Data::LevelData levels = Data::LevelData::Load(std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json");
  // Guards the loops below: a short or empty list would let them finish with little or nothing
  // checked.
  ASSERT_GE(levels.level.size(), 200u);
  // Takes the board as it was before the drop, because Apply changes the board it is given and the
  // chain of power changes has to start from the old value. The where text names level and move in
  // a failure. The checks inside are not fatal, so one bad drop does not hide the others.
  auto expectTold = [](const BoardState& before, const Rules::Outcome& out, const std::string& where) {
    int power = before.power;
    int ends = 0;
    bool endTurn = false;
    for (const Rules::Event& e : out.events) {
      // Each change must start from the power the previous one left. With 10->15 followed by
      // 16->20 the second event fails, which shows a change that was made without an event telling
      // of it.
      if (e.ChangesPower()) {
        EXPECT_EQ(e.before, power) << where << ": " << Rules::ToString(out.events);
        power = e.after;
      }
      // The comparison yields a bool that is added as 0 or 1, so ends counts Won and Lost together
      // and a drop reporting both is caught.
      ends += e.kind == Rules::Event::Kind::Won || e.kind == Rules::Event::Kind::Lost;
      endTurn = endTurn || e.kind == Rules::Event::Kind::EndTurn;
    }
    EXPECT_EQ(power, out.power) << where << ": " << Rules::ToString(out.events);
    EXPECT_LE(ends, 1) << where << ": " << Rules::ToString(out.events);
    // Objects may still finish after the level has ended (a rescue freed after the win).
    Rules::Event::Kind last = Rules::Event::Kind::EndTurn;
    // Done events are skipped so that "won 1, done 2" still counts as ending in Won. Anything else
    // after the end, such as an arrow or a second rescue, becomes the last kind and fails the
    // check.
    for (const Rules::Event& e : out.events)
      if (e.kind != Rules::Event::Kind::Done) last = e.kind;
    switch (out.status) {
      case Status::Won:
        EXPECT_EQ(ends, 1) << where;
        EXPECT_EQ(last, Rules::Event::Kind::Won) << where << ": " << Rules::ToString(out.events);
        break;
      case Status::Lost:
        EXPECT_EQ(ends, 1) << where;
        EXPECT_EQ(last, Rules::Event::Kind::Lost) << where << ": " << Rules::ToString(out.events);
        break;
      case Status::Ready:
        EXPECT_EQ(ends, 0) << where;
        // The end-turn event only has to be present, not last: a boss fight, for instance, is told
        // after it.
        EXPECT_TRUE(endTurn) << where << ": " << Rules::ToString(out.events);
        break;
      // A drop is expected to be worked through completely before Apply returns, so a status of
      // Busy would mean that the hero could not be moved again.
      case Status::Busy:
        ADD_FAILURE() << where << " locks the hero";
        break;
    }
  };
  int drops = 0;
  for (size_t i = 0; i < levels.level.size(); ++i) {
    const std::string level = "level " + std::to_string(i + 1);
    // Kept const and copied for each trial, so every first drop is tried on an untouched board and
    // not on what the previous one left.
    const BoardState start = StartState(levels.level[i]);
    for (const Move& m : Rules::CandidateMoves(start)) {
      BoardState s = start;
      const Rules::Outcome out = Apply(s, m.towerId, m.floorId);
      expectTold(start, out, level + " first drop " + m.ToString());
      ++drops;
    }
    // The solver is given the level data, not the board, so replaying its moves below also checks
    // that it and Apply follow the same rules.
    const Rules::Solution win = Rules::Solve(levels.level[i]);
    // Ends the whole test, since a level without a winning order leaves nothing to replay.
    ASSERT_TRUE(win.winnable) << level;
    BoardState s = start;
    for (const Move& m : win.moves) {
      // A full copy taken before Apply changes s; a reference would show the power after the drop
      // and break the chain check.
      const BoardState before = s;
      const Rules::Outcome out = Apply(s, m.towerId, m.floorId);
      expectTold(before, out, level + " drop " + m.ToString());
      ++drops;
    }
    // Looks at the board itself rather than at the last Outcome, so the win must also have been
    // stored in the state.
    EXPECT_EQ(s.status, Status::Won) << level;
  }
  // A second guard against passing on too little work: with 200 levels it asks for more than two
  // drops per level on average.
  EXPECT_GT(drops, 400);
}

TEST(LevelModelTest, TheBuildChoosesTheTowersAndOrdersTheFloors) {
  // The pieces are placed out of order on purpose. The hero's tower 0, towers 1 and 2 and the
  // boss's tower after them make four.
  BoardState s = StartState(Level("+10").Enemy(2, 2, "+1").Enemy(1, 0, "+2").Item(2, 0, 0, "+3").Boss(6, "+9"));
  ASSERT_EQ(s.towers.size(), 4u);
  // This equals the number of towers, not the highest tower id, which is 3.
  EXPECT_EQ(s.maxTower, 4);
  EXPECT_EQ(s.playerTower, 0);
  EXPECT_EQ(s.targetTower, 1);
  EXPECT_EQ(s.step, 1);
  EXPECT_FALSE(s.towerChanged);
  // Tower returns a pointer that is null for a tower not in play, so it may be dereferenced only
  // where the tower is known to exist.
  const Rules::TowerState& t2 = *s.Tower(2);
  // Only floors that hold something are built: 0 and 2, sorted although 2 was placed first. Floor
  // 1 does not exist, so position and floorId differ here, and the floor with id 2 is at index 1.
  ASSERT_EQ(t2.floors.size(), 2u);
  EXPECT_EQ(t2.floors[0].floorId, 0);
  EXPECT_EQ(t2.floors[1].floorId, 2);
  EXPECT_TRUE(s.Tower(3)->bossTower);
  EXPECT_EQ(s.piece(s.Tower(3)->floors[0].bosses[0]).id, 7);
  EXPECT_EQ(s.HeroPlace(), (Move{0, 0}));
  EXPECT_FALSE(s.rewardLevel);
}

TEST(LevelModelTest, AnchorOrderPutsRescuesThenEnemiesLastPlacedFirstThenWeaponsThenItems) {
  // Each piece has a different text, so the texts alone reveal the order. The chest is placed last
  // to show that placing order does not decide its position.
  BoardState s = StartState(Level("+10")
                                .Enemy(1, 0, "+1", 2)
                                .Enemy(1, 0, "+2", 3)
                                .Weapon(1, 0, 1, "+4")
                                .Item(1, 0, 0, "+5")
                                .Item(1, 0, 5, "+0"));
  const Rules::FloorState& f = s.Tower(1)->floors[0];
  std::vector<std::string> texts;
  // The floor's lists hold indices, not pieces; s.piece turns an index into the piece itself.
  for (int k : f.baseItems) texts.push_back(s.piece(k).text);
  EXPECT_EQ(texts, (std::vector<std::string>{"+0", "+2", "+1", "+4", "+5"}));
  // Two orders exist side by side. baseItems lists the enemies last placed first, while enemies
  // keeps the placing order that fights follow, so +1 is met before +2. The back of items is the
  // +5 although the chest was placed after it, which fits the rule that the last item is taken
  // first.
  EXPECT_EQ(s.piece(f.enemies.front()).text, "+1");
  EXPECT_EQ(s.piece(f.items.back()).text, "+5");
}

TEST(LevelModelTest, ThreeChestsOnlyMakeARewardLevel) {
  // The chests may be spread over several floors. Two are too few, and a value item beside three
  // of them makes it an ordinary level.
  EXPECT_TRUE(StartState(Level("+1").Item(1, 0, 5, "+0").Item(1, 1, 5, "+0").Item(1, 2, 5, "+0")).rewardLevel);
  EXPECT_FALSE(StartState(Level("+1").Item(1, 0, 5, "+0").Item(1, 1, 5, "+0")).rewardLevel);
  EXPECT_FALSE(StartState(Level("+1").Item(1, 0, 5, "+0").Item(1, 1, 5, "+0").Item(1, 2, 5, "+0").Item(1, 2, 0, "+1"))
                   .rewardLevel);
}

TEST(LevelModelTest, AnEmptiedFloorMovesToTheHerosTowerEvenWhenTheHeroStandsInTheTarget) {
  // Three floors are needed to see the shift: one to leave behind, one to land on and one above
  // that must move down.
  BoardState s = StartState(Level("+10").Enemy(1, 0, "+1").Enemy(1, 1, "+2").Enemy(1, 2, "+3"));
  // The hero leaves tower 0, whose floor held nothing to clear, and stands on 1:0, which this drop
  // empties. The emptied floor is handed over only at the next landing.
  Apply(s, 1, 0);
  EXPECT_EQ(s.Tower(0)->floors.size(), 1u) << "nothing was empty before the first landing";
  EXPECT_EQ(s.HeroPlace(), (Move{1, 0}));
  Apply(s, 1, 1);
  // The hero stands in tower 1, yet playerTower is still 0, because it changes when a tower is
  // cleared and not when the hero moves. Use HeroPlace to find where the hero is.
  EXPECT_EQ(s.playerTower, 0);
  EXPECT_EQ(s.Tower(0)->floors.size(), 2u);
  // Tower 1 goes from three floors to two and tower 0 from one to two. The hero landed on 1:1,
  // which is named 1:0 afterwards.
  ASSERT_EQ(s.Tower(1)->floors.size(), 2u);
  EXPECT_EQ(s.HeroPlace(), (Move{1, 0})) << "the floors above the gap slid down";
  EXPECT_EQ(s.power, 13);
  // The enemy placed on floor 2 is now found on floor 1, so a move kept from before the shift
  // would name the wrong floor. The final drop below therefore goes to {1, 1}.
  EXPECT_EQ(s.piece(s.Tower(1)->floors[1].enemies[0]).text, "+3");
  EXPECT_EQ(Apply(s, 1, 1).status, Status::Won);
}

TEST(LevelModelTest, ASingleFloorIsNeverGivenAway) {
  BoardState s = StartState(Level("+10").Enemy(1, 0, "+1").Enemy(2, 0, "+1"));
  // Clears the only floor of tower 1. The tower is kept with that floor and becomes the hero's,
  // while the empty tower 0 is dropped, so looking it up gives null.
  Apply(s, 1, 0);
  EXPECT_EQ(s.playerTower, 1);
  EXPECT_EQ(s.targetTower, 2);
  EXPECT_EQ(s.Tower(0), nullptr) << "the hero's first tower left play";
  Apply(s, 2, 0);
  EXPECT_EQ(s.status, Status::Won);
}

// Enemies do not stop a level with three chests from being a reward level. The same two drops in
// an ordinary level would have left tower 1 with two floors.
TEST(LevelModelTest, ARewardLevelMovesNoFloors) {
  BoardState s = StartState(
      Level("+10").Enemy(1, 0, "+1").Enemy(1, 1, "+1").Item(1, 2, 5, "+0").Item(1, 2, 5, "+0").Item(1, 2, 5, "+0"));
  Apply(s, 1, 0);
  Apply(s, 1, 1);
  EXPECT_EQ(s.Tower(0)->floors.size(), 1u);
  EXPECT_EQ(s.Tower(1)->floors.size(), 3u);
  // The chests are still on floor 2, since nothing below them was taken away.
  EXPECT_EQ(Apply(s, 1, 2).status, Status::Won);
}

TEST(LevelModelTest, CandidatesAreTheTargetTowerThenTheHerosTower) {
  BoardState s = StartState(Level("+10").Enemy(1, 0, "+1").Enemy(1, 1, "+50").Enemy(2, 0, "+1"));
  // Tower 2 is missing because it is not yet under attack. Floor 1:1 is listed although 10 cannot
  // beat its +50: the list says where a drop is possible, not where it is wise.
  EXPECT_EQ(Rules::CandidateMoves(s), (std::vector<Move>{{1, 0}, {1, 1}, {0, 0}}));
  // True for a floor that holds something, even an enemy that would end the hero.
  EXPECT_TRUE(Rules::Consumes(s, {1, 1}));
  EXPECT_FALSE(Rules::Consumes(s, {0, 0}));
  // A floor that does not exist gives false here, whereas Apply throws for one.
  EXPECT_FALSE(Rules::Consumes(s, {2, 5}));
}

TEST(LevelModelTest, ADropOnAFloorNotInPlayOrAfterTheEndIsRefused) {
  BoardState s = StartState(Level("+10").Enemy(1, 0, "+1"));
  // Tower 1 has no floor 3, and the next call names a tower that does not exist. Both differ from
  // a drop on a tower that is in play but not under attack, which passes and ends the turn. The
  // refused calls leave the board playable, as the drop after them shows.
  EXPECT_THROW(Apply(s, 1, 3), std::invalid_argument);
  EXPECT_THROW(Apply(s, 4, 0), std::invalid_argument);
  Apply(s, 1, 0);
  // The same move was accepted one line earlier. It is refused now because that drop won the
  // level.
  EXPECT_THROW(Apply(s, 1, 0), std::invalid_argument);
}

TEST(LevelModelTest, TheFloorTheHeroLandsOnIsNeverHandedOver) {
  // An empty floor of the tower under attack that the hero does not stand on: landing there
  // must not hand that very floor over, or the hero would stand on a hidden floor.
  BoardState s = StartState(Level("+10").Enemy(1, 0, "+1").Enemy(1, 1, "+1").Enemy(1, 2, "+50"));
  // Indexing towers by position works here because tower 1 is still at index 1 on a fresh board.
  // The reference is used only before Apply, which can move floors and towers.
  Rules::FloorState& second = s.towers[1].floors[1];
  // The enemy is listed in both baseItems and enemies, so both have to be emptied for the floor to
  // count as empty.
  second.baseItems.clear();
  second.enemies.clear();
  Rules::Outcome out = Apply(s, 1, 1);
  EXPECT_EQ(out.status, Status::Ready);
  EXPECT_EQ(s.HeroPlace(), (Move{1, 1}));
  // All three floors remain, and tower 0 keeps its single one. Handing over 1:1 would have left
  // two floors here and two there.
  EXPECT_EQ(s.Tower(1)->floors.size(), 3u);
  EXPECT_EQ(s.Tower(0)->floors.size(), 1u);
}

TEST(LevelModelTest, TheBuildStopsWhereTheGameWould) {
  // Only the base class is asked for, so the test does not depend on which exception the number
  // parsing throws.
  EXPECT_THROW(StartState(Level("+10").Enemy(1, 0, "+x")), std::exception);
  // Filled by hand because the Level builder takes the hero's text in its constructor and so
  // cannot leave the hero out.
  Data::LevelInfo noHero;
  noHero.enemies.push_back({Data::EnemyId::Goblin, 1, 0, "+1"});
  EXPECT_THROW(StartState(noHero), std::out_of_range);
  // Tower 3 holds nothing but this weapon and the build refuses it. In the cases above, a weapon
  // alone on its floor is accepted when an enemy stands elsewhere in the same tower.
  EXPECT_THROW(StartState(Level("+10").Weapon(3, 0, 1, "+1")), std::out_of_range);
}

}  // namespace
