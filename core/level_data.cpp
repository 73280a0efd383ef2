/*
 * Reads level data from JSON, checks it, and hands out levels either all together or one at a
 * time. LevelData loads everything at once: the text passes through the ReadJson overloads, which
 * refuse a number that names no kind or exceeds a size limit. Validate and ValidateLevel then run
 * LevelCheck over finished records and gather problems in a list rather than stopping at the
 * first. LevelFile keeps the text instead, lets FrameScan note where each level begins and ends,
 * and parses a level when at() first asks for it. A text that FrameScan refuses is read whole, so
 * the ordinary reader decides whether it is valid.
 */
#include "core/json_helper.h"
#include "core/level_data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "core/game_utils.h"
#include "core/stat_error.h"
#include "platform/engine/whole_file.h"
#include "platform/engine/world.h"

namespace Data {

namespace {

using Core::JsonField;

// "0 to 6: potion, trap, ..." for the kinds first to last.
template <class Id>
std::string KindList(int first, int last) {
  std::string names;
  for (int i = first; i <= last; ++i) names += (i == first ? "" : ", ") + KindName(static_cast<Id>(i));
  return std::to_string(first) + " to " + std::to_string(last) + ": " + names;
}

// The member `name` as a kind of `what` from first to last.
template <class Id>
Id ReadKind(const JsonField& record, const char* name, int first, int last, const char* what) {
  // The range is tested on the plain int, before the cast, so no enum value outside first to last
  // leaves here. The same number can pass for one caller and fail for another: weapon 0 is fine
  // for an enemy to carry but not to lie on a floor.
  const JsonField field = record.Member(name);
  int number = 0;
  ReadJson(field, number);
  if (number < first || number > last)
    field.Fail(std::to_string(number) + " is no " + what + " (" + KindList<Id>(first, last) + ")");
  return static_cast<Id>(number);
}

// Everything of a record but its id, which the caller has read.
template <class Id>
void ReadPlace(const JsonField& field, Placement<Id>& out, bool armedLook) {
  field.Read("Tower", out.Tower);
  field.Read("Floor", out.Floor);
  field.Read("Dame", out.Dame);
  // Only enemy records pass true and have their weapon held to 0 to 5. For the hero, boss, items
  // and weapons the number is stored as it stands, so their Weapon may hold a value that has no
  // name.
  if (armedLook) {
    out.Weapon = ReadKind<WeaponId>(field, "Weapon", 0, kWeaponIds - 1, "weapon an enemy carries");
  } else {
    int weapon = 0;
    field.Read("Weapon", weapon);
    out.Weapon = static_cast<WeaponId>(weapon);
  }
  // Only the upper ends: a tower or floor below the first is the checker's to explain.
  if (out.Tower > LevelFileLimits::kMostTowers)
    field.Fail("Tower " + std::to_string(out.Tower) + " is beyond the " + std::to_string(LevelFileLimits::kMostTowers) +
               " towers a level may have");
  // Here >= where the tower test has >: floors count from 0, so the last one allowed is
  // kMostFloors - 1, while the towers to attack count from 1.
  if (out.Floor >= LevelFileLimits::kMostFloors)
    field.Fail("Floor " + std::to_string(out.Floor) + " is beyond the " + std::to_string(LevelFileLimits::kMostFloors) +
               " floors a tower may have (0 to " + std::to_string(LevelFileLimits::kMostFloors - 1) + ")");
}

}  // namespace

// The hero's record and the boss's: the boss kind is checked by the level's reader, which
// knows the list.
void ReadJson(const JsonField& field, Placement<int>& out) {
  field.Read("id", out.id);
  ReadPlace(field, out, false);
}

void ReadJson(const JsonField& field, EnemyInfo& out) {
  out.id = ReadKind<EnemyId>(field, "id", 0, kEnemyIds - 1, "enemy look");
  ReadPlace(field, out, true);
}

void ReadJson(const JsonField& field, ItemInfo& out) {
  out.id = ReadKind<ItemId>(field, "id", 0, kItemIds - 1, "item kind");
  ReadPlace(field, out, false);
}

// The range starts at the sword, so id 0 (Fists) is refused.
void ReadJson(const JsonField& field, WeaponInfo& out) {
  out.id = ReadKind<WeaponId>(field, "id", Index(WeaponId::Sword), kWeaponIds - 1, "weapon to pick up");
  ReadPlace(field, out, false);
}

// Works in three stages: the record count is taken from the raw JSON before any record is
// converted, then the lists are read, then come the checks that need finished lists.
void ReadJson(const Core::JsonField& field, LevelInfo& out) {
  // A list that is missing or is not an array adds nothing to this sum; dealing with it is left to
  // the Read calls below.
  size_t records = 0;
  if (field.value().is_object())
    for (const char* list : {"player", "enemies", "item", "weapon", "boss"})
      if (auto it = field.value().find(list); it != field.value().end() && it->is_array()) records += it->size();
  if (records > static_cast<size_t>(LevelFileLimits::kMostRecords))
    field.Fail("holds " + std::to_string(records) + " records; a level may hold at most " +
               std::to_string(LevelFileLimits::kMostRecords));
  field.Read("Level", out.Level);
  field.Read("player", out.player);
  field.Read("enemies", out.enemies);
  field.Read("item", out.item);
  field.Read("weapon", out.weapon);
  field.Read("boss", out.boss);
  for (size_t k = 0; k < out.boss.size(); ++k) {
    // With ten looks and an offset of 1 there are nine boss kinds: kind 8 wears look 9, the last
    // one, and kind 9 would need a look 10 that does not exist.
    const int kind = out.boss[k].id;
    if (kind < 0 || kind >= kBossKinds)
      field.Member("boss").Element(k).Member("id").Fail(std::to_string(kind) + " is no boss kind (0 to " +
                                                        std::to_string(kBossKinds - 1) +
                                                        ": a boss of kind k wears enemy look k + 1)");
  }

  // One counter serves all three place calls, so enemies, items and weapons on the same floor add
  // up. The hero and the boss are not counted. The record blamed is the first to go over the limit
  // in the order enemies, item, weapon.
  std::map<std::pair<int, int>, int> onFloor;
  auto place = [&](const char* list, const auto& placed) {
    for (size_t k = 0; k < placed.size(); ++k) {
      const auto& s = placed[k];
      // A new map entry starts at 0 and is raised before the comparison, so the first object
      // counts as 1 and a floor holding exactly the limit passes.
      if (++onFloor[{s.Tower, s.Floor}] > LevelFileLimits::kMostObjectsOnAFloor)
        field.Member(list).Element(k).Fail(
            "tower " + std::to_string(s.Tower) + " floor " + std::to_string(s.Floor) + " would hold more than the " +
            std::to_string(LevelFileLimits::kMostObjectsOnAFloor) + " objects a floor may have");
    }
  };
  place("enemies", out.enemies);
  place("item", out.item);
  place("weapon", out.weapon);
}

bool LevelInfo::HasItem(ItemId id) const {
  return std::any_of(item.begin(), item.end(), [id](const ItemInfo& i) { return i.id == id; });
}

// Three chests make a reward level; two chests, or three with a potion among them, do not. The
// size test also keeps out an empty list, for which all_of alone would give true.
bool LevelInfo::RewardLevel() const {
  return item.size() > 2 &&
         std::all_of(item.begin(), item.end(), [](const ItemInfo& i) { return i.id == ItemId::Chest; });
}

// Level 3, list "enemies", record 0 gives "level 3, enemies[0]: ..." since levels count from 1 and
// records from 0. Level 0 stands for the data as a whole, an empty list name for the level itself,
// and record -1 for no single record.
std::string LevelProblem::ToString() const {
  std::string where = level > 0 ? "level " + std::to_string(level) : "level data";
  if (!list.empty()) where += ", " + list;
  if (record >= 0) where += "[" + std::to_string(record) + "]";
  return where + ": " + message;
}

// The member is assigned only after Load has returned, so a file that cannot be read or parsed
// leaves the levels held before untouched.
void LevelData::ConvertData(Engine::World& world) { level = Load(DefaultPath(world)).level; }

std::string LevelData::DefaultPath(Engine::World& world) { return world.app().contentPath + "/Data/LevelData.json"; }

std::string LevelData::ReadText(const std::string& path) {
  const std::string tooLarge = path + ": the level file is larger than " +
                               std::to_string(LevelFileLimits::kLargestFile / (1024 * 1024)) +
                               " MB, more than any level file needs";
  // A large regular file is refused by its size at once; a device or a pipe that never ends,
  // or one that gives nothing, is stopped by the cap and the time the reading may take.
  Engine::ReadResult read = Engine::ReadWholeFile(path, LevelFileLimits::kLargestFile);
  // Moves the text out of the result, so a large file is not held in memory twice.
  if (read) return std::move(*read);
  switch (read.error().fault) {
    case Engine::ReadFault::Folder:
      throw LevelFileError(path + ": is a folder, not a level file");
    case Engine::ReadFault::TooLarge:
      throw LevelFileError(tooLarge);
    case Engine::ReadFault::Silent:
      throw LevelFileError(path + ": the level file did not come within " +
                           std::to_string(Engine::kLongestRead.count() / 1000) + " s (a pipe nobody writes to?)");
    // These two leave the switch for the general message below, which adds the reason given by the
    // reader.
    case Engine::ReadFault::CannotOpen:
    case Engine::ReadFault::CannotRead:
      break;
  }
  throw LevelFileError(path + ": the level file cannot be read (" + read.reason() + ")");
}

LevelData LevelData::Load(const std::string& path) {
  // Stays outside the try: the errors of ReadText already carry the path, while a JsonFormatError
  // knows only the place inside the text and gets the path added below.
  const std::string text = ReadText(path);
  try {
    return FromJson(text);
  } catch (const Core::JsonFormatError& e) {
    throw LevelFileError(path + ": " + e.what());
  }
}

// Lets a JsonFormatError through without a file name, having no path to give; Load and
// LevelFile::All catch it and put theirs in front.
LevelData LevelData::FromJson(const std::string& json) {
  LevelData data;
  data.level = Core::JsonHelper::FromJson<LevelInfo>(json, LevelFileLimits::kMostLevels);
  return data;
}

namespace {

// Collects the problems of one level.
class LevelCheck {
 public:
  // Info, limits and the output list are held by reference and must outlive the check. Validate
  // and ValidateLevel build one as a temporary and run it in the same statement.
  LevelCheck(int number, const LevelInfo& info, const LevelLimits& limits, std::vector<LevelProblem>& out)
      : number_(number), info_(info), limits_(limits), out_(out) {}

  void Run() {
    if (info_.player.empty()) Report("player", -1, "the hero has no record");
    if (info_.boss.size() > 1)
      Report("boss", -1, "holds " + std::to_string(info_.boss.size()) + " records; a level has at most one boss");
    if (info_.enemies.empty() && info_.item.empty() && info_.boss.empty())
      Report("", -1, "the level has no enemy, item or boss");

    // Must come before the Check calls, as CheckPlace compares with maxTower_. Only enemies and
    // items set the row of towers: with those up to tower 3, a weapon on tower 5 is reported. With
    // neither in the level it stays 0, and a weapon on any tower is out of place.
    for (const EnemyInfo& s : info_.enemies) maxTower_ = std::max(maxTower_, s.Tower);
    for (const ItemInfo& s : info_.item) maxTower_ = std::max(maxTower_, s.Tower);

    CheckTexts("player", info_.player);
    CheckTexts("enemies", info_.enemies);
    CheckTexts("item", info_.item);
    CheckTexts("weapon", info_.weapon);
    CheckTexts("boss", info_.boss);

    CheckEnemies();
    CheckItems();
    CheckWeapons();
    CheckBoss();
    CheckTowersFilled();
    CheckAnchors();
    CheckOpenedFloors();
  }

 private:
  void Report(const std::string& list, int record, const std::string& message) {
    out_.push_back({number_, list, record, message});
  }
  // Goes into the same list as Report, with a trailing false that marks a doubt: something that
  // plays, but probably not as meant.
  void ReportDoubt(const std::string& list, int record, const std::string& message) {
    out_.push_back({number_, list, record, message, false});
  }

  template <class Id>
  void CheckTexts(const std::string& list, const std::vector<Placement<Id>>& records) {
    for (size_t k = 0; k < records.size(); ++k) {
      const std::string& dame = records[k].Dame;
      try {
        // Called only for its exception; the number is not used. A text that does not parse is
        // reported as an error and skips the sign test, so each record gets at most one finding
        // about its text.
        Core::GameUtils::Stat(dame);
        std::string op = Core::GameUtils::Symbol(dame);
        // The game plays such a text as no change at all, which is rarely what was meant.
        if (op != "+" && op != "-" && op != "\u00D7" && op != "\u00F7")
          ReportDoubt(list, static_cast<int>(k),
                      "Dame: stat text \"" + dame + "\" starts with \"" + op +
                          "\", which is none of + - \u00D7 \u00F7: a likely typo (the game applies it as no change)");
      } catch (const Core::StatParseError& e) {
        Report(list, static_cast<int>(k), std::string("Dame: ") + e.what());
      }
    }
  }

  // Tower and floor of a placement in one of the towers sized from the data.
  template <class Id>
  void CheckPlace(const char* list, int k, const Placement<Id>& s) {
    // The tower gets at most one report, being either too low or too high; the floor is judged on
    // its own, so one record can collect two.
    if (s.Tower < 1)
      Report(list, k, "Tower " + std::to_string(s.Tower) + " is not a tower to attack (the hero's own is 0)");
    else if (s.Tower > maxTower_)
      Report(list, k,
             "Tower " + std::to_string(s.Tower) + " is beyond the row of towers, whose last is " +
                 std::to_string(maxTower_));
    if (s.Floor < 0) Report(list, k, "Floor " + std::to_string(s.Floor) + " is negative");
  }

  // Accepts first up to but not including count: with 0 and 7, 6 passes and 7 is reported. An
  // empty count means the size of the asset is not known, and then only the lower end is tested.
  // The value is 64 bits wide because CheckBoss passes a look that may lie just past int.
  void CheckBound(const char* list, int k, const char* what, std::int64_t value, int first, std::optional<int> count) {
    if (value < first)
      Report(list, k, std::string(what) + " " + std::to_string(value) + " is below " + std::to_string(first));
    else if (count && value >= *count)
      Report(list, k,
             std::string(what) + " " + std::to_string(value) + " is beyond the " + std::to_string(*count) +
                 " the character asset has");
  }

  void CheckEnemies() {
    for (size_t i = 0; i < info_.enemies.size(); ++i) {
      const EnemyInfo& s = info_.enemies[i];
      int k = static_cast<int>(i);
      CheckPlace("enemies", k, s);
      const int id = Index(s.id), weapon = Index(s.Weapon);
      // An unarmed enemy is measured by its look id against enemyLooks, an armed one by its weapon
      // against enemyWeaponLooks. The id of an armed enemy is tested only for being negative.
      const bool armed = s.Weapon != WeaponId::Fists;
      if (id < 0)
        Report("enemies", k, "id " + std::to_string(id) + " is negative");
      else if (!armed)
        CheckBound("enemies", k, "id (enemy look)", id, 0, limits_.enemyLooks);
      if (armed) CheckBound("enemies", k, "Weapon (enemy look)", weapon, 0, limits_.enemyWeaponLooks);
    }
  }

  void CheckItems() {
    for (size_t i = 0; i < info_.item.size(); ++i) {
      const ItemInfo& s = info_.item[i];
      int k = static_cast<int>(i);
      CheckPlace("item", k, s);
      // ReadKind already refuses such numbers in a file, but the records given to ValidateLevel
      // need not have come through it.
      const int id = Index(s.id);
      if (id >= kItemIds)
        Report("item", k, "id " + std::to_string(id) + " is no item kind (0 to " + std::to_string(kItemIds - 1) + ")");
      else
        CheckBound("item", k, "id (item template)", id, 0, limits_.itemTemplates);
    }
  }

  void CheckWeapons() {
    for (size_t i = 0; i < info_.weapon.size(); ++i) {
      const WeaponInfo& s = info_.weapon[i];
      int k = static_cast<int>(i);
      CheckPlace("weapon", k, s);
      const int id = Index(s.id), first = Index(WeaponId::Sword);
      // Turns a number of templates into an upper bound for ids: five templates and a first id of
      // 1 give 6, so ids 1 to 5 pass. Left empty when the number is not known.
      std::optional<int> templates;
      if (limits_.weaponTemplates) templates = *limits_.weaponTemplates + first;  // the templates start at the sword
      CheckBound("weapon", k, "id (weapon template)", id, first, templates);
      // An id below the sword was reported by the call above; without this condition it would be
      // reported twice.
      if (id >= first) CheckBound("weapon", k, "id (hero look)", id, first, limits_.heroLooks);
    }
  }

  void CheckBoss() {
    // Only the first boss is examined; Run has already reported a list with more than one.
    if (info_.boss.empty()) return;
    const BossInfo& s = info_.boss[0];
    // Widened: a kind near the top of int has no look in range.
    const std::int64_t look = static_cast<std::int64_t>(s.id) + kBossLookOffset;
    if (s.id < 0)
      Report("boss", 0, "id " + std::to_string(s.id) + " is negative");
    else
      CheckBound("boss", 0, "id + 1 (boss look)", look, kBossLookOffset, limits_.enemyLooks);
    // Repeats the upper test of CheckBound, which returns nothing, so that a look already reported
    // as out of range does not also raise the doubt below.
    const bool lookInRange = !limits_.enemyLooks || look < *limits_.enemyLooks;
    if (s.id >= 0 && lookInRange && limits_.bossLooks) {
      const std::vector<int>& looks = *limits_.bossLooks;
      if (std::none_of(looks.begin(), looks.end(), [look](int l) { return l == look; })) {
        std::string kinds;
        // Turns looks back into the kinds a level file uses. With boss looks 7, 8 and 9, a boss of
        // id 2 wears look 3, matches none, and the message offers kinds 6, 7, 8.
        for (int l : looks) kinds += (kinds.empty() ? "" : ", ") + std::to_string(l - 1);
        ReportDoubt("boss", 0,
                    "id " + std::to_string(s.id) + " is a boss kind whose look (" + std::to_string(look) +
                        ") is an enemy's, without a boss's animations (boss kinds with a boss look: " + kinds + ")");
      }
    }
  }

  // Walks only the towers that hold something, so a far-off tower number costs one report
  // for the run of empty towers before it rather than one per tower.
  void CheckTowersFilled() {
    // A set, because the walk below needs the towers in ascending order and each one once.
    std::set<int> filled;
    for (const EnemyInfo& s : info_.enemies)
      if (s.Tower >= 1) filled.insert(s.Tower);
    for (const ItemInfo& s : info_.item)
      if (s.Tower >= 1) filled.insert(s.Tower);
    std::int64_t next = 1;  // the first tower not yet known to be filled
    // With towers 1 and 4 filled, next is 2 when 4 comes up, so towers 2 to 3 are reported and
    // next becomes 5. Nothing is reported past the last filled tower.
    for (int tower : filled) {
      if (tower > next) ReportEmptyTowers(next, tower - 1);
      // Widened before adding 1, since a tower number may be the largest int.
      next = static_cast<std::int64_t>(tower) + 1;
    }
  }

  void ReportEmptyTowers(std::int64_t first, std::int64_t last) {
    const std::string which = first == last
                                  ? "tower " + std::to_string(first) + " holds"
                                  : "towers " + std::to_string(first) + " to " + std::to_string(last) + " hold";
    Report("", -1, which + " no enemy or item, so " + (first == last ? "it" : "they") + " could never be cleared");
  }

  void CheckAnchors() {
    if (!limits_.floorAnchors) return;
    // Counts the same three lists as the level's reader, without hero and boss, but compares with
    // the anchors of the real floor and gives one report per crowded floor.
    std::map<std::pair<int, int>, int> counts;
    auto tally = [&](const auto& list) {
      for (const auto& s : list) ++counts[{s.Tower, s.Floor}];
    };
    tally(info_.enemies);
    tally(info_.item);
    tally(info_.weapon);
    for (const auto& [place, count] : counts)
      if (count > *limits_.floorAnchors)
        Report("", -1,
               "tower " + std::to_string(place.first) + " floor " + std::to_string(place.second) + " holds " +
                   std::to_string(count) + " objects but a floor has " + std::to_string(*limits_.floorAnchors) +
                   " anchors");
  }

  // A floor of more than two items opens them all at once and then counts as empty: an enemy
  // there is left standing (the level can be won with it still there), a weapon never taken.
  void CheckOpenedFloors() {
    struct Held {
      int items = 0, enemies = 0, weapons = 0;
    };
    std::map<std::pair<int, int>, Held> floors;
    for (const auto& s : info_.item) ++floors[{s.Tower, s.Floor}].items;
    for (const auto& s : info_.enemies) ++floors[{s.Tower, s.Floor}].enemies;
    for (const auto& s : info_.weapon) ++floors[{s.Tower, s.Floor}].weapons;
    for (const auto& [place, held] : floors) {
      // Three items with an enemy raise the doubt; two items with an enemy, or three items alone,
      // do not.
      if (held.items <= 2 || (held.enemies == 0 && held.weapons == 0)) continue;
      // When a floor holds both, the enemy is named and the weapon goes unmentioned, which keeps
      // it to one doubt per floor.
      const std::string what = held.enemies > 0 ? "an enemy" : "a weapon";
      ReportDoubt("", -1,
                  "tower " + std::to_string(place.first) + " floor " + std::to_string(place.second) + " holds " +
                      std::to_string(held.items) + " items and " + what +
                      ": opening the items empties the floor, so " +
                      (held.enemies > 0 ? "the enemy is left standing" : "the weapon is never taken"));
    }
  }

  int number_;
  const LevelInfo& info_;
  const LevelLimits& limits_;
  std::vector<LevelProblem>& out_;
  int maxTower_ = 0;
};

}  // namespace

std::vector<LevelProblem> LevelData::Validate(const LevelLimits& limits) const {
  std::vector<LevelProblem> problems;
  // Reported under level 0, which ToString prints as "level data". The levels that are present are
  // still checked one by one afterwards.
  if (static_cast<int>(level.size()) < limits.levelCount)
    problems.push_back({0, "", -1,
                        "holds " + std::to_string(level.size()) + " levels; at least " +
                            std::to_string(limits.levelCount) + " are needed"});
  for (size_t i = 0; i < level.size(); ++i) LevelCheck(static_cast<int>(i) + 1, level[i], limits, problems).Run();
  return problems;
}

// The number is used only in the reports, so the caller gives the one a reader should see, counted
// from 1.
std::vector<LevelProblem> LevelData::ValidateLevel(int number, const LevelInfo& info, const LevelLimits& limits) {
  std::vector<LevelProblem> problems;
  LevelCheck(number, info, limits, problems).Run();
  return problems;
}

namespace {

// Exactly the four blanks JSON allows between tokens. std::isspace would also take form feeds and
// vertical tabs, and its answer depends on the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The characters a record's skipping stops at: those that open a text or nest, and inside a
// text those that end or escape.
constexpr std::array<bool, 256> Marks(std::string_view chars) {
  std::array<bool, 256> marks{};
  // The cast matters where char is signed: a byte from 128 up would otherwise be a negative index.
  for (char c : chars) marks[static_cast<unsigned char>(c)] = true;
  return marks;
}
constexpr std::array<bool, 256> kFrameChar = Marks("\"{}[]");
// Looking at single bytes is enough for UTF-8 text, as the bytes of a multi-byte character are all
// 128 or more and cannot be mistaken for a quote or a backslash.
constexpr std::array<bool, 256> kTextEnd = Marks("\"\\");

// Walks the frame of a level file: `{ "Items": [ record, record, ... ] }` and nothing else.
// Each record is skipped by its brackets and strings only; the reading of the record checks
// the rest. False at anything else, which the whole reading then takes on.
class FrameScan {
 public:
  explicit FrameScan(const std::string& text) : text_(text) {}

  // Adds one span per level, from its opening bracket to just past its closing one:
  // {"Items":[{},{}]} gives 10 to 12 and 13 to 15. After false, spans may hold the records passed
  // so far, and the caller has to drop them.
  bool Run(std::vector<std::pair<size_t, size_t>>& spans) {
    if (!Take('{') || !TakeItemsKey() || !Take(':') || !Take('[')) return false;
    Skip();
    // The empty list is settled before the loop, because inside it a record must follow. That is
    // why a comma right before the closing bracket gives false.
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
    } else {
      for (;;) {
        Skip();
        const size_t begin = at_;
        if (!SkipRecord()) return false;
        spans.emplace_back(begin, at_);
        // Tested after adding, so a file with exactly kMostLevels levels passes and one more is
        // left to the whole reading.
        if (spans.size() > static_cast<size_t>(LevelFileLimits::kMostLevels)) return false;
        Skip();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_++];
        if (c == ']') break;
        if (c != ',') return false;
      }
    }
    if (!Take('}')) return false;
    Skip();
    // Anything but blanks after the closing brace gives false.
    return at_ == text_.size();
  }

 private:
  void Skip() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  }
  bool Take(char c) {
    Skip();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool TakeItemsKey() {
    Skip();
    static constexpr std::string_view kKey = "\"Items\"";
    // Compares the raw bytes, so another member in front, or the same key spelled with escapes,
    // gives false and sends the file to the whole reading.
    if (text_.compare(at_, kKey.size(), kKey) != 0) return false;
    at_ += kKey.size();
    return true;
  }
  // One record: an object or list with what it holds, by its brackets and strings (the
  // nesting counted from the document, whose object and list are two deep already).
  bool SkipRecord() {
    const std::string_view text = text_;
    const size_t end = text.size();
    size_t i = at_;
    if (i >= end || (text[i] != '{' && text[i] != '[')) return false;
    // The record's own bracket is counted in the loop: {"a":[]} goes 3, 4, 3 and ends when it is
    // back at 2. Braces and square brackets are not told apart, so a mismatched pair gets through
    // here and fails when the record is parsed.
    int depth = 2;
    while (i < end) {
      while (i < end && !kFrameChar[static_cast<unsigned char>(text[i])]) ++i;
      if (i >= end) return false;
      const char c = text[i++];
      if (c == '"') {
        for (;;) {
          while (i < end && !kTextEnd[static_cast<unsigned char>(text[i])]) ++i;
          if (i >= end) return false;
          if (text[i] == '"') break;
          // Steps over an escaped quote, which would otherwise end the text early. It may land
          // past the end when the text stops at a backslash; the test against end above then
          // returns false.
          i += 2;  // a backslash and the character it escapes
        }
        ++i;
      } else if (c == '{' || c == '[') {
        // Tested before going deeper, so no indexed record nests beyond kDeepest when at() parses
        // it.
        if (depth >= Core::JsonHelper::kDeepest) return false;
        ++depth;
      } else if (--depth == 2) {  // a closing bracket
        // Moved only on success, to just past the closing bracket, which is what Run stores as the
        // end of the span.
        at_ = i;
        return true;
      }
    }
    return false;
  }

  const std::string& text_;
  size_t at_ = 0;
};

}  // namespace

std::shared_ptr<const LevelFile> LevelFile::Open(const std::string& path) {
  return FromJson(LevelData::ReadText(path), path);
}

std::shared_ptr<const LevelFile> LevelFile::FromJson(std::string json, std::string path) {
  std::shared_ptr<LevelFile> file(new LevelFile());
  file->path_ = std::move(path);
  file->text_ = std::move(json);
  // Path and text must be in place first: the spans are offsets into text_, and the path goes into
  // error messages. If indexing fails, All either fills whole_ or throws, so a broken file is
  // refused here and not at a later at().
  if (!file->Index()) {
    file->All();
    // From here whole_ answers every request, so the text can go. An indexed file must keep it,
    // because at() cuts its records from it.
    file->text_.clear();
    file->text_.shrink_to_fit();
  }
  return file;
}

// Wraps levels already in memory. There are no spans and no text, so at() and All() both answer
// from whole_.
LevelFile::LevelFile(LevelData levels) : whole_(std::make_unique<LevelData>(std::move(levels))) {}

bool LevelFile::Index() {
  if (!FrameScan(text_).Run(spans_)) {
    // Drops the records noted before the scan gave up.
    spans_.clear();
    return false;
  }
  // One empty slot per level, filled by at(). The vector does not change size afterwards.
  read_.resize(spans_.size());
  return true;
}

// Looks first among the levels read singly, then in whole_, and parses only if neither has it.
// Though const, it fills read_, and whole_ through All. An index past the last level throws
// std::out_of_range, not LevelFileError.
const LevelInfo& LevelFile::at(size_t index) const {
  // Comes before whole_ so that a level keeps the same address after All has been called, and
  // references given out earlier still agree with new ones.
  if (index < read_.size() && read_[index]) return *read_[index];
  if (whole_) return whole_->level.at(index);
  const auto [begin, end] = spans_.at(index);
  nlohmann::json record;
  try {
    record = nlohmann::json::parse(text_.begin() + static_cast<std::ptrdiff_t>(begin),
                                   text_.begin() + static_cast<std::ptrdiff_t>(end));
  } catch (const nlohmann::json::exception&) {
    // Not valid JSON: said as the whole reading says it, with its line and column in the file.
    All();
    // Reached only if the whole reading finds nothing wrong with the text.
    throw LevelFileError(path_ + ": level " + std::to_string(index + 1) + " cannot be read");
  }
  auto info = std::make_unique<LevelInfo>();
  try {
    ReadJson(Core::JsonField(record, LevelInfo::JsonItemName(index), true), *info);
  } catch (const Core::JsonFormatError& e) {
    throw LevelFileError(path_ + ": " + e.what());
  }
  // Stored only once the record has been read without error; after a failure the slot stays empty
  // and the next call tries again.
  read_[index] = std::move(info);
  return *read_[index];
}

const LevelData& LevelFile::All() const {
  // The whole text is parsed at the first call and the result kept. If that throws, whole_ stays
  // empty and a later call parses again.
  if (!whole_) {
    try {
      whole_ = std::make_unique<LevelData>(LevelData::FromJson(text_));
    } catch (const Core::JsonFormatError& e) {
      throw LevelFileError(path_ + ": " + e.what());
    }
  }
  return *whole_;
}

}  // namespace Data
