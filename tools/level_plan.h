// What each level number may hold: the ideas it uses and introduces, how many towers and
// floors, and how strong the hero starts, so that the game teaches one idea at a time and
// the numbers grow from single digits to millions.
#pragma once

#include <vector>

#include "core/kinds.h"

namespace Tools {

// The kinds of floor a level is made of.
enum class RoomKind {
  Enemy,            // one enemy
  TwoEnemies,       // struck one after the other
  Plus,             // an item that adds
  Times,            // an item that multiplies
  Minus,            // an item that takes away
  Divide,           // an item that divides
  Striking,         // the item that strikes back as it is taken
  EnemyBehindItem,  // the item is taken first, the enemy on the next drop
  LevelUp,          // the level-up item
  Weapon,           // a weapon alone
  ArmedFloor,       // a weapon beside an enemy
  Archer,           // an archer alone
  ArcherGuard,      // an archer in front of an enemy
  Rescue,           // an enemy guarding a worker, a princess or a chest: beating it ends the level
  Chests,           // three chests opened at once
};

struct RoomChoice {
  RoomKind kind;
  double weight;
};

struct LevelPlan {
  int number = 1;
  long long heroPower = 5;
  int minTowers = 1, maxTowers = 1;
  int minFloors = 1, maxFloors = 1;
  std::vector<RoomChoice> pool;       // what ordinary floors are drawn from
  std::vector<RoomKind> introduce;    // each appears at least once
  std::vector<Data::ItemId> rescues;  // what a Rescue floor may hold
  double rescueChance = 0;            // chance of a Rescue floor ending the last tower
  bool boss = false;
  bool reward = false;
  bool armedLooks = false;  // enemies may show a weapon
  bool tutorial = false;    // levels 1 and 2: no losing first drop required
};

LevelPlan PlanFor(int number);

}  // namespace Tools
