// Finds a shortest winning order of drops for a level, or shows that there is none, by
// searching every board the rules can reach through drops that take something off the
// board or end the level.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/level_data.h"
#include "core/level_model.h"

namespace Rules {

struct Solution {
  bool winnable = false;
  std::vector<Move> moves;   // a shortest winning order of drops, as the board names them
  int finalPower = 0;        // the hero's power once those drops are played
  int firstMoves = 0;        // first drops that change something
  int losingFirstMoves = 0;  // of those, the ones after which the level can no longer be won
  size_t boards = 0;         // distinct boards examined
  bool exhausted = false;    // the search stopped at its limit of boards: nothing is known
};

// Ten times what the hardest shipped level needs, and a search that gives up within a
// fraction of a second (the budget also counts the work, 50 units a board: a drop tried
// costs the board's size).
inline constexpr size_t kDefaultBoardLimit = 20000;

// The drops worth trying: the floors on screen that still hold something to act on.
std::vector<Move> UsefulMoves(const BoardState& state);

// Orders of objects taken multiply the boards, so the search gives up past `boardLimit`.
Solution Solve(const BoardState& start, size_t boardLimit = kDefaultBoardLimit);
// Throws as StartState does for a level the build could not make.
Solution Solve(const Data::LevelInfo& level, size_t boardLimit = kDefaultBoardLimit);

// "1:0 1:1 2:0", the form the simulator takes.
std::string FormatMoves(const std::vector<Move>& moves);

}  // namespace Rules
