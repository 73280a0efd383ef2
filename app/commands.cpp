#include "app/commands.h"

#include <cstdio>
#include <functional>
#include <map>

namespace App {
namespace {

constexpr const char* kUsage =
    "Usage: spireleap [COMMAND] [OPTIONS]\n"
    "\n"
    "A portrait tower puzzle: drag the hero onto a floor, win every fight with more power.\n"
    "\n"
    "Commands:\n"
    "  sim            play a level headless and print the result as JSON\n"
    "  --help, -h     show this help\n"
    "  --version      show the version\n";

int Usage(const std::string& message) {
  std::fprintf(stderr, "spireleap: %s\nTry 'spireleap --help'.\n", message.c_str());
  return 2;
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("spireleap %s\n", SPIRELEAP_VERSION);
    return 0;
  }
  if (args[0].rfind("-", 0) == 0) return Usage("unknown option '" + args[0] + "'");
  return Usage("unknown command '" + args[0] + "'");
}

}  // namespace App
