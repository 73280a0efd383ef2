#include "core/level_solver.h"

#include <limits>
#include <unordered_map>

namespace Rules {

std::vector<Move> UsefulMoves(const BoardState& state) {
  std::vector<Move> useful;
  for (const Move& m : CandidateMoves(state))
    if (Consumes(state, m)) useful.push_back(m);
  return useful;
}

namespace {

constexpr int kNoWin = std::numeric_limits<int>::max();

// Every useful drop consumes an object or ends the level, so the boards form a graph
// without cycles and the fewest drops to a win can be memoised per board.
class Search {
 public:
  struct Entry {
    int distance = kNoWin;
    Move best;
  };

  int Distance(const BoardState& s) {
    std::string key = Key(s);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second.distance;
    // Marked before the search below, so that a board reached again from itself (which
    // the rules should never allow) reads as no win instead of recursing for ever.
    memo_.emplace(key, Entry{});
    Entry entry;
    for (const Move& m : UsefulMoves(s)) {
      int d = AfterMove(s, m);
      if (d < entry.distance) {
        entry.distance = d;
        entry.best = m;
      }
    }
    memo_[key] = entry;
    return entry.distance;
  }

  // Drops needed to win when the first one is `m`.
  int AfterMove(const BoardState& s, const Move& m) {
    BoardState next = s;
    Apply(next, m.towerId, m.floorId);
    if (next.status == Status::Won) return 1;
    if (next.status != Status::Ready) return kNoWin;
    int rest = Distance(next);
    return rest == kNoWin ? kNoWin : rest + 1;
  }

  const Entry& At(const BoardState& s) const { return memo_.at(Key(s)); }
  size_t Size() const { return memo_.size(); }

 private:
  std::unordered_map<std::string, Entry> memo_;
};

}  // namespace

Solution Solve(const BoardState& start) {
  Solution solution;
  if (start.status == Status::Won) {
    solution.winnable = true;
    solution.finalPower = start.power;
    return solution;
  }
  if (start.status != Status::Ready) return solution;
  Search search;
  for (const Move& m : UsefulMoves(start)) {
    ++solution.firstMoves;
    if (search.AfterMove(start, m) == kNoWin) ++solution.losingFirstMoves;
  }
  solution.winnable = search.Distance(start) != kNoWin;
  solution.boards = search.Size();
  if (!solution.winnable) return solution;
  BoardState s = start;
  while (s.status == Status::Ready) {
    Move m = search.At(s).best;
    solution.moves.push_back(m);
    Apply(s, m.towerId, m.floorId);
  }
  solution.finalPower = s.power;
  return solution;
}

Solution Solve(const Data::LevelInfo& level) { return Solve(StartState(level)); }

std::string FormatMoves(const std::vector<Move>& moves) {
  std::string text;
  for (const Move& m : moves) {
    if (!text.empty()) text += ' ';
    text += m.ToString();
  }
  return text;
}

}  // namespace Rules
