// The level records: what stands on which floor of which tower in every level, the level
// asset that holds them all, and the checks the level builder relies on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/kinds.h"

namespace Engine {
class World;
}
namespace Core {
class JsonField;
}

namespace Data {

// One placement in a level. The file holds numbers; the reader turns each into the kind its
// list places (an enemy's look, an item, a weapon) and refuses a number that names none.
template <class Id>
struct Placement {
  bool operator==(const Placement&) const = default;

  Id id{};
  int Tower = 0;  // 0 is the hero's own tower
  int Floor = 0;  // 0 is the bottom floor
  std::string Dame;
  // Enemies: Fists for none, else the look of an enemy carrying that weapon. Read and kept
  // for every record, as the file has it.
  WeaponId Weapon = WeaponId::Fists;
};
using HeroInfo = Placement<int>;       // the id is not read
using EnemyInfo = Placement<EnemyId>;  // any look, a boss's too
using ItemInfo = Placement<ItemId>;
using WeaponInfo = Placement<WeaponId>;  // Sword to Axe
using BossInfo = Placement<int>;         // the boss kind, 0 to kBossKinds - 1: it wears BossLook(id)

// One level.
struct LevelInfo {
  bool operator==(const LevelInfo&) const = default;

  int Level = 0;
  std::vector<HeroInfo> player;
  std::vector<EnemyInfo> enemies;
  std::vector<ItemInfo> item;
  std::vector<WeaponInfo> weapon;
  std::vector<BossInfo> boss;

  bool HasItem(ItemId id) const;
  // A reward level: more than two items, every one a chest.
  bool RewardLevel() const;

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

void ReadJson(const Core::JsonField& field, Placement<int>& out);
void ReadJson(const Core::JsonField& field, EnemyInfo& out);
void ReadJson(const Core::JsonField& field, ItemInfo& out);
void ReadJson(const Core::JsonField& field, WeaponInfo& out);
void ReadJson(const Core::JsonField& field, LevelInfo& out);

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
  void ConvertData(Engine::World& world);
  // Where the shipped level file lives in `world`'s content folder.
  static std::string DefaultPath(Engine::World& world);
  // The levels of the file at `path`; throws LevelFileError naming the path and the place.
  // Reads no more than LevelFileLimits::kLargestFile, whatever the path names (a device, a pipe).
  static LevelData Load(const std::string& path);
  // The levels of a JSON text; throws JsonFormatError naming the place, also for a file past
  // one of the LevelFileLimits.
  static LevelData FromJson(const std::string& json);
  // The text of the level file at `path`, as Load reads it; throws LevelFileError.
  static std::string ReadText(const std::string& path);

  // Every break of the rules the level builder relies on, in level order.
  std::vector<LevelProblem> Validate(const LevelLimits& limits) const;
  // The same for level `number` alone (the file's level count is not checked).
  static std::vector<LevelProblem> ValidateLevel(int number, const LevelInfo& info, const LevelLimits& limits);
};

// A level file whose levels are each read from its text the first time they are asked for,
// so a run that plays a level or two reads only those. Opening passes once over the text to
// find where each level's record lies, checking the frame around them as a whole reading
// does: an object holding only "Items", a list of at most kMostLevels records, nothing nested
// deeper than JsonHelper::kDeepest. A text of any other shape is read whole at once, as Load
// reads it. A record is read within the same limits and with the same messages as the whole
// reading ("level 3, enemies[0].Dame: ..."); one that is not valid JSON is reported as the
// whole reading reports the file. Belongs to the thread that reads it.
class LevelFile {
 public:
  // Throws LevelFileError naming the path, as LevelData::Load does.
  static std::shared_ptr<const LevelFile> Open(const std::string& path);
  // The same for a text; `path` names it in messages.
  static std::shared_ptr<const LevelFile> FromJson(std::string json, std::string path);
  // Levels already read.
  explicit LevelFile(LevelData levels);

  size_t size() const { return whole_ ? whole_->level.size() : spans_.size(); }
  // Level index + 1. Throws LevelFileError naming the path and the place when its record
  // cannot be read, std::out_of_range past the last.
  const LevelInfo& at(size_t index) const;
  // Every level, read as LevelData::Load reads the file; throws LevelFileError.
  const LevelData& All() const;
  const std::string& path() const { return path_; }
  // Whether the levels were read whole when the file was opened (a text of another shape).
  bool readWhole() const { return whole_ && text_.empty(); }

 private:
  LevelFile() = default;
  // Finds the records' spans; false when the text is not of the plain shape.
  bool Index();

  std::string path_;
  std::string text_;
  std::vector<std::pair<size_t, size_t>> spans_;  // where each record's text begins and ends
  mutable std::vector<std::unique_ptr<LevelInfo>> read_;
  mutable std::unique_ptr<LevelData> whole_;
};

}  // namespace Data
