// `spireleap play`: the game in a window.
#pragma once

#include <string>
#include <vector>

namespace App {

int PlayCommand(const std::vector<std::string>& args);

}  // namespace App
