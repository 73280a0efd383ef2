// How every spireleap command reports a wrong command line, and each command's help text.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace App {

// Prints "spireleap COMMAND: message" and where its help is to standard error; returns 2,
// the exit status of a usage error.
int UsageError(const std::string& command, const std::string& message);

// Numbers on the command line are read strictly: the whole text is the number in plain
// decimal (no blanks, no "+", no hexadecimal), and it lies within [lo, hi]. Anything else,
// and a number too large for the type, gives false.
template <class T>
bool ParseWholeNumber(const std::string& text, T lo, T hi, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end || value < lo || value > hi) return false;
  out = value;
  return true;
}
// The highest level number a command's --level takes (levels past the last built one all show
// the coming-soon panel; this only bounds the number).
inline constexpr int kLastLevelNumber = 1000000;
// The same for a decimal number such as 2.5 or 1e3; never a NaN or an infinity.
bool ParseDecimalNumber(const std::string& text, double lo, double hi, double& out);
// A window size "WxH" (each 64 to 8192 pixels).
bool ParseWindowSize(const std::string& text, int& w, int& h);

extern const char* const kPlayUsage;
extern const char* const kSimUsage;
extern const char* const kScreenshotsUsage;
extern const char* const kSolveUsage;
extern const char* const kCheckLevelsUsage;
extern const char* const kGenerateLevelsUsage;
extern const char* const kPackRigsUsage;
extern const char* const kNotificationsUsage;
extern const char* const kEventsUsage;

}  // namespace App
