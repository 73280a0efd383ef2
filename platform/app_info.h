// What the running application knows about itself and its device.
#pragma once

#include <string>

namespace Engine {

enum class Reachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

struct AppInfo {
  std::string identifier = "com.spireleap.game";  // the package name
  std::string version = "0.0.0";
  std::string dataPath;          // the user's data folder for this app
  std::string contentPath = ".";  // where shipped files (Data/...) are read from
  std::string platform = "Linux";
  Reachability reachability = Reachability::ViaLocalArea;
  std::string language = "English";
};

// The data folder used when none is given: $XDG_DATA_HOME/spireleap, else ~/.local/share/spireleap.
std::string DefaultDataPath();

}  // namespace Engine
