// `spireleap solve`: a shortest winning order of drops for one level.
#pragma once

#include <string>
#include <vector>

namespace App {

// solve --level N [--levels FILE]. Exit 0 with the drops, 1 when the level cannot be won
// or the file is faulty, 2 for bad arguments.
int SolveCommand(const std::vector<std::string>& args);

// The shipped level file under the content path.
std::string DefaultLevelFile();

}  // namespace App
