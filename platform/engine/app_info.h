// What the running application knows about itself and its device.
#pragma once

#include <string>

namespace Engine {

enum class Reachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

// Whether what is written into the data folder must outlast a crash of the machine. Either way
// every write is in the file when it returns, so a killed process loses nothing; only Synced
// also waits until the disk has it. A folder made for one run and removed at its end holds
// nothing worth that wait (dozens of syncs a level); the player's folder always gets it.
// InMemory goes further, for such a folder that nothing reads while or after the run: what would
// be written there is kept in memory only and no file is made (a killed run then leaves nothing).
enum class Durability { Synced, Unsynced, InMemory };

struct AppInfo {
  std::string identifier = "com.spireleap.game";  // the package name
  std::string version = "0.0.0";
  std::string dataPath;                            // the user's data folder for this app
  std::string cachePath;                           // where things made once and kept between runs go; empty: nowhere
  Durability dataDurability = Durability::Synced;  // of the writes into dataPath
  std::string contentPath = ".";                   // where shipped files (Data/...) are read from
  std::string platform = "Linux";
  Reachability reachability = Reachability::ViaLocalArea;
  std::string language = "English";
};

// The user's home folder: $HOME when it is an absolute path, else the user database's entry for
// this user, else /nonexistent (never the folder the program started in).
std::string HomeFolder();
// The data folder used when none is given: $XDG_DATA_HOME/spireleap (an absolute one), else
// <home>/.local/share/spireleap.
std::string DefaultDataPath();
// The cache folder that goes with the default data folder: $XDG_CACHE_HOME/spireleap (an
// absolute one), else <home>/.cache/spireleap.
std::string DefaultCachePath();

// The running program's GNU build id in hex (changes with every build of its code), or
// empty when it has none. What the program makes from its own code is cached under it.
std::string ProgramBuildId();

}  // namespace Engine
