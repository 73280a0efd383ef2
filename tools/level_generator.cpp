#include "tools/level_generator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/level_limits.h"

namespace Tools {
namespace {

constexpr int kAttempts = 400;
constexpr size_t kLongestWin = 24;
constexpr size_t kMostBoards = 100000;
constexpr long long kHighestPower = 1500000000;
// Drawings measured for each level at most: more come nearer the curve, and cost as many
// measures. The first within a fifth of its target on the scale of ratios is taken.
constexpr int kCandidates = 12;
// Past the shipped levels, where drawings are larger and fail more often, fewer are measured:
// those levels keep the curve's shape more loosely and a thousand are made in seconds.
constexpr int kLateCandidates = 3;
const double kNear = std::log(1.2);

const std::string kTimes = "\u00D7";
const std::string kDivide = "\u00F7";

// Two significant digits from 20 on, so labels read 4.6K rather than 4.57K.
long long Nice(double x) {
  if (x < 20) return std::max<long long>(1, std::llround(x));
  double magnitude = std::pow(10.0, std::floor(std::log10(x)) - 1);
  return std::llround(std::round(x / magnitude) * magnitude);
}

std::string Plus(long long v) { return "+" + std::to_string(v); }

// Draws the floors of one level along an intended order of drops, choosing every number
// from the power the hero would have at that point, so the intended order wins and most
// others come too early for some enemy.
class Builder {
 public:
  Builder(const LevelPlan& plan, LevelRandom& random) : plan_(plan), r_(random), power_(plan.heroPower) {}

  std::optional<Data::LevelInfo> Build() {
    info_.Level = plan_.number;
    info_.player.push_back({0, 0, 0, Plus(plan_.heroPower), Data::WeaponId::Fists});
    int towers = r_.Range(plan_.minTowers, plan_.maxTowers);
    std::vector<std::vector<RoomKind>> rooms(towers);
    for (auto& tower : rooms) {
      int floors = r_.Range(plan_.minFloors, plan_.maxFloors);
      for (int f = 0; f < floors; ++f) tower.push_back(DrawRoom());
    }
    int rescueFloor = -1;
    if (r_.Chance(plan_.rescueChance)) rescueFloor = r_.Range(0, static_cast<int>(rooms.back().size()) - 1);
    PlaceIntroductions(rooms, rescueFloor);
    if (rescueFloor >= 0) rooms.back()[rescueFloor] = RoomKind::Rescue;

    for (int t = 0; t < towers; ++t) {
      std::vector<int> order(rooms[t].size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
      r_.Shuffle(order);
      if (t + 1 == towers && rescueFloor >= 0) {
        order.erase(std::find(order.begin(), order.end(), rescueFloor));
        order.push_back(rescueFloor);
      }
      // Every archer of the tower shoots from the first drop on until it is reached.
      archers_.clear();
      archerStats_.clear();
      for (size_t f = 0; f < rooms[t].size(); ++f)
        if (rooms[t][f] == RoomKind::Archer || rooms[t][f] == RoomKind::ArcherGuard) {
          long long a = std::max<long long>(1, Share(0.06, 0.2));
          archerStats_[static_cast<int>(f)] = a;
          archers_.push_back(a);
        }
      for (int f : order)
        if (!Fill(rooms[t][f], t + 1, f)) return std::nullopt;
    }
    if (plan_.boss) {
      long long boss = EnemyStat(0.55, 0.85);
      if (boss < 1) return std::nullopt;
      const int kind = r_.Range(Data::BossKindOf(Data::EnemyId::OgreKing), Data::BossKindOf(Data::EnemyId::Lich));
      info_.boss.push_back({kind, 0, 0, Plus(boss), Data::WeaponId::Fists});
    }
    return info_;
  }

 private:
  RoomKind DrawRoom() {
    if (plan_.reward) {
      static const std::vector<double> weights = {3, 1.5, 2};
      static const RoomKind kinds[] = {RoomKind::Enemy, RoomKind::TwoEnemies, RoomKind::Chests};
      return kinds[r_.Weighted(weights)];
    }
    std::vector<double> weights;
    for (const RoomChoice& c : plan_.pool) weights.push_back(c.weight);
    return plan_.pool[r_.Weighted(weights)].kind;
  }

  // Each idea the level introduces takes a floor of its own.
  void PlaceIntroductions(std::vector<std::vector<RoomKind>>& rooms, int rescueFloor) {
    std::vector<std::pair<int, int>> slots;
    for (size_t t = 0; t < rooms.size(); ++t)
      for (size_t f = 0; f < rooms[t].size(); ++f)
        if (!(t + 1 == rooms.size() && static_cast<int>(f) == rescueFloor))
          slots.emplace_back(static_cast<int>(t), static_cast<int>(f));
    r_.Shuffle(slots);
    for (size_t i = 0; i < plan_.introduce.size() && i < slots.size(); ++i)
      rooms[slots[i].first][slots[i].second] = plan_.introduce[i];
  }

  long long EnemyStat(double lo, double hi) {
    if (power_ <= 1) return 0;
    long long s = Nice(static_cast<double>(power_) * r_.Real(lo, hi));
    return std::clamp<long long>(s, 1, power_ - 1);
  }
  long long Share(double lo, double hi) { return Nice(static_cast<double>(power_) * r_.Real(lo, hi)); }

  // The archers still standing in this tower shoot after every finished object.
  void Volley() {
    for (long long a : archers_) power_ -= a;
  }

  // Any enemy but the archer, which only comes with its own floors.
  Data::EnemyId EnemyKind() {
    return static_cast<Data::EnemyId>(r_.Range(Data::Index(Data::EnemyId::Brute), Data::Index(Data::EnemyId::Slime)));
  }
  Data::WeaponId AnyWeapon() {
    return static_cast<Data::WeaponId>(r_.Range(Data::Index(Data::WeaponId::Sword), Data::Index(Data::WeaponId::Axe)));
  }
  Data::WeaponId Look() { return plan_.armedLooks && r_.Chance(0.2) ? AnyWeapon() : Data::WeaponId::Fists; }

  void AddEnemy(int tower, int floor, long long stat, Data::EnemyId kind) {
    info_.enemies.push_back({kind, tower, floor, Plus(stat), Data::IsArcher(kind) ? Data::WeaponId::Fists : Look()});
  }
  void AddItem(int tower, int floor, Data::ItemId id, const std::string& text) {
    info_.item.push_back({id, tower, floor, text, Data::WeaponId::Fists});
  }

  bool Fight(int tower, int floor, double lo, double hi, Data::EnemyId kind) {
    long long s = EnemyStat(lo, hi);
    if (s < 1) return false;
    AddEnemy(tower, floor, s, kind);
    power_ += s;
    Volley();
    return true;
  }

  Data::ItemId ValueItemKind() { return r_.Chance(0.5) ? Data::ItemId::Potion : Data::ItemId::Gem; }

  void Take(int tower, int floor, Data::ItemId id, const std::string& text) {
    AddItem(tower, floor, id, text);
    if (text.rfind("+", 0) == 0)
      power_ += std::stoll(text.substr(1));
    else if (text.rfind("-", 0) == 0)
      power_ -= std::stoll(text.substr(1));
    else if (text.rfind(kTimes, 0) == 0)
      power_ *= std::stoll(text.substr(kTimes.size()));
    else if (text.rfind(kDivide, 0) == 0)
      power_ /= std::stoll(text.substr(kDivide.size()));
    Volley();
  }

  // A potion or a gem worth the text, its kind drawn after its worth. The order is spelled out
  // here because the arguments of one call are evaluated in an order each compiler picks (g++
  // and clang differ), and the shipped levels were made with the worth drawn first.
  void TakeValue(int tower, int floor, const std::string& text) { Take(tower, floor, ValueItemKind(), text); }

  std::string Gain(double lo, double hi) { return Plus(Share(lo, hi)); }
  std::string Multiplier() { return kTimes + (r_.Chance(0.15) ? "3" : "2"); }

  bool Fill(RoomKind kind, int tower, int floor) {
    switch (kind) {
      case RoomKind::Enemy:
        return Fight(tower, floor, 0.3, 0.75, EnemyKind());
      case RoomKind::TwoEnemies:
        return Fight(tower, floor, 0.2, 0.45, EnemyKind()) && Fight(tower, floor, 0.35, 0.7, EnemyKind());
      case RoomKind::Plus:
        TakeValue(tower, floor, Gain(0.2, 0.6));
        break;
      case RoomKind::Times:
        TakeValue(tower, floor, Multiplier());
        break;
      case RoomKind::Minus:
        TakeValue(tower, floor, "-" + std::to_string(Share(0.15, 0.45)));
        break;
      case RoomKind::Divide:
        TakeValue(tower, floor, kDivide + (r_.Chance(0.2) ? "3" : "2"));
        break;
      case RoomKind::EnemyBehindItem:
        // A landing takes the item before it fights.
        TakeValue(tower, floor, Gain(0.2, 0.5));
        return Fight(tower, floor, 0.4, 0.75, EnemyKind());
      case RoomKind::Striking:
        Take(tower, floor, Data::ItemId::Trap,
             r_.Chance(0.7) ? "-" + std::to_string(Share(0.15, 0.45)) : Gain(0.2, 0.5));
        break;
      case RoomKind::LevelUp:
        Take(tower, floor, Data::ItemId::LevelUp, r_.Chance(0.5) ? Multiplier() : Gain(0.4, 0.8));
        break;
      case RoomKind::Weapon:
      case RoomKind::ArmedFloor: {
        std::string text = r_.Chance(0.2) ? kTimes + "2" : Gain(0.3, 0.7);
        info_.weapon.push_back({AnyWeapon(), tower, floor, text, Data::WeaponId::Fists});
        if (text[0] == '+')
          power_ += std::stoll(text.substr(1));
        else
          power_ *= 2;
        Volley();
        if (kind == RoomKind::ArmedFloor) return Fight(tower, floor, 0.4, 0.75, EnemyKind());
        break;
      }
      case RoomKind::Archer:
      case RoomKind::ArcherGuard: {
        long long a = archerStats_.at(floor);
        if (a >= power_) return false;
        archers_.erase(std::find(archers_.begin(), archers_.end(), a));
        AddEnemy(tower, floor, a, Data::EnemyId::Archer);
        power_ += a;
        Volley();
        if (kind == RoomKind::ArcherGuard) return Fight(tower, floor, 0.3, 0.6, EnemyKind());
        break;
      }
      case RoomKind::Rescue: {
        long long s = EnemyStat(0.6, 0.9);
        if (s < 1) return false;
        AddEnemy(tower, floor, s, EnemyKind());
        AddItem(tower, floor,
                plan_.rescues[static_cast<size_t>(r_.Range(0, static_cast<int>(plan_.rescues.size()) - 1))], "+0");
        break;
      }
      case RoomKind::Chests:
        for (int i = 0; i < 3; ++i) AddItem(tower, floor, Data::ItemId::Chest, "+0");
        break;
    }
    return power_ >= 1 && power_ <= kHighestPower;
  }

  // Archers of the tower being drawn that the intended order has not reached yet.
  std::vector<long long> archers_;
  std::map<int, long long> archerStats_;
  const LevelPlan& plan_;
  LevelRandom& r_;
  long long power_;
  Data::LevelInfo info_;
};

}  // namespace

std::optional<Data::LevelInfo> LevelGenerator::Draw(const LevelPlan& plan, LevelRandom& random) {
  return Builder(plan, random).Build();
}

std::string LevelGenerator::Shape(const Data::LevelInfo& level) {
  std::map<std::pair<int, int>, std::vector<std::string>> floors;
  for (const auto& e : level.enemies) floors[{e.Tower, e.Floor}].push_back(Data::IsArcher(e.id) ? "a" : "e");
  for (const auto& i : level.item) {
    std::string op = i.Dame.substr(0, i.Dame[0] == '+' || i.Dame[0] == '-' ? 1 : 2);
    floors[{i.Tower, i.Floor}].push_back("i" + std::to_string(Data::Index(i.id)) + (Data::IsRescue(i.id) ? "" : op));
  }
  for (const auto& w : level.weapon) floors[{w.Tower, w.Floor}].push_back("w" + w.Dame.substr(0, 1));
  std::string shape = level.boss.empty() ? "" : "B";
  int tower = 0;
  for (auto& [place, objects] : floors) {
    std::sort(objects.begin(), objects.end());
    if (place.first != tower) {
      shape += "|";
      tower = place.first;
    }
    shape += "[";
    for (const std::string& o : objects) shape += o;
    shape += "]";
  }
  return shape;
}

GeneratedLevel LevelGenerator::Make(int number, double targetShare, double above) {
  const LevelPlan plan = PlanFor(number);
  Data::LevelLimits limits = ShippedLimits();
  limits.levelCount = 0;
  const bool wantLosing = !plan.tutorial && number >= 5 && !plan.reward;
  std::optional<GeneratedLevel> fallback;
  // Nearness on a scale of ratios: 0.02 against 0.01 is as far off as 0.4 against 0.2.
  const double target = std::log(targetShare);
  // Once the ideas are all in, a level should combine more of them the further it is: a
  // drawing short of that counts as if farther from its target.
  const int wantedIdeas = number < 40 ? 0 : std::min(4, 2 + (number - 40) / 40);
  auto missing = [&](const GeneratedLevel& g) { return std::max(0, wantedIdeas - g.difficulty.ideas); };
  auto distance = [&](const GeneratedLevel& g) {
    const double off = std::abs(std::log(std::max(g.difficulty.winShare, 1e-4)) - target) + 0.15 * missing(g);
    return g.difficulty.winShare > above ? off : off + 100.0;
  };
  std::vector<GeneratedLevel> candidates;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    LevelRandom random(
        LevelRandom::Mix(seed_, static_cast<std::uint64_t>(number), static_cast<std::uint64_t>(attempt)));
    std::optional<Data::LevelInfo> drawn = Draw(plan, random);
    if (!drawn) continue;
    GeneratedLevel made;
    made.info = std::move(*drawn);
    made.attempts = attempt + 1;
    Data::LevelData one;
    one.level = {made.info};
    if (!one.Validate(limits).empty()) continue;
    std::string shape = Shape(made.info);
    if (std::find(shapes_.begin(), shapes_.end(), shape) != shapes_.end()) continue;
    made.solution = Rules::Solve(made.info, kMostBoards);
    const Rules::Solution& s = made.solution;
    if (!s.winnable || s.finalPower <= 0 || s.moves.size() > kLongestWin) continue;
    if (number >= 3 && s.moves.size() < 2) continue;
    if (wantLosing && s.losingFirstMoves == 0) {
      if (!fallback) fallback = made;
      continue;
    }
    made.difficulty = Rules::Measure(made.info, made.solution);
    const bool near = distance(made) < kNear;
    candidates.push_back(std::move(made));
    const int most = number <= kShippedLevels ? kCandidates : kLateCandidates;
    if (near || candidates.size() >= static_cast<size_t>(most)) break;
  }
  if (candidates.empty()) {
    if (!fallback)
      throw GenerationError("level " + std::to_string(number) + ": no winnable level in " + std::to_string(kAttempts) +
                            " drawings");
    fallback->difficulty = Rules::Measure(fallback->info, fallback->solution);
    candidates.push_back(std::move(*fallback));
  }
  auto best =
      std::min_element(candidates.begin(), candidates.end(),
                       [&](const GeneratedLevel& a, const GeneratedLevel& b) { return distance(a) < distance(b); });
  shapes_.push_back(Shape(best->info));
  return std::move(*best);
}

double LevelGenerator::TargetShare(int number) {
  const LevelPlan plan = PlanFor(number);
  // From one in two early on to one in six at level 200, evenly on the scale of ratios;
  // past 200 the fall slows as the powers' growth does.
  const double along = number <= 200 ? (number - 1) / 199.0 : 1.0 + (number - 200) / 800.0;
  double share = 0.5 * std::pow(0.35, along);
  if (plan.boss) share *= 0.7;
  if (number > 10 && number % 10 == 1) share *= 2.5;  // the breather after a boss
  return std::min(share, 0.9);
}

namespace {
// What a reward level's chests are expected to give away: most orders open them.
constexpr double kRewardShare = 0.6;
constexpr int kStretchLength = 20;

bool Breather(int number) { return number > 10 && number % 10 == 1; }
// Levels whose target the rest of their stretch does not move: a breather stays one, and
// a reward level is as easy as its chests make it.
bool Fixed(int number) { return Breather(number) || PlanFor(number).reward; }
}  // namespace

// A stretch of twenty levels should be won as often on average as its levels' targets say,
// though its reward levels are easy and a drawing seldom hits its target: the levels
// still to come in the stretch share what the ones before left over or took too much of,
// each in proportion to its own target.
std::vector<GeneratedLevel> LevelGenerator::Generate(int count) {
  shapes_.clear();
  std::vector<GeneratedLevel> levels;
  for (int n = 1; n <= count; ++n) {
    const int first = (n - 1) / kStretchLength * kStretchLength + 1;
    // The whole stretch whatever the count, so that fewer levels are the first of more.
    const int last = first + kStretchLength - 1;
    double left = 0;
    for (int k = first; k <= last; ++k) left += TargetShare(k);
    for (int k = first; k < n; ++k) left -= levels[static_cast<size_t>(k - 1)].difficulty.winShare;
    double ahead = 0;
    for (int k = n; k <= last; ++k) {
      if (PlanFor(k).reward)
        left -= kRewardShare;
      else if (Breather(k))
        left -= TargetShare(k);
      else
        ahead += TargetShare(k);
    }
    double target = TargetShare(n);
    if (!Fixed(n) && ahead > 0) target = std::clamp(left * target / ahead, 0.25 * target, 0.95);
    // The level after a boss is won more often than the boss level, whatever its target.
    const double above = Breather(n) ? levels.back().difficulty.winShare : -1.0;
    levels.push_back(Make(n, target, above));
  }
  return levels;
}

}  // namespace Tools
