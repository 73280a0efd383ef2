// Writes levels as the level file: {"Items": [...]}, one placement per line.
#pragma once

#include <string>
#include <vector>

#include "core/level_data.h"

namespace Tools {

std::string LevelsToJson(const std::vector<Data::LevelInfo>& levels);

}  // namespace Tools
