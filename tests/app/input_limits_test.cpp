// Hostile level files: whatever a file holds, reading it ends quickly with one line naming
// the file, the level and the record past the limit, and the machine's memory stays small.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/app/level_command_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using LevelCommandTest::Spireleap;

std::string Record(int tower, int floor) {
  return R"({"id": 0, "Tower": )" + std::to_string(tower) + R"(, "Floor": )" + std::to_string(floor) +
         R"(, "Dame": "+1", "Weapon": 0})";
}

std::string Repeat(const std::string& record, int times) {
  std::string list;
  for (int i = 0; i < times; ++i) list += (i ? ", " : "") + record;
  return list;
}

// One level with the hero and the given enemies and items.
std::string Level(const std::string& enemies, const std::string& items = "") {
  return R"({"Level": 1, "player": [)" + Record(0, 0) + R"(], "enemies": [)" + enemies + R"(], "item": [)" + items +
         R"(], "weapon": [], "boss": []})";
}

std::string File(const std::string& levels) { return R"({"Items": [)" + levels + "]}"; }

// What a message shows of a list of zeros: its first 60 characters.
std::string ShownZeros() {
  std::string shown = "0";
  while (shown.size() < 59) shown += ",0";
  return shown;
}

struct LimitCase {
  const char* name;
  // Writes the fixture at the path given, or gives another path to read instead.
  std::function<std::string(const fs::path&)> make;
  std::string command;  // "{file}" is the level file
  std::string err;      // a part of the one line on standard error
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

std::function<std::string(const fs::path&)> Text(std::function<std::string()> text) {
  return [text](const fs::path& path) {
    std::ofstream(path, std::ios::binary) << text();
    return path.string();
  };
}

class InputLimitsTest : public testing::TestWithParam<LimitCase> {};

TEST_P(InputLimitsTest, RefusesWithOneLineNamingThePlace) {
  TestSupport::TempDir dir("spireleap-limits");
  ASSERT_FALSE(dir.path().empty());
  const std::string file = GetParam().make(fs::path(dir.path()) / "levels.json");
  std::string command = GetParam().command;
  command.replace(command.find("{file}"), 6, "'" + file + "'");
  LevelCommandTest::Run run = Spireleap(command);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err.rfind("spireleap", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(file + ": " + GetParam().err), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, InputLimitsTest,
    testing::Values(
        LimitCase{"HundredThousandBrackets", Text([] { return R"({"Items": [)" + std::string(100000, '['); }),
                  "check-levels {file}", "not valid JSON: lists and objects are nested deeper than 64 levels"},
        // The message shows the start of a value of a million elements, not all of it.
        LimitCase{"MillionElementsInAMessage", Text([] { return File("[" + Repeat("0", 1000000) + "]"); }),
                  "check-levels {file}", "level 1: expected an object, found [" + ShownZeros() + "...\n"},
        LimitCase{"FileLargerThanAnyLevelFile",
                  [](const fs::path& path) {
                    std::ofstream(path) << "{";
                    fs::resize_file(path, 17 * 1024 * 1024);  // sparse: nothing is written
                    return path.string();
                  },
                  "check-levels {file}", "the level file is larger than 16 MB"},
        // Not a regular file: its size says nothing, the capped reading stops it.
        LimitCase{"EndlessDevice", [](const fs::path&) { return std::string("/dev/zero"); },
                  "solve --level 1 --levels {file}", "the level file is larger than 16 MB"},
        // A pipe nobody writes to ends in a bounded time, not a blocking read.
        LimitCase{"PipeNobodyWritesTo",
                  [](const fs::path& path) {
                    mkfifo(path.c_str(), 0600);
                    return path.string();
                  },
                  "check-levels {file}", "the level file did not come within 5 s"},
        LimitCase{"Folder",
                  [](const fs::path& path) {
                    fs::create_directory(path);
                    return path.string();
                  },
                  "check-levels {file}", "is a folder, not a level file"},
        LimitCase{"TenThousandAndOneLevels", Text([] { return File(Repeat(Level(Record(1, 0)), 10001)); }),
                  "check-levels {file}", "Items: holds 10001 elements; at most 10000 are read"},
        LimitCase{"ThousandRecordsInALevel", Text([] { return File(Level(Repeat(Record(1, 0), 1000))); }),
                  "check-levels {file}", "level 1: holds 1001 records; a level may hold at most 1000"},
        LimitCase{"TenThousandTowers", Text([] { return File(Level(Record(1, 0) + ", " + Record(10000, 0))); }),
                  "sim --level 1 --levels {file}",
                  "level 1, enemies[1]: Tower 10000 is beyond the 32 towers a level may have"},
        LimitCase{"FloorPastTheTop", Text([] { return File(Level(Record(1, 0), Record(1, 64))); }),
                  "solve --level 1 --levels {file}",
                  "level 1, item[0]: Floor 64 is beyond the 64 floors a tower may have (0 to 63)"},
        LimitCase{"CrowdedFloor", Text([] { return File(Level(Repeat(Record(1, 0), 9), Repeat(Record(1, 0), 8))); }),
                  "check-levels {file}",
                  "level 1, item[7]: tower 1 floor 0 would hold more than the 16 objects a floor may have"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
