// One entry of the mine's slot list: which slot, what kind of mine, and how it is unlocked.
#pragma once

namespace Mines {

enum class Condition { UnlockByCoin = 0, UnlockByAds = 1 };

enum class MineKind { Gold = 0, Diamond = 1, Ruby = 2 };

inline constexpr int kMineKindCount = 3;

struct MineInfo {
  int id = 0;
  Condition condition = Condition::UnlockByCoin;
  MineKind mineKind = MineKind::Gold;
  int price = 0;  // coins for a gold mine, rewarded videos for a diamond or ruby mine
};

}  // namespace Mines
