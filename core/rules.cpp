/*
 * Small helpers that rewrite or probe a stat text and double a power.
 */
#include "core/rules.h"

#include <algorithm>
#include <cstdint>

#include "core/game_utils.h"

namespace Rules {

std::string ArrowText(std::string archerText) {
  std::replace(archerText.begin(), archerText.end(), '+', '-');
  return archerText;
}

bool Lowers(const std::string& text) {
  constexpr int kProbe = 1000;
  return Core::GameUtils::ApplyStat(kProbe, text) < kProbe;
}

// Multiplying as unsigned makes overflow wrap instead of being undefined: 1073741824 gives
// -2147483648.
int Doubled(int power) { return static_cast<int>(static_cast<std::uint32_t>(power) * 2u); }

}  // namespace Rules
