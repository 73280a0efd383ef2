/*
 * Runs the program with a `solve` command line and compares its exit status, its exact standard
 * output and a piece of its error output with a table row. The rows expect 0 when a winning line
 * is printed, 1 when the level cannot be won or cannot be had from the file, and 2 when the
 * arguments themselves are wrong. A second test leaves out --levels and holds the printed moves
 * against the solver's own answer for the shipped file.
 */
#include <gtest/gtest.h>

#include "core/level_solver.h"
#include "level_command_run.h"

namespace {

using LevelCommandTest::DataFile;
using LevelCommandTest::Spireleap;

struct SolveRun {
  const char* name;
  std::string arguments;
  int status;
  std::string out;  // expected standard output, exactly
  std::string err;  // a piece of the error output
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in SolveRun's namespace;
// without it a failing row would be printed as raw bytes.
void PrintTo(const SolveRun& r, std::ostream* os) { *os << r.name; }

class SolveCommandTest : public testing::TestWithParam<SolveRun> {};

TEST_P(SolveCommandTest, ExitsAndPrintsAsExpected) {
  const SolveRun& r = GetParam();
  LevelCommandTest::Run run = Spireleap(r.arguments);
  EXPECT_EQ(run.status, r.status) << run.err;
  EXPECT_EQ(run.out, r.out);
  EXPECT_NE(run.err.find(r.err), std::string::npos) << run.err;
}

// The leading space lets the rows append it directly, before or after --level.
const std::string kSmall = " --levels " + DataFile("small_levels.json");

// With no name generator the tests are numbered by position, so moving a row renames them.
INSTANTIATE_TEST_SUITE_P(
    Runs, SolveCommandTest,
    testing::Values(
        SolveRun{"AWinInTheSimulatorsForm", "solve --level 1" + kSmall, 0, "1:1 1:0\n", ""},
        SolveRun{"TheGuardedWorkerEndsIt", "solve --level 3" + kSmall, 0, "1:0\n", ""},
        SolveRun{"OptionsInAnyOrder", "solve" + kSmall + " --level 3", 0, "1:0\n", ""},
        SolveRun{"NoWin", "solve --level 2" + kSmall, 1, "level 2 cannot be won\n", ""},
        SolveRun{"BeyondTheFile", "solve --level 4" + kSmall, 1, "", "holds 3 levels; there is no level 4"},
        SolveRun{"NoLevelGiven", "solve" + kSmall, 2, "", "spireleap solve: --level N is required"},
        SolveRun{"LevelNotANumber", "solve --level two" + kSmall, 2, "", "not 'two'"},
        SolveRun{"LevelZero", "solve --level 0" + kSmall, 2, "", "level number from 1"},
        SolveRun{"LevelMissing", "solve" + kSmall + " --level", 2, "", "--level needs a level number"},
        SolveRun{"UnknownOption", "solve --level 1 --fast", 2, "", "spireleap solve: unknown option '--fast'"},
        SolveRun{"MissingFile", "solve --level 1 --levels /nonexistent/levels.json", 1, "",
                 "/nonexistent/levels.json: the level file cannot be read"},
        SolveRun{"NotJson", "solve --level 1 --levels " + DataFile("not_json.json"), 1, "", "not valid JSON"},
        SolveRun{"AWrongTypeNamesLevelListAndRecord", "solve --level 1 --levels " + DataFile("wrong_type.json"), 1, "",
                 "level 2, enemies[0].Dame: expected a text, found 5"},
        SolveRun{"AFaultyRecordNamesLevelListAndRecord",
                 "solve --level 1 --levels " + DataFile("faulty_item_kind.json"), 1, "",
                 "level 1, item[0].id: 7 is no item kind (0 to 6: potion"}));

// Levels count from 1 on the command line and from 0 in the data, so level 200 is compared with
// data.level[199].
TEST(SolveCommandShippedTest, ReadsTheShippedFileUnderTheContentPath) {
  Data::LevelData data = Data::LevelData::Load(SPIRELEAP_SOURCE_DIR "/Data/LevelData.json");
  for (int n : {1, 10, 200}) {
    LevelCommandTest::Run run = Spireleap("solve --level " + std::to_string(n));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Rules::FormatMoves(Rules::Solve(data.level[n - 1]).moves) + "\n");
  }
}

}  // namespace
