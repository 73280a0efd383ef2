/*
 * Turns a solve command line into a printed winning line of drops, or an exit status that says why
 * there is none. The arguments are read first, then the level file is loaded and the chosen level
 * validated, and a level with a blocking problem never reaches the solver. Each stage returns at
 * once on failure.
 */
#include "app/solve_command.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/game_session.h"
#include "app/usage.h"
#include "core/level_solver.h"
#include "tools/level_limits.h"

namespace App {

bool LoadLevelFile(const std::string& file, Data::LevelData& data) {
  try {
    // The assignment runs only once Load has returned, so a thrown LevelFileError leaves data as
    // the caller had it.
    data = Data::LevelData::Load(file);
    return true;
  } catch (const Data::LevelFileError& e) {
    std::fprintf(stderr, "spireleap: %s\n", e.what());
    return false;
  }
}

int SolveCommand(const std::vector<std::string>& args) {
  int number = 0;
  std::string file;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--level") {
      if (++i == args.size()) return UsageError("solve", "--level needs a level number");
      if (!ParseWholeNumber(args[i], 1, kLastLevelNumber, number))
        return UsageError("solve", "--level takes a level number from 1 to " + std::to_string(kLastLevelNumber) +
                                       ", not '" + args[i] + "'");
    } else if (args[i] == "--levels") {
      if (++i == args.size()) return UsageError("solve", "--levels needs a level file");
      file = args[i];
    } else {
      return UsageError("solve", "unknown option '" + args[i] + "'");
    }
  }
  // 0 can stand for a missing --level because the parser accepts nothing below 1.
  if (number == 0) return UsageError("solve", "--level N is required");
  if (file.empty()) {
    Engine::Result<std::string> shipped = ShippedLevelFile();
    if (!shipped) {
      std::fprintf(stderr, "spireleap solve: %s\n", shipped.reason().c_str());
      return 1;
    }
    file = *shipped;
  }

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
      // A later warning must not clear an earlier blocking problem, and the loop goes on so that
      // all of this level's problems are printed.
      faulty = faulty || p.blocksPlay;
    }
  if (faulty) return 1;

  Rules::Solution solution;
  try {
    // Levels count from 1 and the vector from 0: level 5 is data.level[4]. The checks above keep
    // the index in range.
    solution = Rules::Solve(data.level[static_cast<size_t>(number - 1)]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spireleap: level %d: the board cannot be built: %s\n", number, e.what());
    return 1;
  }
  // Tested before winnable: a search cut short proves nothing, so it must not be reported as a
  // level that cannot be won.
  if (solution.exhausted) {
    std::fprintf(stderr,
                 "spireleap: level %d: not decided: the search reached its limit after %zu boards; the level has too "
                 "many orders of drops to check (fewer floors or objects would do)\n",
                 number, solution.boards);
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
