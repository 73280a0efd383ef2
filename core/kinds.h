// What can stand on the board, by name. The level files keep the numbers below, so a value
// is never renumbered; the level file reader turns a number into a kind and refuses one that
// names none.
#pragma once

#include <string>

namespace Data {

// The role of a board object, set in its template.
enum class ItemKind { Player = 0, Enemy = 1, Boss = 2, Item = 3, Weapon = 4 };

// The props a floor can hold.
enum class ItemId : int { Potion = 0, Trap = 1, Gem = 2, Worker = 3, Princess = 4, Chest = 5, LevelUp = 6 };
inline constexpr int kItemIds = 7;

// The looks of enemies and bosses. An enemy may wear any of them (the generator draws Brute to
// Archer); a boss of kind k wears look k + 1, so the three boss looks belong to boss kinds 6 to 8.
enum class EnemyId : int {
  Brute = 0,
  Goblin = 1,
  Orc = 2,
  Skeleton = 3,
  Wolf = 4,
  Slime = 5,
  Archer = 6,
  OgreKing = 7,
  Dragon = 8,
  Lich = 9,
};
inline constexpr int kEnemyIds = 10;

// What the hero holds, and what an armed enemy carries (Fists: unarmed). A weapon on a floor
// is one of Sword to Axe.
enum class WeaponId : int { Fists = 0, Sword = 1, Hammer = 2, Mace = 3, Dagger = 4, Axe = 5 };
inline constexpr int kWeaponIds = 6;

template <class Id>
constexpr int Index(Id id) {
  return static_cast<int>(id);
}

// The worker, the princess and the chest: taken only once their floor's guard is beaten, and
// the level is won with them.
constexpr bool IsRescue(ItemId id) { return id == ItemId::Worker || id == ItemId::Princess || id == ItemId::Chest; }

constexpr bool IsArcher(EnemyId id) { return id == EnemyId::Archer; }

// The look a boss of the level file's kind `bossKind` wears.
inline constexpr int kBossLookOffset = 1;
inline constexpr int kBossKinds = kEnemyIds - kBossLookOffset;
constexpr EnemyId BossLook(int bossKind) { return static_cast<EnemyId>(bossKind + kBossLookOffset); }
constexpr int BossKindOf(EnemyId look) { return Index(look) - kBossLookOffset; }

// Names for messages ("chest", "archer", "axe"); "kind N" for a number that names none.
std::string KindName(ItemId id);
std::string KindName(EnemyId id);
std::string KindName(WeaponId id);

}  // namespace Data
