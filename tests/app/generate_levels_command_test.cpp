/*
 * Runs the generate-levels command through Spireleap and judges it by exit status, standard
 * output, standard error and the file it writes. The fixture tests generate into a file of their
 * own, then compare it with the shipped levels or hand it to check-levels. A table of bad runs
 * covers the refusals.
 */
#include <gtest/gtest.h>

#include "level_command_run.h"
#include "tools/level_generator.h"
#include "tools/level_writer.h"

namespace {

using LevelCommandTest::Slurp;
using LevelCommandTest::Spireleap;

class GenerateLevelsCommandTest : public testing::Test {
 protected:
  // Removing a path that does not exist is no error, so a test whose command wrote nothing still
  // tears down quietly.
  void TearDown() override { std::filesystem::remove(out_); }
  // One file per test: CTest runs the tests of this fixture side by side.
  std::filesystem::path out_ =
      std::filesystem::path(testing::TempDir()) /
      (std::string("generated_levels_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
};

TEST_F(GenerateLevelsCommandTest, TheShippedSeedWritesTheShippedLevels) {
  LevelCommandTest::Run run =
      Spireleap("generate-levels --seed " + std::to_string(Tools::kShippedSeed) + " --count 8 --out " + out_.string());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote 8 levels to " + out_.string() + "\n");
  std::vector<Data::LevelInfo> shipped =
      Data::LevelData::Load(std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json").level;
  // Needs the first levels not to depend on --count: 8 generated levels must equal the first 8 of
  // the longer shipped list, byte for byte once written as JSON.
  shipped.resize(8);
  EXPECT_EQ(Slurp(out_), Tools::LevelsToJson(shipped));
}

TEST_F(GenerateLevelsCommandTest, AWrittenFilePassesTheCheckApartFromItsLength) {
  ASSERT_EQ(Spireleap("generate-levels --seed 123 --count 30 --out " + out_.string()).status, 0);
  LevelCommandTest::Run check = Spireleap("check-levels " + out_.string());
  // Length alone causes this failure: 30 levels are fewer than the required 200, though all 30
  // count as winnable below.
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.err.find("holds 30 levels; at least 200 are needed"), std::string::npos) << check.err;
  EXPECT_NE(check.out.find("30 levels: 0 with faulty records, 0 with likely typos, 30 winnable, 0 not shown winnable"), std::string::npos);
}

// Status is 2 where the arguments are refused and 1 where they are valid but the write fails; err
// need only be a part of standard error.
struct BadRun {
  const char* name;
  std::string arguments;
  int status;
  std::string err;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of raw bytes.
void PrintTo(const BadRun& b, std::ostream* os) { *os << b.name; }

class GenerateLevelsRefusalTest : public testing::TestWithParam<BadRun> {};

TEST_P(GenerateLevelsRefusalTest, Refuses) {
  LevelCommandTest::Run run = Spireleap(GetParam().arguments);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().err), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, GenerateLevelsRefusalTest,
    testing::Values(BadRun{"NoSeed", "generate-levels --out /tmp/x.json", 2,
                           "spireleap generate-levels: --seed S is required"},
                    BadRun{"SeedNotANumber", "generate-levels --seed abc", 2, "--seed takes a whole number"},
                    BadRun{"NegativeSeed", "generate-levels --seed -4", 2, "--seed takes a whole number"},
                    BadRun{"CountZero", "generate-levels --seed 1 --count 0", 2, "--count takes 1 to 1000"},
                    BadRun{"UnknownOption", "generate-levels --seed 1 --fast", 2, "unknown option '--fast'"},
                    BadRun{"UnwritablePlace", "generate-levels --seed 1 --count 2 --out /nonexistent/dir/x.json", 1,
                           "cannot write /nonexistent/dir/x.json"}));

}  // namespace
