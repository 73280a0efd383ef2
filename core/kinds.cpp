/*
 * Turns item, enemy and weapon kinds into words for messages. Each table is indexed by the enum's
 * number, so its entries must stay in the order of the enum in the header.
 */
#include "core/kinds.h"

#include <array>

namespace Data {
namespace {

constexpr std::array<const char*, kItemIds> kItemNames{"potion",   "trap",  "gem",          "worker",
                                                       "princess", "chest", "level-up star"};
constexpr std::array<const char*, kEnemyIds> kEnemyNames{"brute", "goblin", "orc",       "skeleton", "wolf",
                                                         "slime", "archer", "ogre king", "dragon",   "lich"};
constexpr std::array<const char*, kWeaponIds> kWeaponNames{"fists", "sword", "hammer", "mace", "dagger", "axe"};

template <class Id, size_t N>
std::string NameIn(const std::array<const char*, N>& names, Id id) {
  const int i = Index(id);
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (i >= 0 && i < static_cast<int>(N)) return names[static_cast<size_t>(i)];
  return "kind " + std::to_string(i);
}

}  // namespace

std::string KindName(ItemId id) { return NameIn(kItemNames, id); }
std::string KindName(EnemyId id) { return NameIn(kEnemyNames, id); }
std::string KindName(WeaponId id) { return NameIn(kWeaponNames, id); }

}  // namespace Data
