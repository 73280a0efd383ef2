/*
 * Checks generated levels from two sides: levels made on the spot from small fixed seeds, and the
 * shipped JSON file, which must equal what the shipped seed makes. Shipped parses that file once,
 * and the tests then read the same vector, so none may change it. Infos strips generated levels
 * down to the data the writer and the validator take. The solver and the difficulty measures are
 * run again on the shipped levels, so a file that no longer suits the rules fails here even if it
 * parses. A table of first appearances pins the level at which each idea arrives.
 */
#include "tools/level_generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "core/game_utils.h"
#include "tools/difficulty_curve.h"
#include "tools/level_limits.h"
#include "tools/level_writer.h"

namespace {

using Data::EnemyId;
using Data::EnemyInfo;
using Data::ItemId;
using Data::ItemInfo;
using Data::LevelInfo;

// Reads the bytes in binary mode, so no newline translation can upset the byte comparison with the
// writer's output. A file that can't be opened gives an empty string rather than an error.
std::string ShippedText() {
  std::ifstream file(std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The static is filled on the first call and lives until the program ends, so tests may keep
// references to its levels. Level n is at index n - 1.
const std::vector<LevelInfo>& Shipped() {
  static const std::vector<LevelInfo> levels = Data::LevelData::FromJson(ShippedText()).level;
  return levels;
}

// Keeps the order and drops the solution, the difficulty and the attempt count, which the file
// doesn't hold.
std::vector<LevelInfo> Infos(const std::vector<Tools::GeneratedLevel>& made) {
  std::vector<LevelInfo> infos;
  for (const auto& m : made) infos.push_back(m.info);
  return infos;
}

#ifdef SPIRELEAP_SANITIZED
// The sanitized tree makes the first half of the file: there a level costs about six times as
// much, the late ones most. The generator makes its levels one after another, so they are the
// file's first levels; the plain tree makes them all and compares the file byte for byte.
TEST(LevelGeneratorTest, TheShippedFileIsWhatItsSeedMakes) {
  // A shorter run gives the same first levels because Generate sums the targets of a whole stretch
  // of twenty even when the count ends inside it.
  constexpr int kFirst = Tools::kShippedLevels / 2;
  auto made = Tools::LevelGenerator(Tools::kShippedSeed).Generate(kFirst);
  std::vector<LevelInfo> first(Shipped().begin(), Shipped().begin() + kFirst);
  EXPECT_EQ(Tools::LevelsToJson(Infos(made)), Tools::LevelsToJson(first));
}
#else
TEST(LevelGeneratorTest, TheShippedFileIsWhatItsSeedMakes) {
  auto made = Tools::LevelGenerator(Tools::kShippedSeed).Generate(Tools::kShippedLevels);
  // The text is compared with the raw file, not with a parsed copy, so a change in the writer's
  // layout also requires the file to be written again.
  EXPECT_EQ(Tools::LevelsToJson(Infos(made)), ShippedText());
}
#endif

// Under AddressSanitizer a level costs about six times as much. The sanitized tree makes the
// first 300: past the shipped 200 they take the same paths as the rest (three drawings a level
// measured), and the plain tree makes all of them.
#ifdef SPIRELEAP_SANITIZED
constexpr int kLevelsToMake = 300;
#else
constexpr int kLevelsToMake = Tools::kMostGeneratedLevels;
#endif

// The command's help promises up to this many levels for any seed; the start power of the
// late levels once grew past what a level may reach, and no seed made 359.
TEST(LevelGeneratorTest, TheMostLevelsPromisedAreMadeAndAllWinnable) {
  auto made = Tools::LevelGenerator(9).Generate(kLevelsToMake);
  ASSERT_EQ(made.size(), static_cast<size_t>(kLevelsToMake));
  Data::LevelData data;
  data.level = Infos(made);
  Data::LevelLimits limits = Tools::ShippedLimits();
  // The limits come with the level count of the shipped file, so it is replaced by the number made
  // here.
  limits.levelCount = kLevelsToMake;
  for (const auto& p : data.Validate(limits)) ADD_FAILURE() << p.ToString();
  // This reads the solution that Make stored when it accepted the drawing; nothing is solved a
  // second time.
  for (const auto& m : made) EXPECT_TRUE(m.solution.winnable) << "level " << m.info.Level;
}

// Each drawing seeds its own random source from the seed, the level number and the attempt, so two
// generators with one seed share no state and still agree.
TEST(LevelGeneratorTest, TheSameSeedGivesTheSameLevelsAndAnotherSeedOthers) {
  std::string first = Tools::LevelsToJson(Infos(Tools::LevelGenerator(77).Generate(15)));
  std::string again = Tools::LevelsToJson(Infos(Tools::LevelGenerator(77).Generate(15)));
  std::string other = Tools::LevelsToJson(Infos(Tools::LevelGenerator(78).Generate(15)));
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

// Writing, reading and writing again must give the same text, so a field that the writer emits and
// the reader drops shows up as a difference.
TEST(LevelGeneratorTest, TheWrittenFileReadsBackAsTheSameLevels) {
  std::string text = Tools::LevelsToJson(Infos(Tools::LevelGenerator(5).Generate(40)));
  Data::LevelData read = Data::LevelData::FromJson(text);
  ASSERT_EQ(read.level.size(), 40u);
  EXPECT_EQ(Tools::LevelsToJson(read.level), text);
  EXPECT_NE(text.find("\u00D7"), std::string::npos) << "operators are written as UTF-8, not escaped";
}

TEST(LevelGeneratorTest, EveryShippedLevelIsValidAndWinnableWithLosingOrdersFromLevelFive) {
  Data::LevelData data;
  data.level = Shipped();
  ASSERT_EQ(data.level.size(), 200u);
  for (const auto& p : data.Validate(Tools::ShippedLimits())) ADD_FAILURE() << p.ToString();
  int fromFive = 0, losing = 0;
  for (size_t i = 0; i < data.level.size(); ++i) {
    EXPECT_EQ(data.level[i].Level, static_cast<int>(i) + 1);
    Rules::Solution s = Rules::Solve(data.level[i]);
    EXPECT_TRUE(s.winnable) << "level " << i + 1;
    EXPECT_GT(s.finalPower, 0) << "level " << i + 1;
    if (i + 1 >= 5) {
      ++fromFive;
      losing += s.losingFirstMoves > 0;
    }
  }
  // At least nine in ten, in whole numbers: of the 196 levels from 5 to 200, 177 must have a
  // losing first move (1770 against 1764). Not all can be asked for, since Make doesn't require
  // one of reward levels and falls back to a level without one when no drawing has any.
  EXPECT_GE(losing * 10, fromFive * 9) << losing << " of " << fromFive;
}

// Regenerating the file must not flatten the curve: each stretch of twenty is won less
// often than every one before it, each boss is followed by a breather, ideas come one by one.
TEST(LevelGeneratorTest, TheShippedLevelsGetHarderStretchByStretch) {
  // The order matters: measures[i] must belong to level i + 1, because the curve functions match
  // them by index.
  std::vector<Rules::Difficulty> measures;
  for (const LevelInfo& level : Shipped()) measures.push_back(Rules::Measure(level));
  for (const std::string& p : Tools::CurveProblems(Shipped(), measures)) ADD_FAILURE() << p;
  // The curve falls by more than half from the first stretch to the last, not by a rounding.
  const std::vector<Tools::StretchMeans> stretches = Tools::ByStretch(measures);
  // Stops here on a wrong count, as front and back below need a stretch to read.
  ASSERT_EQ(stretches.size(), 10u);
  // Before the boss and breather factors the targets fall from 0.5 at level 1 to 0.175 at level
  // 200, about a third, so asking for half leaves room for drawings that miss.
  EXPECT_LT(stretches.back().winShare, stretches.front().winShare / 2);
}

TEST(LevelGeneratorTest, TheFirstTwoLevelsTeachTheDragWithOneEnemyTower) {
  for (int n : {1, 2}) {
    const LevelInfo& l = Shipped()[n - 1];
    EXPECT_TRUE(l.item.empty() && l.weapon.empty() && l.boss.empty()) << n;
    for (const EnemyInfo& e : l.enemies) EXPECT_EQ(e.Tower, 1);
    // The solution has as many moves as the level's number: one on level 1, two on level 2.
    EXPECT_EQ(Rules::Solve(l).moves.size(), static_cast<size_t>(n));
  }
  EXPECT_EQ(Shipped()[0].enemies.size(), 1u);
}

TEST(LevelGeneratorTest, BossesStandOnEveryTenthLevel) {
  for (size_t i = 0; i < Shipped().size(); ++i) {
    const LevelInfo& l = Shipped()[i];
    int n = static_cast<int>(i) + 1;
    ASSERT_EQ(l.boss.size(), n % 10 == 0 ? 1u : 0u) << "level " << n;
    if (!l.boss.empty()) {
      // A boss stores a kind number rather than an EnemyId, so BossLook turns it back into a look
      // before the range is checked.
      EXPECT_GE(Data::BossLook(l.boss[0].id), EnemyId::OgreKing) << "level " << n;
      EXPECT_LE(Data::BossLook(l.boss[0].id), EnemyId::Lich) << "level " << n;
    }
  }
}

// The first level in which a kind of object appears.
struct Debut {
  const char* what;
  std::function<bool(const LevelInfo&)> test;
  int level;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Debut;
// without it a failing case would print the raw bytes of the struct.
void PrintTo(const Debut& d, std::ostream* os) { *os << d.what; }

bool AnyItem(const LevelInfo& l, const std::function<bool(const ItemInfo&)>& f) {
  return std::any_of(l.item.begin(), l.item.end(), f);
}
bool Holds(const LevelInfo& l, ItemId id) {
  return AnyItem(l, [id](const ItemInfo& s) { return s.id == id; });
}
// Tests for the operator as a prefix, since the multiplication and division signs take two bytes
// in UTF-8 and one char can't hold them. Only potions and gems count, so a trap worth "-12" isn't
// taken for the debut of taking away.
bool ValueItem(const LevelInfo& l, const std::string& op) {
  return AnyItem(l, [&](const ItemInfo& s) {
    return (s.id == ItemId::Potion || s.id == ItemId::Gem) && s.Dame.rfind(op, 0) == 0;
  });
}
// One chest floor holds three chests, hence more than two. The count also rules out an empty list,
// for which all_of would be true.
bool Reward(const LevelInfo& l) {
  return l.item.size() > 2 &&
         std::all_of(l.item.begin(), l.item.end(), [](const ItemInfo& s) { return s.id == ItemId::Chest; });
}

class DebutTest : public testing::TestWithParam<Debut> {};

TEST_P(DebutTest, ArrivesAtItsLevel) {
  const Debut& d = GetParam();
  // Zero means not found; as levels count from 1, an idea that never appears fails against its
  // row. The loop ends at the first match.
  int first = 0;
  for (size_t i = 0; i < Shipped().size() && !first; ++i)
    if (d.test(Shipped()[i])) first = static_cast<int>(i) + 1;
  EXPECT_EQ(first, d.level);
}

// The levels rise from 5 to 43 without a repeat, so no two of these ideas arrive together. Moving
// an introduction in the plan means changing its row and the shipped file with it.
INSTANTIATE_TEST_SUITE_P(
    OneIdeaAtATime, DebutTest,
    testing::Values(Debut{"adding", [](const LevelInfo& l) { return ValueItem(l, "+"); }, 5},
                    Debut{"multiplying", [](const LevelInfo& l) { return ValueItem(l, "\u00D7"); }, 7},
                    Debut{"taking away", [](const LevelInfo& l) { return ValueItem(l, "-"); }, 11},
                    Debut{"dividing", [](const LevelInfo& l) { return ValueItem(l, "\u00F7"); }, 13},
                    Debut{"striking item", [](const LevelInfo& l) { return Holds(l, ItemId::Trap); }, 15},
                    Debut{"level-up", [](const LevelInfo& l) { return Holds(l, ItemId::LevelUp); }, 17},
                    Debut{"weapon", [](const LevelInfo& l) { return !l.weapon.empty(); }, 21},
                    Debut{"archer",
                          [](const LevelInfo& l) {
                            return std::any_of(l.enemies.begin(), l.enemies.end(),
                                               [](auto& s) { return s.id == EnemyId::Archer; });
                          },
                          25},
                    Debut{"worker", [](const LevelInfo& l) { return Holds(l, ItemId::Worker); }, 31},
                    Debut{"princess", [](const LevelInfo& l) { return Holds(l, ItemId::Princess); }, 34},
                    Debut{"chest", [](const LevelInfo& l) { return Holds(l, ItemId::Chest); }, 37},
                    Debut{"reward level", Reward, 43}));

TEST(LevelGeneratorTest, RescuesAreGuardedAndChestsOutsideRewardLevelsToo) {
  int rewards = 0;
  for (const LevelInfo& l : Shipped()) {
    // Reward levels are left out because their chest floors are drawn without an enemy.
    if (Reward(l)) {
      ++rewards;
      continue;
    }
    for (const ItemInfo& item : l.item) {
      if (item.id != ItemId::Worker && item.id != ItemId::Princess && item.id != ItemId::Chest) continue;
      // Guarded means an enemy on the same floor of the same tower, which is how the builder draws
      // a rescue floor.
      bool guarded = std::any_of(l.enemies.begin(), l.enemies.end(),
                                 [&](const EnemyInfo& e) { return e.Tower == item.Tower && e.Floor == item.Floor; });
      EXPECT_TRUE(guarded) << "level " << l.Level << " item " << Data::KindName(item.id);
    }
  }
  EXPECT_GE(rewards, 10);
}

TEST(LevelGeneratorTest, TowersFloorsAndEnemyLooksStayInTheirRanges) {
  int enemies = 0, armed = 0;
  for (const LevelInfo& l : Shipped()) {
    // Sets count each floor once however many objects share it. The boss is not added: the builder
    // puts it at tower 0, which would count as one more tower.
    std::map<int, std::set<int>> floors;
    auto add = [&](const auto& list) {
      for (const auto& s : list) floors[s.Tower].insert(s.Floor);
    };
    add(l.enemies);
    add(l.item);
    add(l.weapon);
    EXPECT_GE(floors.size(), 1u);
    EXPECT_LE(floors.size(), 4u) << "level " << l.Level;
    for (const auto& [tower, ids] : floors) EXPECT_LE(ids.size(), 4u) << "level " << l.Level;
    for (const EnemyInfo& e : l.enemies) {
      EXPECT_GE(Data::Index(e.id), Data::Index(EnemyId::Brute));
      EXPECT_LE(Data::Index(e.id), Data::Index(EnemyId::Archer));
      ++enemies;
      armed += e.Weapon != Data::WeaponId::Fists;
    }
  }
  EXPECT_GT(armed, 0);
  // Fewer than a quarter may be armed: 24 of 100 passes, 25 does not. The builder arms a
  // non-archer with a chance of 0.2, and only where the plan allows it.
  EXPECT_LT(armed * 4, enemies) << "most enemies carry no weapon";
}

TEST(LevelGeneratorTest, NumbersGrowIntoThousandsAndMillions) {
  // Takes the largest number on enemies, items, weapons and the boss. The hero's own starting
  // power is not scanned.
  auto largest = [](const LevelInfo& l) {
    long long best = 0;
    auto scan = [&](const auto& list) {
      for (const auto& s : list) best = std::max<long long>(best, Core::GameUtils::Stat(s.Dame));
    };
    scan(l.enemies);
    scan(l.item);
    scan(l.weapon);
    scan(l.boss);
    return best;
  };
  EXPECT_LT(largest(Shipped()[0]), 10);
  bool thousands = false, millions = false;
  for (size_t i = 0; i < Shipped().size(); ++i) {
    std::string label = Core::GameUtils::ToKMB(largest(Shipped()[i]));
    if (i < 40) {
      // The first forty levels must show plain digits, with no suffix to explain to a new player.
      EXPECT_EQ(label.find_first_of("KMB"), std::string::npos) << "level " << i + 1;
    }
    // One label in thousands from level 101 on is enough, and one in millions from level 151 on.
    if (i >= 100 && label.back() == 'K') thousands = true;
    if (i >= 150 && label.back() == 'M') millions = true;
    EXPECT_LT(largest(Shipped()[i]), 1000000000);
  }
  EXPECT_TRUE(thousands);
  EXPECT_TRUE(millions);
}

TEST(LevelGeneratorTest, NoTwoLevelsShareAShape) {
  std::set<std::string> shapes;
  for (const LevelInfo& l : Shipped())
    EXPECT_TRUE(shapes.insert(Tools::LevelGenerator::Shape(l)).second) << "level " << l.Level;
}

// Shape writes "e" or "a" for an enemy and keeps an item's operator without its amount, so "+5" to
// "+500" and times 2 to times 3 change nothing, while times to plus does.
TEST(LevelGeneratorTest, AShapeIgnoresTheNumbersButNotTheKinds) {
  LevelInfo a;
  a.enemies = {{EnemyId::Goblin, 1, 0, "+5"}, {EnemyId::Archer, 1, 1, "+2"}};
  a.item = {{ItemId::Potion, 1, 1, "\u00D72"}};
  LevelInfo b = a;
  b.enemies[0].Dame = "+500";
  b.item[0].Dame = "\u00D73";
  EXPECT_EQ(Tools::LevelGenerator::Shape(a), Tools::LevelGenerator::Shape(b));
  b.item[0].Dame = "+3";
  EXPECT_NE(Tools::LevelGenerator::Shape(a), Tools::LevelGenerator::Shape(b));
  // Starts again from the first level, so that the enemy's kind is the only difference. Archer to
  // Orc turns "a" into "e"; swapping two kinds that are not archers would leave the shape alone.
  b = a;
  b.enemies[1].id = EnemyId::Orc;
  EXPECT_NE(Tools::LevelGenerator::Shape(a), Tools::LevelGenerator::Shape(b));
}

TEST(LevelRandomTest, DrawsStayInRangeAndRepeatFromASeed) {
  Tools::LevelRandom a(9), b(9);
  std::set<int> seen;
  // Both sources must make the same calls in the same order to stay in step, so each draw from one
  // is matched by a draw from the other.
  for (int i = 0; i < 1000; ++i) {
    int v = a.Range(-2, 3);
    ASSERT_EQ(v, b.Range(-2, 3));
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    seen.insert(v);
    double r = a.Real(1, 2);
    ASSERT_EQ(r, b.Real(1, 2));
    ASSERT_GE(r, 1);
    // Real leaves out its upper end, while Range includes both of its ends.
    ASSERT_LT(r, 2);
  }
  // The six values are -2 to 3, so both ends must have been drawn.
  EXPECT_EQ(seen.size(), 6u);
  // Order must count in the mix: otherwise level 2 at attempt 3 would draw the same numbers as
  // level 3 at attempt 2.
  EXPECT_NE(Tools::LevelRandom::Mix(1, 2, 3), Tools::LevelRandom::Mix(1, 3, 2));
}

}  // namespace
