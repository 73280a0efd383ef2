// `spireleap solve`: a shortest winning order of drops for one level.
#pragma once

#include <string>
#include <vector>

#include "core/level_data.h"

namespace App {

// solve --level N [--levels FILE]. Exit 0 with the drops, 1 when the level cannot be won
// or the file is faulty, 2 for bad arguments.
int SolveCommand(const std::vector<std::string>& args);

// Reads a level file for the level commands; a file that cannot be read or is faulty is
// reported on standard error and gives false.
bool LoadLevelFile(const std::string& file, Data::LevelData& data);

}  // namespace App
