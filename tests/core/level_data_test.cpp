/*
 * Checks how level data is read from JSON text and from disk, and how its content is then judged
 * against the assets' limits. The reading tests pass text to LevelData::FromJson and expect either
 * filled fields or a Core::JsonFormatError that says where the fault lies, while the disk tests go
 * through ConvertData or Load and expect a Data::LevelFileError with the path. The validation
 * tests skip JSON: they build a LevelInfo in memory, usually damage one thing in it, and inspect
 * the LevelProblem list that Validate returns instead of throwing. In the expected messages levels
 * count from 1 and records within a list from 0.
 */
#include "core/json_helper.h"
#include "core/level_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/world.h"

using Data::EnemyId;
using Data::ItemId;
using Data::LevelData;
using Data::LevelInfo;
using Data::LevelLimits;
using Data::LevelProblem;
using Data::WeaponId;

namespace {

// Two levels: an ordinary one and one with a boss.
constexpr const char* kTwoLevels = R"({"Items": [
  {"Level": 1,
   "player": [{"id": 0, "Tower": 0, "Floor": 0, "Dame": "+5", "Weapon": 0}],
   "enemies": [{"id": 6, "Tower": 1, "Floor": 0, "Dame": "+3", "Weapon": 0},
               {"id": 0, "Tower": 2, "Floor": 1, "Dame": "+12", "Weapon": 2}],
   "item": [{"id": 5, "Tower": 1, "Floor": 1, "Dame": "×2", "Weapon": 0}],
   "weapon": [],
   "boss": []},
  {"Level": 2,
   "player": [{"id": 0, "Tower": 0, "Floor": 0, "Dame": "+9", "Weapon": 0}],
   "enemies": [{"id": 1, "Tower": 1, "Floor": 0, "Dame": "+4", "Weapon": 0}],
   "item": [],
   "weapon": [{"id": 2, "Tower": 1, "Floor": 0, "Dame": "÷2", "Weapon": 0}],
   "boss": [{"id": 3, "Tower": 0, "Floor": 0, "Dame": "+40", "Weapon": 0}],
   "unknown member": "is ignored"}
]})";

// Values differ between neighbouring fields (Tower 2, Floor 1, Weapon 2 on the second enemy), so a
// reader that swapped Tower and Floor would fail here. The second level also carries a member the
// reader does not know, and reading must still succeed.
TEST(LevelFileTest, ReadsEveryFieldByName) {
  LevelData data = LevelData::FromJson(kTwoLevels);
  // An assertion, not an expectation, because the lines below index the vector and must not run on
  // a shorter one.
  ASSERT_EQ(data.level.size(), 2u);
  const LevelInfo& first = data.level[0];
  EXPECT_EQ(first.Level, 1);
  ASSERT_EQ(first.enemies.size(), 2u);
  EXPECT_EQ(first.enemies[0].id, EnemyId::Archer);
  const Data::EnemyInfo& e = first.enemies[1];
  EXPECT_EQ(e.id, EnemyId::Brute);
  EXPECT_EQ(e.Tower, 2);
  EXPECT_EQ(e.Floor, 1);
  EXPECT_EQ(e.Dame, "+12");
  EXPECT_EQ(e.Weapon, WeaponId::Hammer);
  EXPECT_EQ(first.item.at(0).id, ItemId::Chest);
  EXPECT_EQ(data.level[1].weapon.at(0).id, WeaponId::Hammer);
  // The multiply and divide signs are not ASCII, so this and the last check prove that multi-byte
  // text comes through unchanged.
  EXPECT_EQ(first.item.at(0).Dame, "×2");
  EXPECT_TRUE(first.boss.empty());
  // A boss id compares with a plain number, unlike the enemy, item and weapon ids, which are
  // enums.
  EXPECT_EQ(data.level[1].boss.at(0).id, 3);
  EXPECT_EQ(data.level[1].weapon.at(0).Dame, "÷2");
}

struct BadFile {
  const char* json;
  // Only a fragment is needed, so a row can leave out the parser's own wording, as the "not valid
  // JSON" rows do.
  const char* message;  // the error must contain this
};

class BadLevelFileTest : public testing::TestWithParam<BadFile> {};

// Reaching FAIL means the text was accepted. An exception of another type is not caught here, so
// the test framework reports it as a failure too.
TEST_P(BadLevelFileTest, FailsNamingThePlaceAndTheValue) {
  try {
    LevelData::FromJson(GetParam().json);
    FAIL() << "accepted " << GetParam().json;
  } catch (const Core::JsonFormatError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// A level whose first enemy record is `enemy`.
#define LEVEL_WITH_ENEMY(enemy)                                                     \
  R"({"Items": [{"Level": 1, "player": [], "item": [], "weapon": [], "boss": [], )" \
  R"("enemies": [{"id": 0, "Tower": 1, "Floor": 0, "Dame": "+1", "Weapon": 0}, )" enemy "]}]}"

// LEVEL_WITH_ENEMY places a valid record ahead of the given one, so the messages name enemies[1]
// and also show that the index is counted rather than fixed. The value after "found" is the parsed
// value printed again, not the source text: "[1, 2]" is reported as [1,2]. The two large ids lie
// on either side of the 32-bit range, which runs from -2147483648 to 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFileTest,
    testing::Values(
        BadFile{"{\"Items\": [", "not valid JSON"}, BadFile{"", "not valid JSON"},
        BadFile{"[1, 2]", "expected an object with an \"Items\" list, found [1,2]"},
        BadFile{"{}", "missing field \"Items\""}, BadFile{R"({"Items": 3})", "Items: expected a list, found 3"},
        BadFile{R"({"Items": [{}]})", "level 1: missing field \"Level\""},
        BadFile{R"({"Items": [5]})", "level 1: expected an object, found 5"},
        BadFile{R"({"Items": [{"Level": 1, "player": [], "enemies": {}, "item": [], "weapon": [], "boss": []}]})",
                "level 1, enemies: expected a list, found {}"},
        BadFile{R"({"Items": [{"Level": 1, "player": [], "enemies": [], "item": [], "weapon": []}]})",
                "level 1: missing field \"boss\""},
        BadFile{LEVEL_WITH_ENEMY(R"({"id": 0, "Tower": 1, "Floor": 0, "Weapon": 0})"),
                "level 1, enemies[1]: missing field \"Dame\""},
        BadFile{LEVEL_WITH_ENEMY(R"({"id": 0, "Tower": 1, "Floor": 0, "Dame": 12, "Weapon": 0})"),
                "level 1, enemies[1].Dame: expected a text, found 12"},
        BadFile{LEVEL_WITH_ENEMY(R"({"id": 0, "Tower": "1", "Floor": 0, "Dame": "+1", "Weapon": 0})"),
                "level 1, enemies[1].Tower: expected a whole number, found \"1\""},
        BadFile{LEVEL_WITH_ENEMY(R"({"id": 0, "Tower": 1, "Floor": 1.5, "Dame": "+1", "Weapon": 0})"),
                "level 1, enemies[1].Floor: expected a whole number, found 1.5"},
        BadFile{LEVEL_WITH_ENEMY(R"({"id": 3000000000, "Tower": 1, "Floor": 0, "Dame": "+1", "Weapon": 0})"),
                "level 1, enemies[1].id: the number 3000000000 is outside the 32-bit range"},
        BadFile{LEVEL_WITH_ENEMY(R"({"id": -3000000000, "Tower": 1, "Floor": 0, "Dame": "+1", "Weapon": 0})"),
                "outside the 32-bit range"},
        BadFile{LEVEL_WITH_ENEMY(R"(null)"), "level 1, enemies[1]: expected an object, found null"}));

// A number that names no kind of what its list places is refused where it stands, with the
// kinds the list may name.
struct UnknownKind {
  // Must be one of the four names the test loops over. With another name the record would never be
  // inserted, the level would be read without error and the row would fail as accepted.
  const char* list;
  const char* record;
  const char* message;
};

// The test framework finds this overload by the argument's type, so it has to stay in the same
// namespace as the struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const UnknownKind& k, std::ostream* os) { *os << k.list << " " << k.record; }

class UnknownKindTest : public testing::TestWithParam<UnknownKind> {};

// Builds a level with a valid hero, puts the row's record in its own list and leaves the other
// three lists empty, so the record under test is the only thing that can be refused.
TEST_P(UnknownKindTest, IsRefusedNamingTheRecordAndTheKinds) {
  const UnknownKind& k = GetParam();
  std::string level = R"({"Level": 1, "player": [{"id": 0, "Tower": 0, "Floor": 0, "Dame": "+5", "Weapon": 0}])";
  // All four lists are written even when empty, because a missing one is an error of its own. The
  // comparison goes through std::string so that it compares the characters and not two pointers.
  // The object stays open here; its closing brace is added in the FromJson call.
  for (const char* list : {"enemies", "item", "weapon", "boss"})
    level += std::string(", \"") + list + "\": [" + (list == std::string(k.list) ? k.record : "") + "]";
  try {
    LevelData::FromJson(R"({"Items": [)" + level + "}]}");
    FAIL() << "accepted " << k.record;
  } catch (const Core::JsonFormatError& e) {
    // The whole message has to match, not a fragment, so a change to the list of kinds or its
    // wording must be made in the table as well.
    EXPECT_EQ(std::string(e.what()), k.message);
  }
}

// Both arguments are turned into text as they are spelled, so RECORD(-1, 0) yields "id": -1. They
// must be literal numbers: the name of a constant would land in the JSON as that name.
#define RECORD(id, weapon) R"({"id": )" #id R"(, "Tower": 1, "Floor": 0, "Dame": "+1", "Weapon": )" #weapon "}"

// The ids sit just outside their ranges: 10 after 9, -1 before 0, 7 after 6. Weapon 0 is valid as
// what an enemy carries but refused in the weapon list, whose kinds start at 1. Boss kinds end at
// 8 because kind k wears look k + 1, and 8 + 1 = 9 is the last enemy look.
INSTANTIATE_TEST_SUITE_P(
    Table, UnknownKindTest,
    testing::Values(
        UnknownKind{"enemies", RECORD(10, 0),
                    "level 1, enemies[0].id: 10 is no enemy look (0 to 9: brute, goblin, orc, skeleton, wolf, slime, "
                    "archer, ogre king, dragon, lich)"},
        UnknownKind{"enemies", RECORD(-1, 0),
                    "level 1, enemies[0].id: -1 is no enemy look (0 to 9: brute, goblin, orc, skeleton, wolf, slime, "
                    "archer, ogre king, dragon, lich)"},
        UnknownKind{"enemies", RECORD(2, 6),
                    "level 1, enemies[0].Weapon: 6 is no weapon an enemy carries (0 to 5: fists, sword, hammer, mace, "
                    "dagger, axe)"},
        UnknownKind{"item", RECORD(7, 0),
                    "level 1, item[0].id: 7 is no item kind (0 to 6: potion, trap, gem, worker, princess, chest, "
                    "level-up star)"},
        UnknownKind{"weapon", RECORD(0, 0),
                    "level 1, weapon[0].id: 0 is no weapon to pick up (1 to 5: sword, hammer, mace, dagger, axe)"},
        UnknownKind{"boss", RECORD(9, 0),
                    "level 1, boss[0].id: 9 is no boss kind (0 to 8: a boss of kind k wears enemy look k + 1)"}));

// The reader's limits are far past any designed level; a level right at each of them reads.
TEST(LevelFileTest, ALevelAtEveryLimitIsRead) {
  using Data::LevelFileLimits;
  // Produces one placement as JSON text; only the place varies, since the limits tested here are
  // about towers, floors and counts.
  auto record = [](int tower, int floor) {
    return R"({"id": 0, "Tower": )" + std::to_string(tower) + R"(, "Floor": )" + std::to_string(floor) +
           R"(, "Dame": "+1", "Weapon": 0})";
  };
  std::string enemies;
  // A full top floor of the last tower, then one record on each floor below until the level
  // holds as many records as a level may.
  for (int i = 0; i < LevelFileLimits::kMostObjectsOnAFloor; ++i)
    enemies += record(LevelFileLimits::kMostTowers, LevelFileLimits::kMostFloors - 1) + ",";
  // Starting one past the floor limit leaves room for the hero's record: kMostObjectsOnAFloor
  // records from the first loop and kMostRecords - kMostObjectsOnAFloor - 1 from this one make
  // kMostRecords - 1 enemies. The floor is taken modulo kMostFloors - 1, so it never reaches the
  // top floor, which the first loop has already filled in the last tower. Adding 1 to the tower
  // keeps enemies off tower 0.
  for (int i = LevelFileLimits::kMostObjectsOnAFloor + 1; i < LevelFileLimits::kMostRecords; ++i)
    enemies += record(1 + i % LevelFileLimits::kMostTowers, i % (LevelFileLimits::kMostFloors - 1)) + ",";
  // Each record was followed by a comma, and JSON allows none after the last.
  enemies.pop_back();
  std::string level = R"({"Level": 1, "player": [)" + record(0, 0) + R"(], "enemies": [)" + enemies +
                      R"(], "item": [], "weapon": [], "boss": []})";
  LevelData data = LevelData::FromJson(R"({"Items": [)" + level + "]}");
  ASSERT_EQ(data.level.size(), 1u);
  // One less than the limit, because the hero's record counts towards the level's total.
  EXPECT_EQ(data.level[0].enemies.size(), static_cast<size_t>(LevelFileLimits::kMostRecords - 1));
}

TEST(LevelFileTest, AnErrorInALaterLevelNamesThatLevel) {
  std::string json = kTwoLevels;
  // 13 is the length of the text searched for, quotes included, so exactly the boss's value is
  // swapped. If the sample's "+40" changes, find returns npos and replace throws
  // std::out_of_range.
  json.replace(json.find("\"Dame\": \"+40\""), 13, "\"Dame\": true");
  try {
    LevelData::FromJson(json);
    FAIL();
  } catch (const Core::JsonFormatError& e) {
    EXPECT_STREQ(e.what(), "level 2, boss[0].Dame: expected a text, found true");
  }
}

// Gives each test its own content directory on disk and a world that points to it. A test writes
// the level file with Write, then loads it through the world or by path.
class LevelFileOnDiskTest : public testing::Test {
 protected:
  LevelFileOnDiskTest() {
    // The test's name is part of the directory name, so tests of this fixture do not share files
    // even when run at the same time.
    dir = std::filesystem::path(testing::TempDir()) /
          ("level_data_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An output stream creates no directories, so without this Write would fail to open its file
    // and write nothing.
    std::filesystem::create_directories(dir / "Data");
    // LevelData::DefaultPath is expected to build on this path, adding Data/LevelData.json.
    world.app().contentPath = dir.string();
  }
  // The body runs before the members are destroyed, so dir is still valid here.
  ~LevelFileOnDiskTest() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the caller goes on to load it. A second call replaces the earlier text.
  void Write(const std::string& text) { std::ofstream(dir / "Data" / "LevelData.json") << text; }
  std::filesystem::path dir;
  Engine::World world;
};

TEST_F(LevelFileOnDiskTest, ConvertDataReplacesTheLevelsWithTheFile) {
  Write(kTwoLevels);
  LevelData asset;
  // Starts with more levels than the file holds: a result of 2 shows that the old levels are
  // dropped, where appending would give 7 and overwriting in place would leave 5.
  asset.level.resize(5);
  asset.ConvertData(world);
  ASSERT_EQ(asset.level.size(), 2u);
  EXPECT_EQ(asset.level[1].boss.at(0).Dame, "+40");
  EXPECT_EQ(LevelData::DefaultPath(world), (dir / "Data" / "LevelData.json").string());
}

// The asset first holds two good levels, and must still hold them after the failed load, so the
// new levels may take their place only once the whole file has been read. The error has to carry
// both the path and the reader's own message about the place.
TEST_F(LevelFileOnDiskTest, ABrokenFileLeavesTheAssetAsItWasAndNamesThePath) {
  Write(R"({"Items": [{"Level": "one"}]})");
  LevelData asset = LevelData::FromJson(kTwoLevels);
  try {
    asset.ConvertData(world);
    FAIL();
  } catch (const Data::LevelFileError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find(LevelData::DefaultPath(world)), std::string::npos) << what;
    EXPECT_NE(what.find("level 1, Level: expected a whole number, found \"one\""), std::string::npos) << what;
  }
  EXPECT_EQ(asset.level.size(), 2u);
}

// Load takes a path directly and needs no world. The file is never written, though its directory
// exists, so only the file itself is missing.
TEST_F(LevelFileOnDiskTest, AMissingFileIsAnErrorNamingThePath) {
  std::string path = (dir / "nowhere.json").string();
  try {
    LevelData::Load(path);
    FAIL();
  } catch (const Data::LevelFileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

// ---- validation ----

template <class Id>
Data::Placement<Id> At(Id id, int tower, int floor, const char* dame, WeaponId weapon = WeaponId::Fists) {
  // The id's type is deduced from the first argument: an enum gives an enemy, item or weapon
  // placement, a plain 0 or 2 gives the int placement used for the hero and the boss.
  return {id, tower, floor, dame, weapon};
}

// A level that breaks none of the rules: two towers to attack, a boss and a weapon.
LevelInfo GoodLevel() {
  // The fault table depends on these exact places and indexes. The hero and the boss stand on
  // tower 0; tower 1 has the archer on floor 0 and the chest on floor 1; tower 2 has the brute and
  // the sword on floor 0 and the worker on floor 1. Moving or adding a record can give a row of
  // the table a second problem.
  LevelInfo info;
  info.player = {At(0, 0, 0, "+5")};
  info.enemies = {At(EnemyId::Archer, 1, 0, "+3"), At(EnemyId::Brute, 2, 0, "+10", WeaponId::Hammer)};
  info.item = {At(ItemId::Chest, 1, 1, "×2"), At(ItemId::Worker, 2, 1, "+0")};
  info.weapon = {At(WeaponId::Sword, 2, 0, "+4")};
  info.boss = {At(2, 0, 0, "+99")};
  return info;
}

// Limits that GoodLevel just satisfies without slack where the table needs an edge. Boss kind 2
// wears look 3, which is in bossLooks. Eight enemy looks mean indexes 0 to 7, so 8 is the first
// one refused. Six hero looks leave weapon id 4 within range there, so the WeaponTemplate row
// meets the template limit alone.
LevelLimits Limits() {
  LevelLimits limits;
  limits.levelCount = 1;
  limits.enemyLooks = 8;
  limits.enemyWeaponLooks = 4;
  limits.itemTemplates = 7;
  limits.weaponTemplates = 3;
  limits.heroLooks = 6;
  limits.floorAnchors = 3;
  limits.bossLooks = std::vector<int>{3, 4};
  return limits;
}

TEST(LevelValidationTest, AGoodLevelHasNoProblems) {
  LevelData data;
  data.level = {GoodLevel(), GoodLevel()};
  EXPECT_TRUE(data.Validate(Limits()).empty());
  // Default limits, with nothing filled in, must not turn a sound level into a faulty one.
  EXPECT_TRUE(data.Validate(LevelLimits{}).empty());
}

// Level 0 marks a problem of the data as a whole, since real levels count from 1; ToString then
// writes "level data" in place of a level number.
TEST(LevelValidationTest, TooFewLevelsIsOneProblemOfTheWholeData) {
  LevelData data;
  data.level = {GoodLevel()};
  LevelLimits limits = Limits();
  limits.levelCount = 200;
  auto problems = data.Validate(limits);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].level, 0);
  EXPECT_EQ(problems[0].ToString(), "level data: holds 1 levels; at least 200 are needed");
}

// One way to spoil GoodLevel and the single problem it must cause. breakIt is a plain function
// pointer, so the lambdas in the table cannot capture anything. An empty list means the problem
// belongs to the level as a whole, and record -1 means that no single record is to blame.
// blocksPlay is false for content that is doubtful but can still be played.
struct Fault {
  const char* name;
  void (*breakIt)(LevelInfo&);
  const char* list;
  int record;
  const char* message;  // a fragment of the problem's message
  bool blocksPlay = true;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class LevelFaultTest : public testing::TestWithParam<Fault> {};

// The second of two good levels is damaged, so the expected level number 2 proves that the problem
// is tied to its level. Exactly one problem is allowed: a fault must not set off further reports.
TEST_P(LevelFaultTest, IsReportedWithItsPlace) {
  const Fault& f = GetParam();
  LevelData data;
  data.level = {GoodLevel(), GoodLevel()};
  f.breakIt(data.level[1]);
  std::vector<LevelProblem> problems = data.Validate(Limits());
  // Joined only for the failure output, so that an unexpected second problem can be read there.
  std::string all;
  for (const LevelProblem& p : problems) all += p.ToString() + "\n";
  ASSERT_EQ(problems.size(), 1u) << all;
  const LevelProblem& p = problems[0];
  EXPECT_EQ(p.level, 2);
  EXPECT_EQ(p.list, f.list);
  EXPECT_EQ(p.record, f.record);
  EXPECT_NE(p.message.find(f.message), std::string::npos) << p.ToString();
  EXPECT_EQ(p.blocksPlay, f.blocksPlay) << p.ToString();
}

// Each row changes as little as gives one problem. Boss id 7 asks for look 8, past the last index
// 7, and must not also be reported as missing from the boss looks {3, 4}. Boss id 0 asks for look
// 1, which exists but is not in that list, so it is only a doubt. "+4O" ends in the letter O, not
// a zero.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFaultTest,
    testing::Values(
        Fault{"NoHero", [](LevelInfo& l) { l.player.clear(); }, "player", -1, "the hero has no record"},
        Fault{"BadHeroText", [](LevelInfo& l) { l.player[0].Dame = "+five"; }, "player", 0,
              "Dame: stat text \"+five\" has no number"},
        Fault{"LoneOperator", [](LevelInfo& l) { l.enemies[1].Dame = "+"; }, "enemies", 1, "\"+\""},
        // The game plays a text of another operator as no change: a likely typo, not a fault.
        Fault{"LatinX", [](LevelInfo& l) { l.item[0].Dame = "x2"; }, "item", 0, "starts with \"x\"", false},
        Fault{"BadWorkerText", [](LevelInfo& l) { l.item[1].Dame = ""; }, "item", 1, "is empty"},
        Fault{"BadChestText", [](LevelInfo& l) { l.item[0].Dame = "×99999999999"; }, "item", 0,
              "outside the 32-bit range"},
        Fault{"BadWeaponText", [](LevelInfo& l) { l.weapon[0].Dame = "÷"; }, "weapon", 0, "no number"},
        Fault{"BadBossText", [](LevelInfo& l) { l.boss[0].Dame = "+4O"; }, "boss", 0, "no number"},
        Fault{"TwoBosses", [](LevelInfo& l) { l.boss.push_back(l.boss[0]); }, "boss", -1, "at most one boss"},
        Fault{"EmptyTower",
              [](LevelInfo& l) {
                // Enemy 1 and item 1 are what makes tower 2 count as occupied, so both move to
                // tower 3, leaving a gap in a row that now ends at 3. The weapon moves with them;
                // a weapon alone would not extend the row, as the next row of the table shows.
                l.enemies[1].Tower = 3;
                l.item[1].Tower = 3;
                l.weapon[0].Tower = 3;
              },
              "", -1, "tower 2 holds no enemy or item"},
        Fault{"WeaponBeyondRow", [](LevelInfo& l) { l.weapon[0].Tower = 3; }, "weapon", 0,
              "Tower 3 is beyond the row of towers, whose last is 2"},
        Fault{"WeaponOnHeroTower", [](LevelInfo& l) { l.weapon[0].Tower = 0; }, "weapon", 0,
              "Tower 0 is not a tower to attack"},
        Fault{"EnemyOnHeroTower", [](LevelInfo& l) { l.enemies[0].Tower = 0; }, "enemies", 0, "Tower 0"},
        Fault{"NegativeFloor", [](LevelInfo& l) { l.item[0].Floor = -1; }, "item", 0, "Floor -1 is negative"},
        Fault{"EnemyLook", [](LevelInfo& l) { l.enemies[0].id = EnemyId{8}; }, "enemies", 0,
              "id (enemy look) 8 is beyond the 8"},
        Fault{"EnemyKindNegative", [](LevelInfo& l) { l.enemies[1].id = EnemyId{-1}; }, "enemies", 1,
              "id -1 is negative"},
        Fault{"EnemyWeaponLook", [](LevelInfo& l) { l.enemies[1].Weapon = WeaponId{4}; }, "enemies", 1,
              "Weapon (enemy look) 4 is beyond the 4"},
        Fault{"NegativeEnemyWeapon", [](LevelInfo& l) { l.enemies[1].Weapon = WeaponId{-2}; }, "enemies", 1, "below 0"},
        Fault{"ItemKind", [](LevelInfo& l) { l.item[0].id = ItemId{7}; }, "item", 0, "id 7 is no item kind (0 to 6)"},
        Fault{"NegativeItemKind", [](LevelInfo& l) { l.item[0].id = ItemId{-1}; }, "item", 0, "is below 0"},
        Fault{"WeaponZero", [](LevelInfo& l) { l.weapon[0].id = WeaponId::Fists; }, "weapon", 0, "0 is below 1"},
        Fault{"WeaponTemplate", [](LevelInfo& l) { l.weapon[0].id = WeaponId{4}; }, "weapon", 0,
              "id (weapon template) 4 is beyond"},
        Fault{"BossLook", [](LevelInfo& l) { l.boss[0].id = 7; }, "boss", 0, "id + 1 (boss look) 8 is beyond the 8"},
        Fault{"BossKindWithAnEnemysLook", [](LevelInfo& l) { l.boss[0].id = 0; }, "boss", 0,
              "id 0 is a boss kind whose look (1) is an enemy's", false},
        Fault{"CrowdedFloor",
              [](LevelInfo& l) {
                // Floor 0 of tower 2 already holds the brute and the sword. The goblin and the
                // potion make 4 objects against 3 anchors, so weapons count towards the limit as
                // well.
                l.enemies.push_back(At(EnemyId::Goblin, 2, 0, "+1"));
                l.item.push_back(At(ItemId::Potion, 2, 0, "+1"));
              },
              "", -1, "tower 2 floor 0 holds 4 objects but a floor has 3 anchors"},
        Fault{"Nothing",
              [](LevelInfo& l) {
                // The hero stays, so the only complaint left is that there is nothing to play
                // against. Clearing the boss matters, since a level with just a boss is accepted.
                l.enemies.clear();
                l.item.clear();
                l.weapon.clear();
                l.boss.clear();
              },
              "", -1, "no enemy, item or boss"}),
    [](const testing::TestParamInfo<Fault>& test) { return std::string(test.param.name); });

// Three items on a floor open together and the floor then counts as empty: an enemy beside
// them is left standing and a weapon is never taken. The game plays it; the tools warn.
TEST(LevelValidationTest, ItemsThatOpenTogetherBesideAnEnemyOrAWeaponAreADoubt) {
  struct Case {
    const char* name;
    std::vector<Data::ItemInfo> items;
    std::vector<Data::WeaponInfo> weapons;
    const char* message;  // empty: no problem
  };
  // The archer of GoodLevel stands on tower 1 floor 0, and its enemies are kept in each case. The
  // first two cases put three items beside an enemy or a weapon; the last two show that neither
  // two items beside an enemy nor three items alone are reported.
  const Case cases[] = {
      {"ThreeBesideTheArcher",
       {At(ItemId::Chest, 1, 0, "+0"), At(ItemId::Chest, 1, 0, "+0"), At(ItemId::Chest, 1, 0, "+0"),
        At(ItemId::Worker, 2, 1, "+0")},
       {},
       "tower 1 floor 0 holds 3 items and an enemy: opening the items empties the floor, so the enemy is left "
       "standing"},
      {"ThreeBesideAWeapon",
       {At(ItemId::Gem, 1, 1, "+1"), At(ItemId::Gem, 1, 1, "+1"), At(ItemId::Gem, 1, 1, "+1"),
        At(ItemId::Worker, 2, 1, "+0")},
       {At(WeaponId::Sword, 1, 1, "+4")},
       "tower 1 floor 1 holds 3 items and a weapon: opening the items empties the floor, so the weapon is never "
       "taken"},
      {"TwoBesideTheArcherOpenOneByOne",
       {At(ItemId::Chest, 1, 0, "+0"), At(ItemId::Chest, 1, 0, "+0"), At(ItemId::Worker, 2, 1, "+0")},
       {},
       ""},
      {"ThreeAlone",
       {At(ItemId::Chest, 1, 1, "+0"), At(ItemId::Chest, 1, 1, "+0"), At(ItemId::Chest, 1, 1, "+0"),
        At(ItemId::Worker, 2, 1, "+0")},
       {},
       ""},
  };
  LevelLimits limits = Limits();
  // Three items and an enemy are 4 objects. With the usual 3 anchors the floor would also be
  // reported as crowded, and the check for exactly one problem would fail.
  limits.floorAnchors = 4;
  for (const Case& c : cases) {
    LevelData data;
    data.level = {GoodLevel()};
    data.level[0].item = c.items;
    data.level[0].weapon = c.weapons;
    std::vector<LevelProblem> problems = data.Validate(limits);
    if (*c.message == '\0') {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0].ToString());
      continue;
    }
    // A failure here ends the whole test, so the cases after it are not run; the case name in the
    // output tells where it stopped.
    ASSERT_EQ(problems.size(), 1u) << c.name;
    EXPECT_EQ(problems[0].ToString(), std::string("level 1: ") + c.message) << c.name;
    EXPECT_FALSE(problems[0].blocksPlay) << c.name;
  }
}

TEST(LevelValidationTest, AWeaponNeedsAHeroLook) {
  LevelData data;
  data.level = {GoodLevel()};
  // The hammer is weapon id 2. With two hero looks the valid indexes are 0 and 1, so it is one too
  // far, while the three weapon templates raise no complaint about it.
  data.level[0].weapon[0].id = WeaponId::Hammer;
  LevelLimits limits = Limits();
  limits.heroLooks = 2;
  auto problems = data.Validate(limits);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].ToString(), "level 1, weapon[0]: id (hero look) 2 is beyond the 2 the character asset has");
}

// With no enemies or items there is no row of towers to attack, and that must not count as an
// empty tower or as a level with nothing in it. Boss kind 2 is kept so that its look, 3, is among
// the boss looks.
TEST(LevelValidationTest, ABossOnlyLevelIsPlayable) {
  LevelInfo info;
  info.player = {At(0, 0, 0, "+50")};
  info.boss = {At(2, 0, 0, "+10")};
  LevelData data;
  data.level = {info};
  EXPECT_TRUE(data.Validate(Limits()).empty());
}

// Covers the three forms of a place: a record in a list, a whole list when the record is -1, and
// the whole level when the list is empty too.
TEST(LevelValidationTest, ProblemsReadWithTheirPlace) {
  EXPECT_EQ((LevelProblem{3, "enemies", 2, "bad"}).ToString(), "level 3, enemies[2]: bad");
  EXPECT_EQ((LevelProblem{3, "boss", -1, "bad"}).ToString(), "level 3, boss: bad");
  EXPECT_EQ((LevelProblem{3, "", -1, "bad"}).ToString(), "level 3: bad");
}

}  // namespace
