// The level records: what stands on which floor of which tower in every level, the level
// asset that holds them all, and the checks the level builder relies on.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json_helper.h"

namespace Data {

// The kind of a board object, set in its template.
enum class ItemKind { Player = 0, Enemy = 1, Boss = 2, Item = 3, Weapon = 4 };

// One placement in a level.
struct StatInfo {
  int id = 0;
  int Tower = 0;  // 0 is the hero's own tower
  int Floor = 0;  // 0 is the bottom floor
  std::string Dame;
  int Weapon = 0;  // enemies: 0 for none, else the look of an enemy carrying that weapon
};

// One level.
struct LevelInfo {
  int Level = 0;
  std::vector<StatInfo> player;
  std::vector<StatInfo> enemies;
  std::vector<StatInfo> item;
  std::vector<StatInfo> weapon;
  std::vector<StatInfo> boss;

  // Level numbers start at 1: element i of the file is "level i+1" in messages.
  static std::string JsonItemName(size_t index) { return "level " + std::to_string(index + 1); }
};

// The most a level file may hold. No designed level comes near these; they keep a broken or
// hostile file from taking the machine's memory and time before the checks below run.
struct LevelFileLimits {
  static constexpr std::uintmax_t kLargestFile = 16 * 1024 * 1024;  // bytes (the shipped file: 185 KB)
  static constexpr int kMostLevels = 10000;
  static constexpr int kMostRecords = 1000;  // of one level, all its lists together
  static constexpr int kMostTowers = 32;     // highest tower number
  static constexpr int kMostFloors = 64;     // floors of one tower: floor numbers 0 to 63
  static constexpr int kMostObjectsOnAFloor = 16;
};

void ReadJson(const XAL::Core::JsonField& field, StatInfo& out);
void ReadJson(const XAL::Core::JsonField& field, LevelInfo& out);

// A level file that cannot be read or does not have the level shape.
class LevelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bounds that come from the character asset and the floor template. An absent bound is
// not checked.
struct LevelLimits {
  int levelCount = 0;                   // the highest playable level
  std::optional<int> enemyLooks;        // looks of enemies without a weapon and of bosses
  std::optional<int> enemyWeaponLooks;  // looks of enemies carrying a weapon
  std::optional<int> itemTemplates;
  std::optional<int> weaponTemplates;
  std::optional<int> heroLooks;     // one per hero weapon
  std::optional<int> floorAnchors;  // objects one floor can hold
  // The enemy looks that carry a boss's own animations; absent: not checked.
  std::optional<std::vector<int>> bossLooks;
};

// One authoring fault found by LevelData::Validate.
struct LevelProblem {
  int level = 0;     // level number; 0 for the data as a whole
  std::string list;  // "enemies", "item", ...; empty for the level as a whole
  int record = -1;   // index in the list; -1 for the list as a whole
  std::string message;
  // False for a likely slip that the game still plays as the rules say (a stat text whose
  // operator is none of the four, a boss kind without a boss look): the level tools report
  // it, the game does not refuse the level for it.
  bool blocksPlay = true;

  std::string ToString() const;
};

// The level asset. Level number n is element n - 1.
class LevelData {
 public:
  std::vector<LevelInfo> level;

  // Authoring command: replaces `level` with the shipped level file. Throws LevelFileError
  // and leaves `level` untouched when the file cannot be read.
  void ConvertData();
  // Where the shipped level file lives.
  static std::string DefaultPath();
  // The levels of the file at `path`; throws LevelFileError naming the path and the place.
  // Reads no more than LevelFileLimits::kLargestFile, whatever the path names (a device, a pipe).
  static LevelData Load(const std::string& path);
  // The levels of a JSON text; throws JsonFormatError naming the place, also for a file past
  // one of the LevelFileLimits.
  static LevelData FromJson(const std::string& json);

  // Every break of the rules the level builder relies on, in level order.
  std::vector<LevelProblem> Validate(const LevelLimits& limits) const;
};

}  // namespace Data
