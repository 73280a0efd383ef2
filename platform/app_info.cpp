/*
 * Builds the default data path from environment variables alone, without creating the folder.
 */
#include "platform/app_info.h"

#include <cstdlib>

namespace Engine {

// An empty variable counts as unset; with neither, the path depends on the working directory.
std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/spireleap";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/spireleap";
  return "./spireleap-data";
}

}  // namespace Engine
