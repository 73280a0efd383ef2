// One run of the game as the app starts it: the world with its stores, the shipped levels,
// the board content, the services, the scenes and the boot scene's run-wide objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/level_controller.h"
#include "content/board_content.h"
#include "content/boot_scene.h"
#include "core/level_data.h"
#include "platform/engine/result.h"
#include "platform/engine/world.h"

namespace App {

struct SessionOptions {
  std::string dataDir;           // empty: the user's data and cache folders
  std::string levelsFile;        // empty: the shipped Data/LevelData.json
  std::string remoteConfigFile;  // empty: the shipped Data/RemoteConfig.json
  uint64_t seed = 20261223;
  bool offline = false;
  // dataDir is a folder made for this run and removed when it ends: what is written there is
  // not synced to the disk (Engine::Durability). Never set for a folder of the player's.
  bool scratchData = false;
  // With scratchData: nothing of the run's data is written to the folder at all, only kept in
  // memory (Engine::Durability::InMemory), for a run whose folder nothing reads.
  bool dataInMemory = false;
  // The data folder is taken at once, but the save and preferences are opened only by
  // OpenStores (a window shows its loader's screen first).
  bool storesLater = false;
  // Each level is read from the level file when it is first played, not all of them at the
  // start (a headless run that plays a level or two); a fault in a level not played then goes
  // unseen. Otherwise LoadLevels reads and checks the whole file.
  bool levelsWhenPlayed = false;
  // Runs right after the local services are installed, so a caller (the simulator, a test)
  // can put scripted ones in their place.
  std::function<void(Engine::World&)> overrideServices;
};

// Where the shipped files (Data/, content/rigs/) are: $SPIRELEAP_CONTENT_DIR when set, else
// the installed content folder beside the program, else (for the build tree's own programs)
// the source folder; see Engine::ContentFolderCandidates. Fails, naming every place looked
// in, when none holds the shipped levels.
Engine::Result<std::string> FindContentDir();
// The shipped level file in FindContentDir's folder, which every command reads by default.
Engine::Result<std::string> ShippedLevelFile();

// The last level built; past it the game shows the coming-soon panel.
inline constexpr int kHighestLevel = Item::LevelController::kHighestLevel;

// Makes the data folder `dir` when it is missing and checks that the game can write into it
// and its save files; fails, naming the folder, when it cannot be used.
Engine::Result<> PrepareDataFolder(const std::string& dir);

class GameSession {
 public:
  explicit GameSession(SessionOptions options);
  ~GameSession();

  Engine::World& world() { return *world_; }
  // Why the data folder cannot be played on ("" when it can): another copy of the game holds
  // it. The stores then only read, and the commands stop instead of playing.
  const std::string& dataFolderInUse() const { return dataFolderInUse_; }
  // Why the content folder (levels, rigs) cannot be used ("" when it can); LoadLevels says it too.
  const std::string& contentError() const { return contentError_; }
  // Every level of the file (read whole the first time with levelsWhenPlayed; throws
  // Data::LevelFileError then if the file cannot be read).
  const Data::LevelData& levels() const { return levels_->All(); }
  // The levels as the game reads them, one at a time.
  const Data::LevelFile& levelFile() const { return *levels_; }
  const std::string& levelsPath() const { return levelsPath_; }

  // Reads the level file; fails, naming the file and the place, when it cannot be used, or
  // naming where the content was looked for when it was not found.
  Engine::Result<> LoadLevels();
  // Why level `number` cannot be played from the loaded levels; empty when it can. A level
  // before the last built one needs the level after it too (its build looks ahead for a
  // boss); past the last built one the game shows its coming-soon panel.
  std::string MissingLevel(int number) const;
  // Whether the game's saved state reaches the data folder (false when the stores fell back
  // to memory because the folder could not be used, or the save can only be read).
  bool SavesToDisk();
  // A start in the window comes in steps, a frame drawn between each, so the loader's screen is
  // up at once and the rest is made while it shows: ShowLoadingScreen, OpenStores (with
  // storesLater), LoadLevels, BuildContent, then Boot. Each step before Boot is optional:
  // Boot makes what is still missing, in the same order.
  //
  // The loader's screen alone, before anything reads the save.
  void ShowLoadingScreen();
  // Opens the save and preferences of the data folder taken at construction (storesLater).
  void OpenStores();
  // The local services, the board content (rigs, sprites, templates) and the scenes.
  void BuildContent();
  // Builds the run-wide objects (on the loader's screen when it is shown). With bootBar false
  // the loader does not fill its bar into the home scene (the simulator goes straight to a
  // level).
  void Boot(bool bootBar);
  // What the board content can show, for checking level records (after Boot). The boss looks
  // are found by reading the boss rigs; without `bossLooks` they are left unchecked, which is
  // all a level without a boss needs.
  Data::LevelLimits Limits(bool bossLooks = true) const;

 private:
  SessionOptions options_;
  std::unique_ptr<Engine::World> world_;
  std::string dataFolderInUse_;
  std::string contentError_;
  std::string levelsPath_;
  std::shared_ptr<const Data::LevelFile> levels_;
  std::shared_ptr<Content::BoardContent> board_;
  std::shared_ptr<void> folderLock_;  // held from construction until the stores hold it
  bool storesOpen_ = false;
  std::optional<Content::LoadingScreen> loadingScreen_;
};

}  // namespace App
