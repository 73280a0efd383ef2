/*
 * Parses stat texts, an operator character followed by a whole number, applies them to a base
 * value, shortens numbers for labels and answers pointer and network queries about a world. Stat,
 * Symbol and ApplyStat go through FirstCodePoint, whose byte length tells ParseNumber where the
 * number begins; both throw StatParseError on malformed text. Stat arithmetic runs on unsigned
 * 32-bit values so that overflow wraps, and ToKMB rounds with integers only.
 */
#include "core/game_utils.h"

#include <cstdint>
#include <stdexcept>

#include "core/stat_error.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Core {
namespace {

constexpr char32_t kPlus = U'+';
constexpr char32_t kMinus = U'-';
// These are the signs × and ÷ themselves. The letter x, the asterisk and the slash are unknown
// operators to ApplyStat.
constexpr char32_t kTimes = U'\u00D7';
constexpr char32_t kDivide = U'\u00F7';

struct Operator {
  char32_t codePoint;
  size_t length;  // bytes of UTF-8
};

// Stat texts are UTF-8, and the two multiplicative operators take two bytes.
Operator FirstCodePoint(const std::string& text) {
  if (text.empty()) throw StatParseError(text, "is empty");
  // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass for ASCII in
  // the test below.
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  // The high bits of the lead byte give the length; 0 marks a byte that cannot start a character.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > text.size()) throw StatParseError(text, "does not start with a valid UTF-8 character");
  // The mask keeps the payload bits of the lead byte. For × (C3 97), 0xC3 & 0x1F is 3, and the
  // loop makes (3 << 6) | 0x17 = 0xD7.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) throw StatParseError(text, "does not start with a valid UTF-8 character");
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  // Only the shortest form of a character is UTF-8: a longer spelling of "÷" must not divide.
  // Surrogate halves and values past U+10FFFF are no characters either.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length. The bytes E0 83 B7 decode to 0xF7, the value of ÷, but three
  // bytes require at least 0x800, so they are refused.
  if (cp < kLeast[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    throw StatParseError(text, "does not start with a valid UTF-8 character");
  return {cp, length};
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The remainder after the operator: white space around, one optional sign, decimal digits,
// inside the signed 32-bit range.
int ParseNumber(const std::string& text, size_t from) {
  size_t begin = from, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  bool negative = false;
  // This sign comes on top of the operator, so "+-5" holds the number -5. Digits must follow it
  // directly: "+- 5" is refused.
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) negative = text[begin++] == '-';
  if (begin == end) throw StatParseError(text, "has no number after its operator");
  // The negative side reaches one further, to 2147483648, so INT32_MIN can be written.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
  std::int64_t magnitude = 0;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') throw StatParseError(text, "has no number after its operator");
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checking after each digit also keeps the 64-bit magnitude from overflowing, however long the
    // text is.
    if (magnitude > limit) throw StatParseError(text, "holds a number outside the 32-bit range");
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// Two's-complement wrap-around without signed overflow: the conversion back is modular.
int Wrap(std::uint32_t value) { return static_cast<int>(value); }

// `magnitude` divided by `divisor` and rounded to `decimals` places, halves away from zero,
// written with the trailing zeros of the fraction dropped.
std::string Scaled(std::uint64_t magnitude, std::uint64_t divisor, int decimals) {
  // Becomes the worth of one last decimal place, so divisor must be divisible by 10 to the power
  // of decimals. For 1234567 with divisor 1000000 and 2 decimals, unit is 10000, rounded is 123
  // and the result is "1.23".
  std::uint64_t unit = divisor;
  std::uint64_t places = 1;
  for (int i = 0; i < decimals; ++i) {
    unit /= 10;
    places *= 10;
  }
  std::uint64_t rounded = (magnitude + unit / 2) / unit;
  std::string out = std::to_string(rounded / places);
  std::uint64_t fraction = rounded % places;
  if (fraction == 0) return out;
  std::string digits = std::to_string(fraction);
  // Restores leading zeros that the number lost: 1050000 in millions leaves fraction 5, which must
  // read "05" to give "1.05".
  digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  return out + "." + digits;
}

}  // namespace

int GameUtils::Stat(const std::string& stat) { return ParseNumber(stat, FirstCodePoint(stat).length); }

std::string GameUtils::Symbol(const std::string& stat) { return stat.substr(0, FirstCodePoint(stat).length); }

int GameUtils::ApplyStat(int baseStat, const std::string& stat) {
  Operator op = FirstCodePoint(stat);
  // Parsing is put off until a known operator asks for it, so an unknown operator never throws
  // over its number.
  auto number = [&] { return ParseNumber(stat, op.length); };
  const auto base = static_cast<std::uint32_t>(baseStat);
  switch (op.codePoint) {
    case kPlus:
      return Wrap(base + static_cast<std::uint32_t>(number()));
    case kMinus:
      return Wrap(base - static_cast<std::uint32_t>(number()));
    case kTimes:
      return Wrap(base * static_cast<std::uint32_t>(number()));
    case kDivide: {
      int divisor = number();
      if (divisor == 0) return 0;
      // INT32_MIN / -1 overflows in signed division, so negation is done unsigned and wraps back
      // to INT32_MIN. Other divisors truncate toward zero: -7 by 2 gives -3.
      if (divisor == -1) return Wrap(0u - base);
      return baseStat / divisor;
    }
    default:
      return baseStat;
  }
}

std::string GameUtils::ToKMB(std::int64_t num) {
  // Negating as unsigned gives the right magnitude even for the smallest 64-bit value.
  const std::uint64_t magnitude = num < 0 ? 0 - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
  const std::string sign = num < 0 ? "-" : "";
  if (magnitude > 999'999'999) return sign + Scaled(magnitude, 1'000'000'000, 3) + "B";
  if (magnitude > 999'999) return sign + Scaled(magnitude, 1'000'000, 2) + "M";
  // The sign is added after rounding, so 12500 gives "13K" and -12500 gives "-13K".
  if (magnitude > 9'999) return sign + Scaled(magnitude, 1'000, 0) + "K";
  return std::to_string(num);
}

Engine::Camera* GameUtils::MainCam(Engine::World& world) { return Engine::Camera::main(world); }

Engine::Vec3 GameUtils::MousePosition(Engine::World& world, float x, float y, float z) {
  Engine::Camera* camera = MainCam(world);
  if (!camera) throw std::runtime_error("GameUtils::MousePosition: the loaded scenes have no main camera");
  Engine::Vec2 screen = Engine::PointerScreenPosition(world);
  Engine::Vec3 at = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  // The converted depth is dropped; z is the caller's own and is not an offset.
  return {at.x + x, at.y + y, z};
}

bool GameUtils::IsConnectionNetwork(Engine::World& world) {
  if (world.app().reachability != Engine::Reachability::NotReachable) return true;
  Engine::Log::Warning("Error. Check internet connection!");
  return false;
}

}  // namespace Core
