// The spireleap command line: play the game, simulate levels headless, and the level tools.
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return App::Run(args);
}
