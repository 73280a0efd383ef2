// What the shipped character asset and floor template can show: the bounds every shipped
// level must keep.
#pragma once

#include "core/level_data.h"

namespace Tools {

inline constexpr int kShippedLevels = 200;

inline Data::LevelLimits ShippedLimits() {
  Data::LevelLimits limits;
  limits.levelCount = kShippedLevels;
  limits.enemyLooks = 10;       // enemy kinds 0 to 6, bosses of kinds 6 to 8 as 7 to 9
  limits.enemyWeaponLooks = 6;  // the looks of armed enemies, 1 to 5 (0 is unarmed)
  limits.itemTemplates = 7;     // item kinds 0 to 6
  limits.weaponTemplates = 5;   // weapon kinds 1 to 5
  limits.heroLooks = 6;         // bare-handed and one per weapon kind
  limits.floorAnchors = 4;
  limits.bossLooks = std::vector<int>{7, 8, 9};  // the ogre king, the dragon and the lich
  return limits;
}

}  // namespace Tools
