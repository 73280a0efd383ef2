/*
 * Checks the rules for the difficulty curve, the averages per stretch of twenty levels and the
 * chart drawn from them. The measures are made up by a formula and not solved from the levels, so
 * every expected number can be worked out by hand. Falling builds a run that keeps all the rules;
 * the tests then leave it alone or spoil one thing and look for the problem that is reported.
 */
#include "tools/difficulty_curve.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Data::LevelInfo;

// `count` levels won `share(n)` of the time, a boss on every tenth, nothing else on them.
struct Levels {
  // The two lists run in parallel: entry n - 1 of each belongs to level n.
  std::vector<LevelInfo> levels;
  std::vector<Rules::Difficulty> measures;
};

Levels Falling(int count) {
  Levels run;
  for (int n = 1; n <= count; ++n) {
    LevelInfo level;
    level.Level = n;
    level.player.push_back({0, 0, 0, "+10"});
    if (n % 10 == 0) level.boss.push_back({6, 0, 0, "+5"});
    run.levels.push_back(level);
    Rules::Difficulty d;
    d.decided = true;
    // The share falls by 0.002 a level, and a level right after a boss gets 0.1 on top: level 10
    // has 0.58 and level 11 has 0.678. The n > 10 test leaves out level 1, which follows no boss.
    d.winShare = 0.6 - 0.002 * n + (n > 10 && n % 10 == 1 ? 0.1 : 0.0);
    d.shortestWin = n / 10 + 2;
    run.measures.push_back(d);
  }
  return run;
}

// Looks for a part of a message, so a case may give just its beginning and other problems may be
// listed beside it.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const std::string& p : problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

TEST(DifficultyCurveTest, AFallingRunWithBreathersKeepsTheCurve) {
  Levels run = Falling(200);
  EXPECT_EQ(Tools::CurveProblems(run.levels, run.measures), std::vector<std::string>{});
  std::vector<Tools::StretchMeans> stretches = Tools::ByStretch(run.measures);
  ASSERT_EQ(stretches.size(), 10u);
  EXPECT_EQ(stretches[1].first, 21);
  EXPECT_EQ(stretches[1].last, 40);
  // The level numbers 1 to 20 average 10.5, which gives 0.579; the one extra 0.1 spread over
  // twenty levels adds 0.005, making 0.584.
  EXPECT_NEAR(stretches[0].winShare, 0.6 - 0.002 * 10.5 + 0.1 / 20, 1e-9);  // level 11 the breather
}

// Each way a regenerated file could break the curve, made on a run that keeps it.
TEST(DifficultyCurveTest, EachBreakIsNamed) {
  struct Case {
    const char* what;
    std::function<void(Levels&)> breakIt;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"a later stretch easier than an earlier one",
       [](Levels& r) {
         // Levels 121-140 average 0.349, so a flat 0.55 is clearly easier.
         for (int n = 141; n <= 160; ++n) r.measures[n - 1].winShare = 0.55;
       },
       "levels 141-160 are won more often (0.550) than levels 121-140"},
      {"an easier stretch two later",
       [](Levels& r) {
         // Raises the average of the stretch from 0.229 to 0.274, just above the 0.269 of levels
         // 161-180.
         for (int n = 181; n <= 200; ++n) r.measures[n - 1].winShare += 0.045;
       },
       "levels 181-200 are won more often"},
      {"no breather after a boss", [](Levels& r) { r.measures[70].winShare = r.measures[69].winShare; },
       "level 71 after the boss of level 70 is no breather"},
      {"two ideas at once",
       [](Levels& r) {
         // Index 30 is level 31. No earlier level in the run has an archer or a weapon, so both
         // are new here.
         r.levels[30].enemies.push_back({Data::EnemyId::Archer, 1, 0, "+1"});
         r.levels[30].weapon.push_back({Data::WeaponId::Sword, 1, 1, "+2"});
       },
       "level 31 brings archers and weapons at once"},
      {"a level not won", [](Levels& r) { r.measures[4].decided = false; }, "level 5 is not shown winnable"},
  };
  for (const Case& c : cases) {
    // Every case spoils a fresh run, so no break carries over to the next.
    Levels run = Falling(200);
    c.breakIt(run);
    std::vector<std::string> problems = Tools::CurveProblems(run.levels, run.measures);
    EXPECT_TRUE(Mentions(problems, c.problem)) << c.what << ": " << testing::PrintToString(problems);
  }
}

TEST(DifficultyCurveTest, AShortLastStretchIsNotCompared) {
  Levels run = Falling(205);
  // These five levels are far easier than those before them, yet they do not fill a stretch of
  // twenty.
  for (int n = 201; n <= 205; ++n) run.measures[n - 1].winShare = 0.9;
  EXPECT_EQ(Tools::CurveProblems(run.levels, run.measures), std::vector<std::string>{});
  EXPECT_EQ(Tools::ByStretch(run.measures).back().first, 201);
}

TEST(DifficultyCurveTest, TheChartHasADotPerLevelAndALinePerMeasure) {
  Levels run = Falling(45);
  const std::string svg = Tools::DifficultyChart(run.measures);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  auto count = [&](const std::string& what) {
    size_t n = 0;
    // Moves on one character after each hit, which is enough because a match cannot overlap
    // itself.
    for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  // Each of the four measures has a dot per level, 180 for 45 levels, and one line.
  EXPECT_EQ(count("<circle"), 4u * 45u);
  EXPECT_EQ(count("<polyline"), 4u);
}

}  // namespace
