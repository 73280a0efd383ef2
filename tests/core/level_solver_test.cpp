#include "core/level_solver.h"

#include <gtest/gtest.h>

#include "core/level_builder.h"

namespace {

using LevelTest::kDivide;
using LevelTest::kTimes;
using LevelTest::Level;
using Rules::Solve;

struct SolveCase {
  const char* name;
  Level level;
  bool winnable;
  std::string moves;  // a shortest win as the simulator takes it
  int finalPower;
  int firstMoves;
  int losingFirstMoves;
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }

class SolveTest : public testing::TestWithParam<SolveCase> {};

TEST_P(SolveTest, FindsAShortestWinAndCountsTheLosingFirstDrops) {
  const SolveCase& c = GetParam();
  Rules::Solution s = Solve(c.level.info());
  EXPECT_EQ(s.winnable, c.winnable);
  EXPECT_EQ(Rules::FormatMoves(s.moves), c.moves);
  if (c.winnable) {
    EXPECT_EQ(s.finalPower, c.finalPower);
  }
  EXPECT_EQ(s.firstMoves, c.firstMoves);
  EXPECT_EQ(s.losingFirstMoves, c.losingFirstMoves);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolveTest,
    testing::Values(SolveCase{"OneFight", Level("+5").Enemy(1, 0, "+3"), true, "1:0", 8, 1, 0},
                    SolveCase{"GrowFirst", Level("+10").Enemy(1, 0, "+15").Item(1, 1, 0, "+10"), true, "1:1 1:0", 35, 2,
                              1},
                    SolveCase{"DivideBeforeAdding",
                              Level("+10").Item(1, 0, 0, kDivide + "2").Item(1, 1, 0, "+10").Enemy(2, 0, "+14"), true,
                              "1:0 1:1 2:0", 29, 2, 1},
                    SolveCase{"MultiplyAfterAdding",
                              Level("+10").Item(1, 0, 0, kTimes + "2").Item(1, 1, 0, "+10").Enemy(2, 0, "+39"), true,
                              "1:1 1:0 2:0", 79, 2, 1},
                    SolveCase{"TheGuardedWorkerIsTheShortWay",
                              Level("+10").Enemy(1, 0, "+5").Item(1, 0, 3, "+0").Enemy(1, 1, "+3").Enemy(2, 0, "+1"),
                              true, "1:0", 15, 2, 0},
                    SolveCase{"KillTheArcherFirst", Level("+10").Archer(1, 0, "+6").Enemy(1, 1, "+1").Enemy(1, 2, "+2"),
                              true, "1:0 1:1 1:1", 19, 3, 2},
                    SolveCase{"EqualPowerNeverWins", Level("+10").Enemy(1, 0, "+10"), false, "", 0, 1, 1},
                    SolveCase{"ABossAloneOffersNoDrop", Level("+100").Boss(6, "+5"), false, "", 0, 0, 0},
                    SolveCase{"TheBossNeedsMore", Level("+10").Enemy(1, 0, "+12").Item(1, 1, 0, "+6").Boss(7, "+27"),
                              true, "1:1 1:0", 55, 2, 1}));

TEST(LevelSolverTest, TheSolutionReplaysToAWin) {
  Level level = Level("+4")
                    .Enemy(1, 0, "+3")
                    .Item(1, 1, 0, kTimes + "2")
                    .Enemy(1, 2, "+10")
                    .Archer(2, 0, "+2")
                    .Enemy(2, 1, "+20")
                    .Item(2, 1, 0, "+8");
  Rules::Solution s = Solve(level.info());
  ASSERT_TRUE(s.winnable);
  Rules::BoardState board = Rules::StartState(level);
  for (size_t i = 0; i < s.moves.size(); ++i) {
    ASSERT_EQ(board.status, Rules::Status::Ready) << "before drop " << i;
    Rules::Apply(board, s.moves[i].towerId, s.moves[i].floorId);
  }
  EXPECT_EQ(board.status, Rules::Status::Won);
  EXPECT_EQ(board.power, s.finalPower);
  EXPECT_GT(s.boards, 0u);
}

TEST(LevelSolverTest, UsefulDropsLeaveOutFloorsWithNothingLeft) {
  Rules::BoardState board = Rules::StartState(Level("+10").Enemy(1, 0, "+1").Enemy(1, 1, "+30"));
  Rules::Apply(board, 1, 0);
  EXPECT_EQ(Rules::CandidateMoves(board).size(), 3u);
  EXPECT_EQ(Rules::UsefulMoves(board), (std::vector<Rules::Move>{{1, 1}}));
}

TEST(LevelSolverTest, ABoardWhereEveryDropLosesOrChangesNothingIsNotWinnable) {
  // Too weak for the archer and the enemy left: those drops lose, and the empty floors
  // change nothing, so the search must end without a win.
  Rules::BoardState board = Rules::StartState(Level("+10").Archer(1, 0, "+8").Enemy(1, 1, "+1").Enemy(1, 2, "+30"));
  Rules::Apply(board, 1, 1);
  ASSERT_EQ(board.power, 3);
  Rules::BoardState again = board;
  EXPECT_EQ(Rules::Apply(again, 1, 0).status, Rules::Status::Lost);
  Rules::Solution s = Solve(board);
  EXPECT_FALSE(s.winnable);
  EXPECT_FALSE(s.exhausted);
  EXPECT_EQ(s.losingFirstMoves, s.firstMoves);
}

TEST(LevelSolverTest, ASearchPastItsLimitDecidesNothing) {
  Level level = Level("+10").Enemy(1, 0, "+1").Enemy(1, 1, "+2").Enemy(1, 2, "+3").Item(2, 0, 0, "+1");
  Rules::Solution limited = Solve(level.info(), 2);
  EXPECT_TRUE(limited.exhausted);
  EXPECT_FALSE(limited.winnable);
  EXPECT_TRUE(limited.moves.empty());
  Rules::Solution full = Solve(level.info());
  EXPECT_FALSE(full.exhausted);
  EXPECT_TRUE(full.winnable);
}

}  // namespace

namespace {

// One tower of `floors` floors, an enemy of +1 on each; `top`, when given, one more floor above.
Level Column(int floors, const std::string& top = "") {
  Level level("+10");
  for (int f = 0; f < floors; ++f) level.Enemy(1, f, "+1");
  if (!top.empty()) level.Enemy(1, floors, top);
  return level;
}

// The search must not try every order of drops where none can matter: a win as short as the
// board allows ends it, and an enemy the hero can never outgrow settles it at once.
TEST(LevelSolverTest, TallTowersAreDecidedWithoutTryingEveryOrder) {
  struct Case {
    int floors;
    std::string top;
    bool winnable;
  };
  for (const Case& c : {Case{16, "", true}, Case{20, "", true}, Case{100, "", true}, Case{16, "+1000", false},
                        Case{60, "+70", false}, Case{60, "+69", true}}) {
    Rules::Solution s = Solve(Column(c.floors, c.top).info());
    const std::string name = std::to_string(c.floors) + " floors, top " + c.top;
    EXPECT_FALSE(s.exhausted) << name;
    EXPECT_EQ(s.winnable, c.winnable) << name;
    if (c.winnable) {
      EXPECT_EQ(s.moves.size(), static_cast<size_t>(c.floors + (c.top.empty() ? 0 : 1))) << name;
    }
    // A chain of boards for each first drop: a square of the floors, never two to the floors.
    EXPECT_LE(s.boards, static_cast<size_t>((c.floors + 1) * (c.floors + 1))) << name;
  }
}

// Where nothing can be pruned the search stops at its budget and says it decided nothing.
TEST(LevelSolverTest, ASearchTooLargeStopsAtItsBudget) {
  // An archer whose arrows double the power leaves no ceiling on it, so the enemy on top
  // cannot be ruled out before every order of the floors below has been tried.
  Level level = Column(18, "+1000");
  level.Archer(2, 0, kTimes + "2");
  Rules::Solution s = Solve(level.info());
  EXPECT_TRUE(s.exhausted);
  EXPECT_FALSE(s.winnable);
  EXPECT_LE(s.boards, Rules::kDefaultBoardLimit);
}

}  // namespace

namespace {

struct ShareCase {
  const char* name;
  Level level;
  double share;
};

void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class WinShareTest : public testing::TestWithParam<ShareCase> {};

// Every share here is worked out by hand over the drop orders; a drop on a floor with
// nothing left (the hero's own, one already taken) is no choice, as it can be made again.
TEST_P(WinShareTest, CountsTheOrdersThatWin) {
  const ShareCase& c = GetParam();
  bool exact = false;
  size_t work = 0;
  EXPECT_DOUBLE_EQ(Rules::WinShare(Rules::StartState(c.level), exact, work), c.share);
  EXPECT_TRUE(exact);
  EXPECT_GT(work, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WinShareTest,
    testing::Values(ShareCase{"OneFightAlwaysWins", Level("+5").Enemy(1, 0, "+3"), 1.0},
                    ShareCase{"EqualPowerNeverWins", Level("+10").Enemy(1, 0, "+10"), 0.0},
                    // The enemy first loses; the item first wins.
                    ShareCase{"GrowFirst", Level("+10").Enemy(1, 0, "+15").Item(1, 1, 0, "+10"), 0.5},
                    // Enemy first: lost. +10 first: won either way. +1 first: won only by +10 next.
                    ShareCase{"HalfOfTheSecondDrops",
                              Level("+10").Enemy(1, 0, "+15").Item(1, 1, 0, "+10").Item(1, 2, 0, "+1"), 0.5},
                    // Of the three floors the enemy must come last: two orders in six.
                    ShareCase{"OneOrderOfThree",
                              Level("+10").Enemy(1, 0, "+15").Item(1, 1, 0, "+3").Item(1, 2, 0, "+3"), 1.0 / 3}));

TEST(LevelSolverTest, ATreeTooLargeIsEstimatedTheSameEveryTime) {
  Level level = Level("+10").Enemy(1, 0, "+15").Item(1, 1, 0, "+3").Item(1, 2, 0, "+3").Enemy(2, 0, "+20");
  bool exact = false;
  size_t work = 0;
  const double counted = Rules::WinShare(Rules::StartState(level), exact, work);
  ASSERT_TRUE(exact);
  const double estimated = Rules::WinShare(Rules::StartState(level), exact, work, 1);
  EXPECT_FALSE(exact);
  EXPECT_GT(work, 1000u);
  EXPECT_NEAR(estimated, counted, 0.05);
  EXPECT_EQ(Rules::WinShare(Rules::StartState(level), exact, work, 1), estimated);
}

TEST(LevelSolverTest, TheMeasureNamesEachIdeaOnce) {
  Level plain = Level("+10").Enemy(1, 0, "+3").Item(1, 1, 0, "+2");
  Level rich = Level("+10")
                   .Archer(1, 0, "+1")
                   .Item(1, 1, 0, kDivide + "2")
                   .Item(1, 2, 1, "-1")
                   .Item(2, 0, 0, "-2")
                   .Weapon(2, 1, 1, "+5")
                   .Enemy(2, 2, "+1")
                   .Item(2, 2, 3, "+0")
                   .Boss(6, "+5");
  EXPECT_EQ(Rules::IdeaCount(plain), 0);
  EXPECT_EQ(Rules::IdeaCount(rich), 6);
  EXPECT_EQ(Rules::Ideas(Level("+10").Item(1, 0, 0, "-3")),
            (std::vector<bool>{false, false, true, false, false, false}));

  Rules::Solution solution;
  Rules::Difficulty d = Rules::Measure(Level("+10").Enemy(1, 0, "+15").Item(1, 1, 0, "+10"), &solution);
  EXPECT_TRUE(d.decided);
  EXPECT_DOUBLE_EQ(d.winShare, 0.5);
  EXPECT_EQ(d.shortestWin, 2);
  EXPECT_EQ(d.losingFirstMoves, 1);
  EXPECT_EQ(d.firstMoves, 2);
  EXPECT_EQ(solution.moves.size(), 2u);
  EXPECT_FALSE(Rules::Measure(Level("+10").Enemy(1, 0, "+10")).decided);
}

}  // namespace
