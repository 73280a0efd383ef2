/*
 * Validates the records of a level file, searches each playable level for a winning order of
 * drops, and turns the findings into a summary and an exit status. Validation runs first because
 * it decides which levels are solved: one with a play-blocking problem is skipped, one with only a
 * doubt is still solved. The loop also gathers the measures that the optional report and chart are
 * drawn from afterwards.
 */
#include "app/check_levels_command.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "app/game_session.h"
#include "app/solve_command.h"
#include "app/usage.h"
#include "core/level_solver.h"
#include "platform/engine/whole_file.h"
#include "tools/difficulty_curve.h"
#include "tools/level_limits.h"

namespace App {
namespace {

// Counts the distinct (Tower, Floor) pairs that hold an enemy, an item or a weapon. An enemy and
// an item both at tower 1, floor 0 make one floor; the entries of level.boss add nothing.
int FloorCount(const Data::LevelInfo& level) {
  std::set<std::pair<int, int>> floors;
  auto add = [&](const auto& list) {
    for (const auto& s : list) floors.insert({s.Tower, s.Floor});
  };
  add(level.enemies);
  add(level.item);
  add(level.weapon);
  return static_cast<int>(floors.size());
}

}  // namespace

int CheckLevelsCommand(const std::vector<std::string>& args) {
  bool report = false;
  std::string chart, file;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--report") {
      report = true;
    } else if (args[i] == "--chart") {
      if (++i == args.size()) return UsageError("check-levels", "--chart needs a file");
      chart = args[i];
    } else if (args[i].rfind("-", 0) == 0) {
      return UsageError("check-levels", "unknown option '" + args[i] + "'");
    } else if (!file.empty()) {
      return UsageError("check-levels", "takes at most one level file");
    } else {
      file = args[i];
    }
  }
  if (file.empty()) {
    Engine::Result<std::string> shipped = ShippedLevelFile();
    if (!shipped) {
      std::fprintf(stderr, "spireleap check-levels: %s\n", shipped.reason().c_str());
      return 1;
    }
    file = *shipped;
  }
  const bool measure = report || !chart.empty();

  Data::LevelData data;
  if (!LoadLevelFile(file, data)) return 1;

  std::vector<Data::LevelProblem> problems = data.Validate(Tools::ShippedLimits());
  // Both hold level numbers counted from 1. A level with three blocking problems counts once, and
  // one with both kinds of problem is in both sets.
  std::set<int> faulty, doubtful;
  // A doubt (a likely typo the game still plays) fails the check but leaves the level to be
  // solved as the game would play it.
  for (const Data::LevelProblem& p : problems) {
    std::fprintf(stderr, "spireleap: %s: %s\n", file.c_str(), p.ToString().c_str());
    // A problem whose level is not above 0 enters neither set, but it still fails the check
    // through problems.empty() at the end.
    if (p.level > 0) (p.blocksPlay ? faulty : doubtful).insert(p.level);
  }

  // Shares its indexes with data.level, so a skipped level leaves a default entry instead of
  // shifting the ones after it.
  std::vector<Rules::Difficulty> measures(data.level.size());
  int winnable = 0, lost = 0, withLosingDrop = 0, fromFive = 0;
  size_t shortest = 0, longest = 0;
  for (size_t i = 0; i < data.level.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const Data::LevelInfo& level = data.level[i];
    if (faulty.count(number)) {
      std::printf("level %d: not checked, its records are faulty\n", number);
      continue;
    }
    Rules::Solution s;
    int towers = 0;
    try {
      towers = Rules::StartState(level).maxTower;
      if (measure)
        measures[i] = Rules::Measure(level, &s);
      else
        s = Rules::Solve(level);
    } catch (const std::exception& e) {
      // The checks above are meant to catch whatever stops the build; this is the last guard.
      std::printf("level %d: the board cannot be built: %s\n", number, e.what());
      ++lost;
      continue;
    }
    std::string boss = level.boss.empty() ? "none" : "kind " + std::to_string(level.boss[0].id);
    std::printf("level %d: towers %d, floors %d, enemies %zu, boss %s, ", number, towers, FloorCount(level),
                level.enemies.size(), boss.c_str());
    // Tested before winnable, since a search stopped at its limit proves neither a win nor a loss.
    // It still counts in lost, hence "not shown winnable" in the summary.
    if (s.exhausted) {
      std::printf("not decided: the search reached its limit after %zu boards (too many orders of drops)\n",
                  s.boards);
      ++lost;
      continue;
    }
    if (!s.winnable) {
      std::printf("cannot be won (%d first drops, all losing)\n", s.firstMoves);
      ++lost;
      continue;
    }
    std::printf("shortest win %zu, losing first drops %d of %d", s.moves.size(), s.losingFirstMoves, s.firstMoves);
    if (report) {
      const Rules::Difficulty& d = measures[i];
      std::string ideas;
      const std::vector<bool> has = Rules::Ideas(level);
      for (size_t k = 0; k < has.size(); ++k)
        if (has[k]) ideas += (ideas.empty() ? "" : ", ") + Rules::IdeaNames()[k];
      std::printf(", win share %.4f (%s), ideas %d%s%s%s", d.winShare, d.exact ? "counted" : "estimated", d.ideas,
                  ideas.empty() ? "" : " (", ideas.c_str(), ideas.empty() ? "" : ")");
    }
    std::printf("\n");
    ++winnable;
    // shortest starts at 0, which std::min could not leave, so the first winnable level sets it
    // outright. Wins of 7, 5 and 9 drops take it through 7, 5, 5.
    shortest = winnable == 1 ? s.moves.size() : std::min(shortest, s.moves.size());
    longest = std::max(longest, s.moves.size());
    // Only winnable levels get here, so faulty and lost ones are missing from both counts.
    if (number >= 5) {
      ++fromFive;
      if (s.losingFirstMoves > 0) ++withLosingDrop;
    }
  }

  std::printf("%zu level%s: %zu with faulty records, %zu with likely typos, %d winnable, %d not shown winnable",
              data.level.size(), data.level.size() == 1 ? "" : "s", faulty.size(), doubtful.size(), winnable, lost);
  if (winnable > 0) std::printf("; shortest wins of %zu to %zu drops", shortest, longest);
  std::printf("; %d of %d levels from 5 on have a losing first drop\n", withLosingDrop, fromFive);
  if (report) {
    std::printf("\nby twenties:\n%s", Tools::StretchTable(Tools::ByStretch(measures)).c_str());
    // The curve is the shipped levels' design, not a rule of the game: a file of one's own
    // may break it and still pass.
    for (const std::string& p : Tools::CurveProblems(data.level, measures)) std::printf("curve: %s\n", p.c_str());
  }
  bool chartWritten = true;
  if (!chart.empty()) {
    if (Engine::Result<> written = Engine::WriteWholeFile(chart, Tools::DifficultyChart(measures)); !written) {
      std::fprintf(stderr, "spireleap: %s\n", written.reason().c_str());
      chartWritten = false;
    } else {
      std::printf("wrote the difficulty chart of %zu levels to %s\n", data.level.size(), chart.c_str());
    }
  }
  // A doubt alone is enough for status 1, and so is a chart that was asked for but not written.
  // Curve problems are printed without changing the status.
  return problems.empty() && lost == 0 && chartWritten ? 0 : 1;
}

}  // namespace App
