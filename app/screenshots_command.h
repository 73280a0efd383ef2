// `spireleap screenshots`: plays a short tour of the game in a window (boot, home, a level with
// its drags and fights, the win panel, the next level) and saves a picture of each step.
#pragma once

#include <string>
#include <vector>

namespace App {

int ScreenshotsCommand(const std::vector<std::string>& args);

}  // namespace App
