#include "app/generate_levels_command.h"

#include <cstdio>
#include <fstream>

#include "app/solve_command.h"
#include "app/usage.h"
#include "tools/level_generator.h"
#include "tools/level_limits.h"
#include "tools/level_writer.h"

namespace App {
namespace {

template <class T>
bool ParseWhole(const std::string& text, T& out, T lo, T hi) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  try {
    size_t used = 0;
    unsigned long long value = std::stoull(text, &used);
    if (used != text.size() || value < static_cast<unsigned long long>(lo) ||
        value > static_cast<unsigned long long>(hi))
      return false;
    out = static_cast<T>(value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int GenerateLevelsCommand(const std::vector<std::string>& args) {
  std::uint64_t seed = 0;
  bool seeded = false;
  int count = Tools::kShippedLevels;
  std::string out = DefaultLevelFile();
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--seed") {
      if (++i == args.size()) return UsageError("generate-levels", "--seed needs a number");
      if (!ParseWhole<std::uint64_t>(args[i], seed, 0, UINT64_MAX))
        return UsageError("generate-levels", "--seed takes a whole number, not '" + args[i] + "'");
      seeded = true;
    } else if (args[i] == "--out") {
      if (++i == args.size()) return UsageError("generate-levels", "--out needs a file");
      out = args[i];
    } else if (args[i] == "--count") {
      if (++i == args.size()) return UsageError("generate-levels", "--count needs a number");
      if (!ParseWhole<int>(args[i], count, 1, 1000))
        return UsageError("generate-levels", "--count takes 1 to 1000, not '" + args[i] + "'");
    } else {
      return UsageError("generate-levels", "unknown option '" + args[i] + "'");
    }
  }
  if (!seeded) return UsageError("generate-levels", "--seed S is required");

  std::vector<Data::LevelInfo> levels;
  try {
    for (Tools::GeneratedLevel& made : Tools::LevelGenerator(seed).Generate(count))
      levels.push_back(std::move(made.info));
  } catch (const Tools::GenerationError& e) {
    std::fprintf(stderr, "spireleap: %s\n", e.what());
    return 1;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << Tools::LevelsToJson(levels);
  file.close();
  if (!file) {
    std::fprintf(stderr, "spireleap: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote %d levels to %s\n", count, out.c_str());
  return 0;
}

}  // namespace App
