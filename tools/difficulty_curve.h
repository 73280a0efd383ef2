// The difficulty of a run of levels as a designer reads it: the measures averaged by
// stretches of twenty levels, the rules the curve keeps, and a chart of it.
#pragma once

#include <string>
#include <vector>

#include "core/level_data.h"
#include "core/level_solver.h"

namespace Tools {

inline constexpr int kStretch = 20;

struct StretchMeans {
  int first = 0, last = 0;  // level numbers
  double winShare = 0, shortestWin = 0, losingFirstMoves = 0, ideas = 0;
};

// Levels 1-20, 21-40, ... (the last stretch may be shorter). `measures[i]` is level i + 1.
std::vector<StretchMeans> ByStretch(const std::vector<Rules::Difficulty>& measures);

// Where a run of levels breaks the curve, one line each, none when it keeps it: no
// stretch of twenty is won more often on average than an earlier one, the level after a
// boss is won more often than the boss level, and no two ideas arrive on the same level.
std::vector<std::string> CurveProblems(const std::vector<Data::LevelInfo>& levels,
                                       const std::vector<Rules::Difficulty>& measures);

// A table of the stretches in Markdown.
std::string StretchTable(const std::vector<StretchMeans>& stretches);

// An SVG chart of the measures against the level number, each level a dot and each
// stretch's mean a line.
std::string DifficultyChart(const std::vector<Rules::Difficulty>& measures);

}  // namespace Tools
