// `spireleap sim`: plays a level headless and prints what happened as one JSON object.
#pragma once

#include <string>
#include <vector>

namespace App {

int SimCommand(const std::vector<std::string>& args);

}  // namespace App
