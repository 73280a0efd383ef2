#include "app/solve_command.h"

#include <cstdio>
#include <stdexcept>

#include "app/usage.h"
#include "core/level_solver.h"
#include "platform/app_info.h"
#include "tools/level_limits.h"

namespace App {
namespace {

bool ParseLevel(const std::string& text, int& out) {
  try {
    size_t used = 0;
    long value = std::stol(text, &used);
    if (used != text.size() || value < 1 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string DefaultLevelFile() { return Engine::AppInfo{}.contentPath + "/Data/LevelData.json"; }

bool LoadLevelFile(const std::string& file, Data::LevelData& data) {
  try {
    data = Data::LevelData::Load(file);
    return true;
  } catch (const Data::LevelFileError& e) {
    std::fprintf(stderr, "spireleap: %s\n", e.what());
    return false;
  }
}

int SolveCommand(const std::vector<std::string>& args) {
  int number = 0;
  std::string file = DefaultLevelFile();
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--level") {
      if (++i == args.size()) return UsageError("solve", "--level needs a level number");
      if (!ParseLevel(args[i], number))
        return UsageError("solve", "--level takes a level number from 1, not '" + args[i] + "'");
    } else if (args[i] == "--levels") {
      if (++i == args.size()) return UsageError("solve", "--levels needs a level file");
      file = args[i];
    } else {
      return UsageError("solve", "unknown option '" + args[i] + "'");
    }
  }
  if (number == 0) return UsageError("solve", "--level N is required");

  Data::LevelData data;
  if (!LoadLevelFile(file, data)) return 1;
  if (number > static_cast<int>(data.level.size())) {
    std::fprintf(stderr, "spireleap: %s holds %zu levels; there is no level %d\n", file.c_str(), data.level.size(),
                 number);
    return 1;
  }
  Data::LevelLimits limits = Tools::ShippedLimits();
  limits.levelCount = 0;
  bool faulty = false;
  for (const Data::LevelProblem& p : data.Validate(limits))
    if (p.level == number) {
      std::fprintf(stderr, "spireleap: %s: %s%s\n", file.c_str(), p.blocksPlay ? "" : "warning: ", p.ToString().c_str());
      faulty = faulty || p.blocksPlay;
    }
  if (faulty) return 1;

  Rules::Solution solution;
  try {
    solution = Rules::Solve(data.level[static_cast<size_t>(number - 1)]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spireleap: level %d: the board cannot be built: %s\n", number, e.what());
    return 1;
  }
  if (solution.exhausted) {
    std::fprintf(stderr, "spireleap: level %d: the search gave up after %zu boards\n", number, solution.boards);
    return 1;
  }
  if (!solution.winnable) {
    std::printf("level %d cannot be won\n", number);
    return 1;
  }
  std::printf("%s\n", Rules::FormatMoves(solution.moves).c_str());
  return 0;
}

}  // namespace App
