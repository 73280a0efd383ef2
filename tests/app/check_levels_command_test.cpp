/*
 * Runs the check-levels command through Spireleap and judges it by its exit status, output and
 * error output. Status 0 means the check passed, 1 that a file, level or chart failed and 2 that
 * the arguments were wrong. The plain tests mostly use the shipped file; BrokenFileTest takes
 * files that do not load, and FaultyLevelTest a copy of the shipped levels whose level 12 is
 * swapped for a faulty one. The texts looked for are the command's exact words, so rewording a
 * message means changing it here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/level_solver.h"
#include "level_command_run.h"
#include "tools/level_writer.h"

namespace {

using LevelCommandTest::DataFile;
using LevelCommandTest::Spireleap;

const std::string kShipped = std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json";

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(CheckLevelsCommandTest, TheShippedFilePasses) {
  LevelCommandTest::Run run = Spireleap("check-levels " + kShipped);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // One line for each of the 200 levels and one for the totals.
  EXPECT_EQ(Lines(run.out), 201u);
  EXPECT_NE(run.out.find("level 10: towers "), std::string::npos);
  EXPECT_NE(run.out.find(", boss kind "), std::string::npos);
  // On failure the last line is shown: the search for a newline starts two characters from the end
  // to pass over the one that closes the output.
  EXPECT_NE(run.out.find("200 levels: 0 with faulty records, 0 with likely typos, 200 winnable, 0 not shown winnable"), std::string::npos)
      << run.out.substr(run.out.rfind("\n", run.out.size() - 2));
}

TEST(CheckLevelsCommandTest, WithoutAFileItChecksTheOneUnderTheContentPath) {
  LevelCommandTest::Run run = Spireleap("check-levels");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out), 201u);
}

TEST(CheckLevelsCommandTest, BadArgumentsAreUsageErrors) {
  // In turn: a second file, an option the command does not know, --chart without a path, and
  // --report given twice. Status 2 keeps these apart from the 1 of a failed check.
  EXPECT_EQ(Spireleap("check-levels a.json b.json").status, 2);
  EXPECT_EQ(Spireleap("check-levels --quick").status, 2);
  EXPECT_EQ(Spireleap("check-levels --chart").status, 2);
  EXPECT_EQ(Spireleap("check-levels --report a.json --report b.json").status, 2);
}

// The report's measures are the solver's, level by level, and its table those averaged.
TEST(CheckLevelsCommandTest, TheReportMeasuresEachLevelAndItsStretches) {
  LevelCommandTest::Run run = Spireleap("check-levels --report " + kShipped);
  EXPECT_EQ(run.status, 0) << run.err;
  // The expected values are worked out here from the same file by Rules::Measure, so they follow
  // the levels when those change.
  const std::vector<Data::LevelInfo> levels = Data::LevelData::Load(kShipped).level;
  for (int n : {1, 12, 40, 200}) {
    const Rules::Difficulty d = Rules::Measure(levels[n - 1]);
    char share[32];
    // Four decimals, as the command prints: a share of 0.5 is looked for as "0.5000".
    std::snprintf(share, sizeof share, "%.4f", d.winShare);
    // The colon and space keep "level 1" from matching "level 12".
    const size_t line = run.out.find("level " + std::to_string(n) + ": ");
    ASSERT_NE(line, std::string::npos) << n;
    // Cut at the line's end, so a value from another level cannot satisfy the checks.
    const std::string text = run.out.substr(line, run.out.find('\n', line) - line);
    EXPECT_NE(text.find(std::string(", win share ") + share + (d.exact ? " (counted)" : " (estimated)")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(", ideas " + std::to_string(d.ideas)), std::string::npos) << text;
  }
  EXPECT_NE(run.out.find("| levels | win share | shortest win | losing first drops | ideas |"), std::string::npos);
  EXPECT_NE(run.out.find("| 181-200 | "), std::string::npos);
  EXPECT_EQ(run.out.find("curve: "), std::string::npos) << "the shipped levels keep the curve";
}

TEST(CheckLevelsCommandTest, TheChartIsWrittenWholeOrTheCheckFails) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "check_levels_chart";
  std::filesystem::create_directories(dir);
  const std::filesystem::path chart = dir / "difficulty.svg";
  LevelCommandTest::Run run = Spireleap("check-levels --chart " + chart.string() + " " + kShipped);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("wrote the difficulty chart of 200 levels to " + chart.string()), std::string::npos);
  const std::string svg = LevelCommandTest::Slurp(chart);
  // Searching backwards from position 0 can match only at the very start of the text.
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_GT(std::count(svg.begin(), svg.end(), '\n'), 800);  // a dot a line, four panels
  // A folder in the way is refused and named, and nothing replaces it.
  LevelCommandTest::Run refused = Spireleap("check-levels --chart " + dir.string() + " " + kShipped);
  // Status 1, not 2: the arguments are well formed and it is the writing that fails.
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(dir.string()), std::string::npos) << refused.err;
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  std::filesystem::remove_all(dir);
}

// Files that cannot be read as levels at all, among them a record whose number names no kind
// of what its list places.
struct BrokenFile {
  const char* file;
  std::string message;
};

// GoogleTest finds this by its name and prints the file for a failed case instead of the struct's
// bytes.
void PrintTo(const BrokenFile& b, std::ostream* os) { *os << b.file; }

class BrokenFileTest : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, FailsWithAPlacedMessage) {
  LevelCommandTest::Run run = Spireleap("check-levels " + DataFile(GetParam().file));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Messages that end in a newline pin the end of the line as well; the one for invalid JSON leaves
// open what follows its colon. The faulty kinds are the first past each range: item 7 after 0 to
// 6, boss 9 after 0 to 8, weapon 6 after 5.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    testing::Values(BrokenFile{"not_json.json", "not_json.json: not valid JSON: "},
                    BrokenFile{"wrong_shape.json", "wrong_shape.json: Items: expected a list, found {\"Level\":1}"},
                    BrokenFile{"wrong_type.json", "level 2, enemies[0].Dame: expected a text, found 5"},
                    BrokenFile{"missing.json", "missing.json: the level file cannot be read"},
                    BrokenFile{"faulty_item_kind.json",
                               "faulty_item_kind.json: level 1, item[0].id: 7 is no item kind (0 to 6: potion, trap, "
                               "gem, worker, princess, chest, level-up star)\n"},
                    BrokenFile{
                        "faulty_boss_kind.json",
                        "faulty_boss_kind.json: level 1, boss[0].id: 9 is no boss kind (0 to 8: a boss of kind k "
                        "wears enemy look k + 1)\n"},
                    BrokenFile{"faulty_enemy_look.json",
                               "faulty_enemy_look.json: level 1, enemies[0].Weapon: 6 is no weapon an enemy carries (0 "
                               "to 5: fists, sword, hammer, mace, dagger, axe)\n"},
                    BrokenFile{"faulty_weapon_kind.json",
                               "faulty_weapon_kind.json: level 1, weapon[0].id: 6 is no weapon to pick up (1 to 5: "
                               "sword, hammer, mace, dagger, axe)\n"}));

TEST(CheckLevelsCommandTest, TooFewLevelsFail) {
  LevelCommandTest::Run run = Spireleap("check-levels " + DataFile("few_levels.json"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("level data: holds 3 levels; at least 200 are needed"), std::string::npos) << run.err;
  // Too few levels is an error of its own: the three present are still checked and counted as
  // winnable.
  EXPECT_NE(run.out.find("3 levels: 0 with faulty records, 0 with likely typos, 3 winnable"), std::string::npos) << run.out;
}

// One shipped level replaced by a fixture level with one fault: only that fault shows.
struct FaultyLevel {
  const char* file;
  std::string message;  // on the error output; empty when the fault is that the level cannot be won
};

void PrintTo(const FaultyLevel& f, std::ostream* os) { *os << f.file; }

// Each case writes its own file, named after the fixture, so cases running side by side do not
// overwrite one another.
class FaultyLevelTest : public testing::TestWithParam<FaultyLevel> {
 protected:
  // Runs after a failed assertion too, so the copy does not stay behind.
  void TearDown() override { std::filesystem::remove(path_); }
  std::string WithLevel12From(const std::string& fixture) {
    Data::LevelData data = Data::LevelData::Load(kShipped);
    // Level 12 is index 11. at(0) throws if the fixture holds no level.
    data.level[11] = Data::LevelData::Load(DataFile(fixture)).level.at(0);
    path_ = std::filesystem::path(testing::TempDir()) / ("levels_with_" + fixture);
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path_, std::ios::binary) << Tools::LevelsToJson(data.level);
    return path_.string();
  }
  std::filesystem::path path_;
};

TEST_P(FaultyLevelTest, FailsNamingLevelListAndRecord) {
  const FaultyLevel& f = GetParam();
  LevelCommandTest::Run run = Spireleap("check-levels " + WithLevel12From(f.file));
  EXPECT_EQ(run.status, 1);
  // A level that only cannot be won has no faulty record, so it shows in the normal output and the
  // error output stays empty.
  if (f.message.empty()) {
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("level 12: towers 2, floors 1, enemies 1, boss none, cannot be won"), std::string::npos);
    EXPECT_NE(run.out.find("199 winnable, 1 not shown winnable"), std::string::npos);
    return;
  }
  EXPECT_NE(run.err.find(": " + f.message + "\n"), std::string::npos) << run.err;
  // First and last "spireleap:" at the same place means that the prefix occurs once.
  EXPECT_EQ(run.err.rfind("spireleap:"), run.err.find("spireleap:")) << "one fault only: " << run.err;
  EXPECT_NE(run.out.find("level 12: not checked, its records are faulty"), std::string::npos);
  // The faulty level is not solved, so it is missing from the winnable ones: 199 + 1 = 200.
  EXPECT_NE(run.out.find("200 levels: 1 with faulty records, 0 with likely typos, 199 winnable"), std::string::npos);
}

// Three chests beside an enemy on floor 1: the hero opens them from the floor below and the
// floor counts as empty, so the +50 is left standing when the level is won. The game plays it;
// the check warns and fails.
TEST_F(FaultyLevelTest, ItemsThatOpenPastAnEnemyAreWarnedOfNamingLevelAndFloor) {
  // A TEST_F on a parameterised fixture has no parameter, so GetParam must not be called here;
  // only WithLevel12From and the clean-up are used.
  LevelCommandTest::Run run = Spireleap("check-levels " + WithLevel12From("doubt_items_open_past_an_enemy.json"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(": level 12: tower 1 floor 1 holds 3 items and an enemy: opening the items empties the "
                         "floor, so the enemy is left standing\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.rfind("spireleap:"), run.err.find("spireleap:")) << "one warning only: " << run.err;
  // A warning does not keep the level from being solved, so all 200 still count as winnable while
  // the status is 1.
  EXPECT_NE(run.out.find("200 levels: 0 with faulty records, 1 with likely typos, 200 winnable"), std::string::npos)
      << run.out;
}

// The last case's empty message picks the branch for a level that cannot be won.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FaultyLevelTest,
    testing::Values(FaultyLevel{"faulty_crowded_floor.json",
                                "level 12: tower 1 floor 0 holds 5 objects but a floor has 4 anchors"},
                    FaultyLevel{"faulty_empty_tower.json",
                                "level 12: tower 1 holds no enemy or item, so it could never be cleared"},
                    FaultyLevel{"faulty_stat_text.json",
                                "level 12, enemies[1]: Dame: stat text \"+five\" has no number after its operator"},
                    FaultyLevel{"faulty_weapon_tower.json",
                                "level 12, weapon[0]: Tower 2 is beyond the row of towers, whose last is 1"},
                    FaultyLevel{"faulty_unwinnable.json", ""}));

}  // namespace
