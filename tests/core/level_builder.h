// Small level records written in code for the rules and solver tests. Kinds are given by the
// numbers a level file holds.
#pragma once

#include <string>

#include "core/level_data.h"

namespace LevelTest {

inline const std::string kTimes = "\u00D7";
inline const std::string kDivide = "\u00F7";

// Collects records through chained calls that return the same object. Records keep the order of
// the calls within their list.
class Level {
 public:
  explicit Level(const std::string& hero) { info_.player.push_back({0, 0, 0, hero}); }

  // Without the last two arguments this is a goblin with bare fists.
  Level& Enemy(int tower, int floor, const std::string& text, int kind = 1, int look = 0) {
    info_.enemies.push_back({Data::EnemyId{kind}, tower, floor, text, Data::WeaponId{look}});
    return *this;
  }
  Level& Archer(int tower, int floor, const std::string& text) {
    return Enemy(tower, floor, text, Data::Index(Data::EnemyId::Archer));
  }
  Level& Item(int tower, int floor, int id, const std::string& text) {
    info_.item.push_back({Data::ItemId{id}, tower, floor, text});
    return *this;
  }
  Level& Weapon(int tower, int floor, int id, const std::string& text) {
    info_.weapon.push_back({Data::WeaponId{id}, tower, floor, text});
    return *this;
  }
  // Bosses stand outside the row of towers, so tower and floor stay 0.
  Level& Boss(int kind, const std::string& text) {
    info_.boss.push_back({kind, 0, 0, text});
    return *this;
  }

  // Hands out a reference into this object. Taken from a temporary chain, it dangles once the full
  // expression ends, so keep the Level in a variable.
  operator const Data::LevelInfo&() const { return info_; }
  const Data::LevelInfo& info() const { return info_; }

 private:
  Data::LevelInfo info_;
};

}  // namespace LevelTest
