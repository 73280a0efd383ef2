// Small level records written in code for the rules and solver tests.
#pragma once

#include <string>

#include "core/level_data.h"

namespace LevelTest {

inline const std::string kTimes = "\u00D7";
inline const std::string kDivide = "\u00F7";

class Level {
 public:
  explicit Level(const std::string& hero) { info_.player.push_back({0, 0, 0, hero, 0}); }

  Level& Enemy(int tower, int floor, const std::string& text, int kind = 1, int look = 0) {
    info_.enemies.push_back({kind, tower, floor, text, look});
    return *this;
  }
  Level& Archer(int tower, int floor, const std::string& text) { return Enemy(tower, floor, text, 6); }
  Level& Item(int tower, int floor, int id, const std::string& text) {
    info_.item.push_back({id, tower, floor, text, 0});
    return *this;
  }
  Level& Weapon(int tower, int floor, int id, const std::string& text) {
    info_.weapon.push_back({id, tower, floor, text, 0});
    return *this;
  }
  Level& Boss(int kind, const std::string& text) {
    info_.boss.push_back({kind, 0, 0, text, 0});
    return *this;
  }

  operator const Data::LevelInfo&() const { return info_; }
  const Data::LevelInfo& info() const { return info_; }

 private:
  Data::LevelInfo info_;
};

}  // namespace LevelTest
