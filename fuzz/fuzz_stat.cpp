// Stat texts from anywhere: the parser either reads them or throws StatParseError, and the
// arithmetic agrees with the parsed number.
#include <cstring>

#include "core/game_utils.h"
#include "core/stat_error.h"
#include "fuzz/fuzz_support.h"

using Core::GameUtils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  // The first eight bytes (when there are that many) are a number for the short format and,
  // through their low half, the base the stat is applied to; the rest is the stat text.
  std::int64_t number = 0;
  if (size >= sizeof number) {
    std::memcpy(&number, data, sizeof number);
    data += sizeof number;
    size -= sizeof number;
  }
  const std::string kmb = GameUtils::ToKMB(number);
  if (kmb.empty() || kmb.size() > 16) Fuzz::Fail("ToKMB gave an empty or overlong text");
  const int base = static_cast<int>(static_cast<std::uint32_t>(number));

  const std::string stat = Fuzz::Text(data, size);
  try {
    const std::string symbol = GameUtils::Symbol(stat);
    if (symbol.empty() || stat.compare(0, symbol.size(), symbol) != 0) Fuzz::Fail("Symbol is not a prefix");
    const int applied = GameUtils::ApplyStat(base, stat);
    if (symbol != "+" && symbol != "-" && symbol != "\u00D7" && symbol != "\u00F7" && applied != base)
      Fuzz::Fail("an unknown operator changed the base");
    const int parsed = GameUtils::Stat(stat);
    const auto wrapped = [](std::uint32_t v) { return static_cast<int>(v); };
    const auto b = static_cast<std::uint32_t>(base), p = static_cast<std::uint32_t>(parsed);
    if (symbol == "+" && applied != wrapped(b + p)) Fuzz::Fail("+ disagrees with the parsed number");
    if (symbol == "-" && applied != wrapped(b - p)) Fuzz::Fail("- disagrees with the parsed number");
    if (symbol == "\u00D7" && applied != wrapped(b * p)) Fuzz::Fail("x disagrees with the parsed number");
    if (symbol == "\u00F7" && parsed != 0 && parsed != -1 && applied != base / parsed)
      Fuzz::Fail("/ disagrees with the parsed number");
  } catch (const Core::StatParseError&) {
  }
  return 0;
}
