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

// How hard a level is to win, for a designer: how many of the orders of drops a player
// could make win, how long the shortest win is, how many first drops lose, and how many of
// the ideas a player must keep in mind stand on the level.
struct Difficulty {
  bool decided = false;      // the solver decided the level and found a win
  double winShare = 0;       // the chance that drops chosen at random among the legal ones win
  bool exact = false;        // winShare was counted over every board, not estimated
  size_t boards = 0;         // boards counted, or drops played by the random playouts
  int shortestWin = 0;       // drops in a shortest win
  int firstMoves = 0;        // first drops that change something
  int losingFirstMoves = 0;  // of those, the ones after which the level can no longer be won
  int ideas = 0;             // archers, dividers, negative items, weapons, a rescue, a boss
};

// Boards the win share is counted over before it is estimated instead, and the random
// playouts of the estimate (each from one fixed seed, so a level always measures the same).
inline constexpr size_t kShareBoardLimit = 20000;
inline constexpr int kSharePlayouts = 1000;

// The chance that a player who drops the hero on any floor it may land on (the rules'
// candidate drops), each alike likely, wins. A drop that changes nothing, or only gives the
// hero power from an arrow, can be made again at will and is not counted as a choice; one
// whose arrows cost power is. Counted exactly over every board reached when there are at
// most `boardLimit` of them, else estimated by `playouts` random games. `exact` and `work`
// say which and how much.
double WinShare(const BoardState& start, bool& exact, size_t& work, size_t boardLimit = kShareBoardLimit,
                int playouts = kSharePlayouts);

// The distinct ideas of a level, from its records (0 to 6).
int IdeaCount(const Data::LevelInfo& level);
// Whether a level holds each idea, in the order IdeaCount counts them.
std::vector<bool> Ideas(const Data::LevelInfo& level);
// The ideas' names, in the same order.
const std::vector<std::string>& IdeaNames();

// Every measure of a level; Solve's own answer with it, for whoever also needs the win.
// Throws as StartState does.
Difficulty Measure(const Data::LevelInfo& level, Solution* solution = nullptr);
// The same from the level's solution already found (Solve's, of any board limit).
Difficulty Measure(const Data::LevelInfo& level, const Solution& solution);

// "1:0 1:1 2:0", the form the simulator takes.
std::string FormatMoves(const std::vector<Move>& moves);

}  // namespace Rules
