#include "core/rules.h"

#include <algorithm>
#include <cstdint>

namespace Rules {

std::string ArrowText(std::string archerText) {
  std::replace(archerText.begin(), archerText.end(), '+', '-');
  return archerText;
}

int Doubled(int power) { return static_cast<int>(static_cast<std::uint32_t>(power) * 2u); }

}  // namespace Rules
