/*
 * Generates levels from a seed and writes them as JSON to a file or to standard output. Arguments
 * are checked first, then all levels are generated and turned into one string in memory, and only
 * then is anything written. A failed generation therefore leaves an existing output file as it
 * was.
 */
#include "app/generate_levels_command.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/usage.h"
#include "platform/engine/whole_file.h"
#include "tools/level_generator.h"
#include "tools/level_limits.h"
#include "tools/level_writer.h"

namespace App {
int GenerateLevelsCommand(const std::vector<std::string>& args) {
  std::uint64_t seed = 0;
  // A flag of its own is needed because 0 is a valid seed and cannot also mean that none was
  // given.
  bool seeded = false;
  int count = Tools::kShippedLevels;
  std::string out;  // empty: standard output
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--seed") {
      if (++i == args.size()) return UsageError("generate-levels", "--seed needs a number");
      if (!ParseWholeNumber<std::uint64_t>(args[i], 0, UINT64_MAX, seed))
        return UsageError("generate-levels", "--seed takes a whole number, not '" + args[i] + "'");
      seeded = true;
    } else if (args[i] == "--out") {
      if (++i == args.size()) return UsageError("generate-levels", "--out needs a file");
      out = args[i];
    } else if (args[i] == "--count") {
      if (++i == args.size()) return UsageError("generate-levels", "--count needs a number");
      if (!ParseWholeNumber(args[i], 1, Tools::kMostGeneratedLevels, count))
        return UsageError("generate-levels", "--count takes 1 to " + std::to_string(Tools::kMostGeneratedLevels) +
                                                 ", not '" + args[i] + "'");
    } else {
      return UsageError("generate-levels", "unknown option '" + args[i] + "'");
    }
  }
  // Checked after the loop so that --seed may stand anywhere among the options.
  if (!seeded) return UsageError("generate-levels", "--seed S is required");

  std::vector<Data::LevelInfo> levels;
  try {
    for (Tools::GeneratedLevel& made : Tools::LevelGenerator(seed).Generate(count))
      levels.push_back(std::move(made.info));
  } catch (const Tools::GenerationError& e) {
    std::fprintf(stderr, "spireleap: %s\n", e.what());
    return 1;
  }
  const std::string json = Tools::LevelsToJson(levels);
  // fwrite may leave data in the stream's buffer, so a full disk can show up only at the flush;
  // both results must be good before this returns 0.
  if (out.empty()) {
    // Nothing but the file goes to standard output, so it can be redirected as it is.
    if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "spireleap: cannot write the levels to standard output\n");
      return 1;
    }
    return 0;
  }
  if (Engine::Result<> written = Engine::WriteWholeFile(out, json); !written) {
    std::fprintf(stderr, "spireleap: %s\n", written.reason().c_str());
    return 1;
  }
  // Printed only when the levels went to a file, where it cannot mix with the JSON.
  std::printf("wrote %d levels to %s\n", count, out.c_str());
  return 0;
}

}  // namespace App
