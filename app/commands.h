// Dispatch of the spireleap sub-commands.
#pragma once

#include <string>
#include <vector>

namespace App {

// Exit status: 0 success, 1 a failure of the work itself, 2 a usage error.
int Run(const std::vector<std::string>& args);

}  // namespace App
