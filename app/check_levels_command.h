// `spireleap check-levels`: every shipped level is well formed and can be won.
#pragma once

#include <string>
#include <vector>

namespace App {

// check-levels [FILE]. Exit 0 only when every level is valid and winnable.
int CheckLevelsCommand(const std::vector<std::string>& args);

}  // namespace App
