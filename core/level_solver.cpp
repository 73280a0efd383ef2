#include "core/level_solver.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <unordered_map>

#include "core/game_utils.h"
#include "core/rules.h"

namespace Rules {

using Core::GameUtils;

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

// The search's budget is counted in boards and in work, the sum over drops tried of the
// board's size: a board of many floors with many drops costs far more than a small one.
constexpr size_t kWorkPerBoard = 50;

// A worker, princess or chest is still on the board: it can end the level at once.
bool AnyRescue(const BoardState& s) {
  for (const TowerState& t : s.towers)
    for (const FloorState& f : t.floors)
      for (int item : f.items)
        if (s.piece(item).Rescue()) return true;
  return false;
}

// Drops a win needs at least. A drop takes objects off one floor only (the one landed on;
// the boss falls to the camera's arrival), and the level is won when no floor outside the
// boss tower holds anything, so each such floor costs a drop. A rescue or a chest can win
// the level at once, whatever is left.
int LowerBound(const BoardState& s) {
  if (AnyRescue(s)) return 1;
  int floors = 0;
  for (const TowerState& t : s.towers)
    if (!t.bossTower)
      for (const FloorState& f : t.floors) floors += f.EmptyFloor() ? 0 : 1;
  return std::max(floors, 1);
}

constexpr std::int64_t kMaxPower = std::numeric_limits<std::int32_t>::max();

// How far from 0 the power can ever get, or nothing when it could pass the 32-bit range and
// wrap. Every object left counts with its number's size, an archer's once for each turn
// check that can still come (one per object done) and once for its blow's arrow.
std::optional<std::int64_t> PowerReach(const BoardState& s) {
  std::int64_t turns = 2;
  for (const TowerState& t : s.towers)
    for (const FloorState& f : t.floors) turns += static_cast<std::int64_t>(f.baseItems.size());
  std::int64_t reach = s.power < 0 ? -static_cast<std::int64_t>(s.power) : s.power;
  if (reach > kMaxPower) return std::nullopt;
  std::vector<std::int64_t> factors;
  for (const TowerState& t : s.towers)
    for (const FloorState& f : t.floors)
      for (const auto* list : {&f.enemies, &f.bosses, &f.items, &f.weapons})
        for (int k : *list) {
          const Piece& p = s.piece(k);
          const std::string op = GameUtils::Symbol(p.text);
          const std::int64_t size = p.stat < 0 ? -static_cast<std::int64_t>(p.stat) : p.stat;
          const std::int64_t times = p.Archer() ? turns + 1 : 1;
          if (op == "+" || op == "-") reach += size * times;
          if (op == "\u00D7" && size >= 2)
            for (std::int64_t i = 0; i < times && i < 32; ++i) factors.push_back(size);
          if (reach > kMaxPower) return std::nullopt;
        }
  for (std::int64_t f : factors) {
    reach *= f;
    if (reach > kMaxPower) return std::nullopt;
  }
  return reach;
}

// The most power the hero could have when it faces `opponent`, or nothing when there is no
// such bound: every other object left applied once in the kindest order (gains first, then
// the multipliers), the harmful ones skipped. An archer whose arrow can raise the power can
// shoot again at every turn, and a power past the 32-bit range could wrap to anything. A
// multiplier or divider below zero can turn a power below zero into a gain; with one left
// only the power's reach bounds it.
std::optional<std::int64_t> PowerCeiling(const BoardState& s, int opponent) {
  const std::optional<std::int64_t> reach = PowerReach(s);
  if (!reach) return std::nullopt;
  std::int64_t power = std::max(s.power, 0);
  std::vector<std::int64_t> factors;
  bool flips = false;
  for (const TowerState& t : s.towers)
    for (const FloorState& f : t.floors)
      for (const auto* list : {&f.enemies, &f.bosses, &f.items, &f.weapons})
        for (int k : *list) {
          const Piece& p = s.piece(k);
          if (k == opponent) continue;
          const std::string op = GameUtils::Symbol(p.text);
          const std::int64_t n = p.stat;
          if (p.kind == Data::ItemKind::Enemy && p.Archer()) {
            const bool arrowRaises = ((op == "+" || op == "-") && n < 0) || (op == "\u00D7" && n >= 2);
            if (arrowRaises) return std::nullopt;
          }
          if ((op == "\u00D7" || op == "\u00F7") && n < 0) flips = true;
          if ((op == "+" && n > 0) || (op == "-" && n < 0)) power += n > 0 ? n : -n;
          if (op == "\u00D7" && n >= 2) factors.push_back(n);
        }
  if (flips) return reach;
  if (power > kMaxPower) return std::nullopt;
  for (std::int64_t f : factors) {
    power *= f;
    if (power > kMaxPower) return std::nullopt;
  }
  return power;
}

// No win is left: the boss, or an enemy that must fall for its floor to empty, is stronger
// than the hero can ever become, and no rescue or chest can end the level first. (An archer
// can fall to the hero's dodge whatever the powers; a floor of three items or more empties
// when it is opened.)
bool Hopeless(const BoardState& s) {
  if (AnyRescue(s)) return false;
  auto unbeatable = [&](int opponent) {
    const std::optional<std::int64_t> ceiling = PowerCeiling(s, opponent);
    // The ceiling is within the 32-bit range (it is none past it).
    return ceiling && !Beats(static_cast<int>(*ceiling), s.piece(opponent).stat);
  };
  for (const TowerState& t : s.towers)
    for (const FloorState& f : t.floors) {
      for (int b : f.bosses)
        if (unbeatable(b)) return true;
      if (t.bossTower || f.items.size() > 2) continue;
      for (int e : f.enemies)
        if (!s.piece(e).Archer() && unbeatable(e)) return true;
    }
  return false;
}

// Every drop followed consumes an object or ends the level, so the boards form a graph
// without cycles and the fewest drops to a win can be memoised per board.
class Search {
 public:
  struct Exhausted {};
  explicit Search(size_t limit) : limit_(limit) {}

  int Distance(const BoardState& s) {
    std::string key = Key(s);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    if (memo_.size() >= limit_ || work_ >= limit_ * kWorkPerBoard) throw Exhausted{};
    // Marked before the search below, so that a board reached again from itself (which
    // the rules should never allow) reads as no win instead of recursing for ever.
    memo_.emplace(key, kNoWin);
    if (Hopeless(s)) return kNoWin;
    int best = kNoWin;
    // Once a win as short as the bound is found no other drop can beat it: the distance is
    // exact either way, and easy boards cost one path instead of every order of drops.
    const int bound = LowerBound(s);
    for (const Move& m : UsefulMoves(s)) {
      best = std::min(best, AfterMove(s, m));
      if (best <= bound) break;
    }
    memo_[key] = best;
    return best;
  }

  // Drops needed to win when the first one is `m`. A drop that leaves every object in
  // place (an archer's arrow hit the hero and the turn went on) is not followed: such
  // drops could repeat for ever.
  int AfterMove(const BoardState& s, const Move& m, bool followStill = false) {
    // A drop costs about as much as the board is large: copying it, playing it, naming it.
    work_ += s.pieces->size() + 8;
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
  size_t Work() const { return work_; }

 private:
  size_t limit_;
  size_t work_ = 0;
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

namespace {

// The boards a drop leads to, as a random player sees them: the drop ended the level,
// took something, or cost power; anything else the player can undo by dropping again.
enum class Drop { Won, Lost, Goes, Again };

Drop Play(const BoardState& s, const Move& m, BoardState& next) {
  next = s;
  Apply(next, m.towerId, m.floorId);
  if (next.status == Status::Won) return Drop::Won;
  if (next.status != Status::Ready) return Drop::Lost;
  if (ObjectsLeft(next) != ObjectsLeft(s) || next.power < s.power) return Drop::Goes;
  return Drop::Again;
}

// Each drop followed takes an object or lowers the power, so no board comes back.
class ShareCount {
  static constexpr int kDeepest = 1000;

 public:
  struct TooMany {};
  explicit ShareCount(size_t limit) : limit_(limit) {}

  double Share(const BoardState& s, int depth = 0) {
    std::string key = Key(s);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    // Deep chains (a strong hero bled by arrows a point at a time) are left to the playouts
    // rather than to the stack.
    if (memo_.size() >= limit_ || depth > kDeepest) throw TooMany{};
    memo_.emplace(key, 0.0);
    if (Hopeless(s)) return 0.0;
    double sum = 0;
    int choices = 0;
    BoardState next;
    for (const Move& m : CandidateMoves(s)) {
      const Drop d = Play(s, m, next);
      if (d == Drop::Again) continue;
      ++choices;
      if (d == Drop::Won) sum += 1;
      if (d == Drop::Goes) sum += Share(next, depth + 1);
    }
    const double share = choices == 0 ? 0.0 : sum / choices;
    memo_[key] = share;
    return share;
  }

  size_t Size() const { return memo_.size(); }

 private:
  size_t limit_;
  std::unordered_map<std::string, double> memo_;
};

// Far more drops than any level takes: a game that runs this long counts as not won.
constexpr int kLongestPlayout = 400;

}  // namespace

double WinShare(const BoardState& start, bool& exact, size_t& work, size_t boardLimit, int playouts) {
  exact = true;
  work = 0;
  if (start.status != Status::Ready) return start.status == Status::Won ? 1.0 : 0.0;
  ShareCount count(boardLimit);
  try {
    const double share = count.Share(start);
    work = count.Size();
    return share;
  } catch (const ShareCount::TooMany&) {
  }
  exact = false;
  // A fixed seed and a draw by remainder rather than a standard distribution, whose
  // draws differ between libraries: the estimate is the same on every machine.
  std::mt19937_64 random(0x5eedULL);
  int wins = 0;
  BoardState next;
  for (int p = 0; p < playouts; ++p) {
    BoardState s = start;
    for (int drops = 0; drops < kLongestPlayout && s.status == Status::Ready; ++drops) {
      std::vector<Move> moves = CandidateMoves(s);
      bool went = false;
      while (!moves.empty() && !went) {
        const size_t pick = static_cast<size_t>(random() % moves.size());
        ++work;
        if (Play(s, moves[pick], next) == Drop::Again) {
          moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(pick));
          continue;
        }
        s = std::move(next);
        went = true;
      }
      if (!went) break;
    }
    wins += s.status == Status::Won ? 1 : 0;
  }
  return playouts > 0 ? static_cast<double>(wins) / playouts : 0.0;
}

const std::vector<std::string>& IdeaNames() {
  static const std::vector<std::string> names = {"archers", "dividers", "negative items", "weapons", "rescue", "boss"};
  return names;
}

std::vector<bool> Ideas(const Data::LevelInfo& level) {
  auto anyItem = [&](auto test) { return std::any_of(level.item.begin(), level.item.end(), test); };
  const std::string divide = "\u00F7";
  return {
      std::any_of(level.enemies.begin(), level.enemies.end(),
                  [](const Data::EnemyInfo& e) { return Data::IsArcher(e.id); }),
      anyItem([&](const Data::ItemInfo& i) { return i.Dame.rfind(divide, 0) == 0; }),
      anyItem([](const Data::ItemInfo& i) { return i.Dame.rfind("-", 0) == 0; }),
      !level.weapon.empty(),
      anyItem([](const Data::ItemInfo& i) { return Data::IsRescue(i.id); }),
      !level.boss.empty(),
  };
}

int IdeaCount(const Data::LevelInfo& level) {
  const std::vector<bool> ideas = Ideas(level);
  return static_cast<int>(std::count(ideas.begin(), ideas.end(), true));
}

Difficulty Measure(const Data::LevelInfo& level, Solution* solution) {
  Solution s = Solve(level);
  Difficulty d = Measure(level, s);
  if (solution) *solution = std::move(s);
  return d;
}

Difficulty Measure(const Data::LevelInfo& level, const Solution& s) {
  Difficulty d;
  const BoardState start = StartState(level);
  d.ideas = IdeaCount(level);
  d.decided = !s.exhausted && s.winnable;
  d.shortestWin = static_cast<int>(s.moves.size());
  d.firstMoves = s.firstMoves;
  d.losingFirstMoves = s.losingFirstMoves;
  if (d.decided) d.winShare = WinShare(start, d.exact, d.boards);
  return d;
}

std::string FormatMoves(const std::vector<Move>& moves) {
  std::string text;
  for (const Move& m : moves) {
    if (!text.empty()) text += ' ';
    text += m.ToString();
  }
  return text;
}

}  // namespace Rules
