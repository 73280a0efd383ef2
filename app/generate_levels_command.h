// `spireleap generate-levels`: writes the level file from a seed.
#pragma once

#include <string>
#include <vector>

namespace App {

// generate-levels --seed S [--out FILE] [--count N]. Exit 0 when the file is written.
int GenerateLevelsCommand(const std::vector<std::string>& args);

}  // namespace App
