// `spireleap sim`: plays a level headless and prints what happened as one JSON object.
#pragma once

#include <string>
#include <vector>

namespace App {

int SimCommand(const std::vector<std::string>& args);
// The help text with every button name a click accepts, by screen and panel.
std::string SimHelp();

}  // namespace App
