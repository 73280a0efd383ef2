#include "core/level_solver.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace Rules {

std::vector<Move> UsefulMoves(const BoardState& state) {
  std::vector<Move> useful;
  for (const Move& m : CandidateMoves(state))
    if (Consumes(state, m)) useful.push_back(m);
  return useful;
}

namespace {

size_t ObjectsLeft(const BoardState& s) {
  size_t count = 0;
  for (const TowerState& t : s.towers)
    for (const FloorState& f : t.floors)
      count += f.enemies.size() + f.bosses.size() + f.items.size() + f.weapons.size();
  return count;
}

constexpr int kNoWin = std::numeric_limits<int>::max();

// Every drop followed consumes an object or ends the level, so the boards form a graph
// without cycles and the fewest drops to a win can be memoised per board.
class Search {
 public:
  struct Exhausted {};
  explicit Search(size_t limit) : limit_(limit) {}

  int Distance(const BoardState& s) {
    std::string key = Key(s);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    if (memo_.size() >= limit_) throw Exhausted{};
    // Marked before the search below, so that a board reached again from itself (which
    // the rules should never allow) reads as no win instead of recursing for ever.
    memo_.emplace(key, kNoWin);
    int best = kNoWin;
    for (const Move& m : UsefulMoves(s)) best = std::min(best, AfterMove(s, m));
    memo_[key] = best;
    return best;
  }

  // Drops needed to win when the first one is `m`. A drop that leaves every object in
  // place (an archer's arrow hit the hero and the turn went on) is not followed: such
  // drops could repeat for ever.
  int AfterMove(const BoardState& s, const Move& m, bool followStill = false) {
    BoardState next = s;
    Apply(next, m.towerId, m.floorId);
    if (next.status == Status::Won) return 1;
    if (next.status != Status::Ready) return kNoWin;
    if (!followStill && ObjectsLeft(next) == ObjectsLeft(s)) return kNoWin;
    int rest = Distance(next);
    return rest == kNoWin ? kNoWin : rest + 1;
  }

  // The first drop on a shortest win. Boards that share a key may name their floors
  // differently, so the drop is chosen again on this board rather than remembered.
  Move Best(const BoardState& s) {
    int distance = Distance(s);
    for (const Move& m : UsefulMoves(s))
      if (AfterMove(s, m) == distance) return m;
    throw std::logic_error("no drop keeps the shortest win");
  }

  size_t Size() const { return memo_.size(); }

 private:
  size_t limit_;
  std::unordered_map<std::string, int> memo_;
};

}  // namespace

Solution Solve(const BoardState& start, size_t boardLimit) {
  Solution solution;
  if (start.status == Status::Won) {
    solution.winnable = true;
    solution.finalPower = start.power;
    return solution;
  }
  if (start.status != Status::Ready) return solution;
  Search search(boardLimit);
  BoardState s = start;
  try {
    for (const Move& m : UsefulMoves(start)) {
      ++solution.firstMoves;
      // A first drop that only costs power still leaves the level to be won from there.
      if (search.AfterMove(start, m, true) == kNoWin) ++solution.losingFirstMoves;
    }
    solution.winnable = search.Distance(start) != kNoWin;
    while (solution.winnable && s.status == Status::Ready) {
      Move m = search.Best(s);
      solution.moves.push_back(m);
      Apply(s, m.towerId, m.floorId);
    }
  } catch (const Search::Exhausted&) {
    solution = Solution{};
    solution.exhausted = true;
    solution.boards = search.Size();
    return solution;
  }
  solution.boards = search.Size();
  solution.finalPower = s.power;
  return solution;
}

Solution Solve(const Data::LevelInfo& level, size_t boardLimit) { return Solve(StartState(level), boardLimit); }

std::string FormatMoves(const std::vector<Move>& moves) {
  std::string text;
  for (const Move& m : moves) {
    if (!text.empty()) text += ' ';
    text += m.ToString();
  }
  return text;
}

}  // namespace Rules
