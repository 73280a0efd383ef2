#include "tools/level_plan.h"

#include <algorithm>
#include <cmath>

namespace Tools {
namespace {

// When each kind of floor joins the game, and how often it is drawn afterwards.
struct Idea {
  int from;
  RoomKind kind;
  double weight;
};

constexpr Idea kIdeas[] = {
    {1, RoomKind::Enemy, 4.0},           {3, RoomKind::TwoEnemies, 2.0},  {5, RoomKind::Plus, 3.0},
    {6, RoomKind::EnemyBehindItem, 2.0}, {7, RoomKind::Times, 1.5},       {11, RoomKind::Minus, 1.5},
    {13, RoomKind::Divide, 1.0},         {15, RoomKind::Striking, 1.0},   {17, RoomKind::LevelUp, 1.0},
    {21, RoomKind::Weapon, 1.5},         {23, RoomKind::ArmedFloor, 1.0}, {25, RoomKind::Archer, 2.0},
    {27, RoomKind::ArcherGuard, 1.0},
};

constexpr int kLastSteepLevel = 200;
constexpr int kArmedLooksFrom = 19;
constexpr int kWorkerFrom = 31;
constexpr int kPrincessFrom = 34;
constexpr int kChestFrom = 37;
constexpr int kRewardLevels[] = {43, 56, 68, 77, 89, 104, 116, 128, 143, 155, 167, 184, 196};

bool Introduced(int number, int from) { return number == from || number == from + 1; }

}  // namespace

LevelPlan PlanFor(int number) {
  LevelPlan plan;
  plan.number = number;
  // From 5 at level 1 to 300 thousand at level 200; what the hero gathers in a level
  // takes the late ones into the millions. Past 200 the start grows by half of level 200's
  // every 200 levels: kept on the steep curve, it would pass the highest power a level may
  // reach by level 354, and no level could be drawn from there on.
  const double steep = 5.0 * std::pow(60000.0, (std::min(number, kLastSteepLevel) - 1) / 199.0);
  plan.heroPower = std::llround(number <= kLastSteepLevel ? steep : steep * (1.0 + (number - kLastSteepLevel) / 400.0));
  plan.boss = number % 10 == 0;
  plan.reward = std::find(std::begin(kRewardLevels), std::end(kRewardLevels), number) != std::end(kRewardLevels);
  plan.armedLooks = number >= kArmedLooksFrom;

  if (number <= 2) {
    plan.tutorial = true;
    plan.minFloors = plan.maxFloors = number;
    plan.pool = {{RoomKind::Enemy, 1}};
    return plan;
  }

  if (number < 5) {
    plan.minTowers = plan.maxTowers = number - 2;
    plan.minFloors = 2;
    plan.maxFloors = 3;
  } else if (number < 12) {
    plan.maxTowers = 2;
    plan.minFloors = 2;
    plan.maxFloors = 3;
  } else if (number < 30) {
    plan.maxTowers = 3;
    plan.minFloors = 2;
    plan.maxFloors = 4;
  } else {
    plan.minTowers = 2;
    plan.maxTowers = number < 80 ? 3 : 4;
    plan.minFloors = 1;
    plan.maxFloors = 4;
  }

  for (const Idea& idea : kIdeas) {
    if (number < idea.from) continue;
    plan.pool.push_back({idea.kind, idea.weight});
    if (Introduced(number, idea.from) && idea.kind != RoomKind::Enemy) plan.introduce.push_back(idea.kind);
  }

  if (number >= kWorkerFrom) plan.rescues.push_back(Data::ItemId::Worker);
  if (number >= kPrincessFrom) plan.rescues.push_back(Data::ItemId::Princess);
  if (number >= kChestFrom) plan.rescues.push_back(Data::ItemId::Chest);
  // A rescue ends the level before any boss could be fought, so boss levels have none.
  if (!plan.boss && !plan.reward && !plan.rescues.empty()) {
    bool fresh = Introduced(number, kWorkerFrom) || Introduced(number, kPrincessFrom) || Introduced(number, kChestFrom);
    plan.rescueChance = fresh ? 1.0 : 0.3;
    if (Introduced(number, kPrincessFrom)) plan.rescues = {Data::ItemId::Princess};
    if (Introduced(number, kChestFrom)) plan.rescues = {Data::ItemId::Chest};
  }

  if (plan.reward) {
    plan.minTowers = 1;
    plan.maxTowers = 2;
    plan.minFloors = 2;
    plan.maxFloors = 3;
    plan.introduce = {RoomKind::Chests};
  }
  return plan;
}

}  // namespace Tools
