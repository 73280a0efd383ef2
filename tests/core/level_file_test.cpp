// The level file read one level at a time gives what reading the whole file gives: the same
// levels, and for a fault the same message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level_data.h"

using Data::LevelData;
using Data::LevelFile;

namespace {

const std::string kPath = "levels.json";

std::string Record(int level, const std::string& dame = "\"+3\"") {
  return R"({"Level": )" + std::to_string(level) +
         R"(, "player": [{"id": 0, "Tower": 0, "Floor": 0, "Dame": "+5", "Weapon": 0}],)"
         R"( "enemies": [{"id": 5, "Tower": 1, "Floor": 0, "Dame": )" +
         dame + R"(, "Weapon": 0}], "item": [], "weapon": [], "boss": []})";
}

std::string File(const std::vector<std::string>& records) {
  std::string items;
  for (const std::string& r : records) items += (items.empty() ? "" : ",\n  ") + r;
  return "{\"Items\": [\n  " + items + "\n]}\n";
}

// What reading the whole text says of it, as the file's error names it.
std::string WholeReadingMessage(const std::string& text) {
  try {
    LevelData::FromJson(text);
  } catch (const Core::JsonFormatError& e) {
    return kPath + ": " + e.what();
  }
  return "";
}

// Every level of `file` read one at a time next to the same levels read whole.
void ExpectSameLevels(const LevelFile& file, const LevelData& whole) {
  ASSERT_EQ(file.size(), whole.level.size());
  for (size_t i = 0; i < whole.level.size(); ++i) EXPECT_EQ(file.at(i), whole.level[i]) << "level " << i + 1;
}

TEST(LevelsReadAloneTest, EveryShippedLevelReadAloneIsTheLevelTheWholeFileHolds) {
  const std::string path = std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json";
  const LevelData whole = LevelData::Load(path);
  ASSERT_GE(whole.level.size(), 200u);
  // Opened again for each level, so each is read from the text with nothing read before it.
  for (size_t i = 0; i < whole.level.size(); ++i) {
    std::shared_ptr<const LevelFile> file = LevelFile::Open(path);
    ASSERT_FALSE(file->readWhole()) << "the shipped file is of the shape read one level at a time";
    ASSERT_EQ(file->size(), whole.level.size());
    EXPECT_EQ(file->at(i), whole.level[i]) << "level " << i + 1;
  }
  std::shared_ptr<const LevelFile> file = LevelFile::Open(path);
  ExpectSameLevels(*file, whole);
  EXPECT_EQ(file->All().level, whole.level);
}

struct Shape {
  const char* name;
  std::string text;
  bool readWhole;  // not of the plain shape: the file is read whole when opened
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class LevelsReadAloneShapeTest : public testing::TestWithParam<Shape> {};

TEST_P(LevelsReadAloneShapeTest, ReadsTheLevelsTheWholeReadingReads) {
  std::shared_ptr<const LevelFile> file = LevelFile::FromJson(GetParam().text, kPath);
  EXPECT_EQ(file->readWhole(), GetParam().readWhole);
  ExpectSameLevels(*file, LevelData::FromJson(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelsReadAloneShapeTest,
    testing::Values(
        Shape{"ThreeLevels", File({Record(1), Record(2), Record(3)}), false},
        Shape{"NoLevels", "{\"Items\": []}", false},
        Shape{"NoSpaceAtAll", "{\"Items\":[" + Record(1) + "," + Record(2) + "]}", false},
        Shape{"WindowsLineEnds", "{\r\n\t\"Items\" :\r\n [\r\n" + Record(1) + "\r\n ,\r\n" + Record(2) + "\r\n]\r\n}\r\n",
              false},
        // Brackets, quotes and backslashes inside a text are no part of the frame.
        Shape{"BracketsAndQuotesInTexts",
              File({R"({"Level": 1, "note": "]}, {\"Level\": 9 \\", "player": [], "enemies": [], "item": [],)"
                    R"( "weapon": [], "boss": [], "x": ["[", "{", "\\\""]})",
                    Record(2)}),
              false},
        Shape{"ATextOfEveryScript", File({Record(1, "\"\u00D72\""), Record(2, "\"\\u00F72\"")}), false},
        // Other shapes are read whole, as before.
        Shape{"AnotherMemberFirst", "{\"Version\": 3, \"Items\": [" + Record(1) + "]}", true},
        Shape{"AnotherMemberAfter", "{\"Items\": [" + Record(1) + "], \"Version\": 3}", true},
        Shape{"ItemsTwiceTheLastCounts", "{\"Items\": [" + Record(1) + "], \"Items\": [" + Record(7) + "]}", true},
        Shape{"AnEscapedKey", "{\"It\\u0065ms\": [" + Record(1) + "]}", true}),
    [](const auto& param) { return std::string(param.param.name); });

struct FileFault {
  const char* name;
  std::string text;
  int level;  // the level whose reading fails; 0: opening fails
};

void PrintTo(const FileFault& f, std::ostream* os) { *os << f.name; }

class LevelsReadAloneFaultTest : public testing::TestWithParam<FileFault> {};

// The fault is found where it lies, with the message the whole reading gives; the levels before
// it still read.
TEST_P(LevelsReadAloneFaultTest, IsReportedAsTheWholeReadingReportsIt) {
  const FileFault& fault = GetParam();
  const std::string expected = WholeReadingMessage(fault.text);
  ASSERT_FALSE(expected.empty()) << "the whole reading refuses the text";
  try {
    std::shared_ptr<const LevelFile> file = LevelFile::FromJson(fault.text, kPath);
    ASSERT_GT(fault.level, 0) << "opened";
    for (int level = 1; level < fault.level; ++level) EXPECT_NO_THROW(file->at(static_cast<size_t>(level - 1)));
    file->at(static_cast<size_t>(fault.level - 1));
    FAIL() << "level " << fault.level << " was read";
  } catch (const Data::LevelFileError& e) {
    EXPECT_EQ(e.what(), expected);
  }
}

std::string Deep(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

INSTANTIATE_TEST_SUITE_P(
    Table, LevelsReadAloneFaultTest,
    testing::Values(
        FileFault{"NotJsonInALevel", File({Record(1), Record(2, "tru"), Record(3)}), 2},
        FileFault{"ATextNeverClosed", File({Record(1), Record(2, "\"+3")}), 0},
        FileFault{"AWrongValueInALevel", File({Record(1), Record(2, "true")}), 2},
        FileFault{"ALevelOfTooManyRecords",
              File({Record(1), R"({"Level": 2, "player": [], "item": [], "weapon": [], "boss": [], "enemies": [)" +
                                   [] {
                                     std::string r;
                                     for (int i = 0; i <= Data::LevelFileLimits::kMostRecords; ++i)
                                       r += std::string(i ? "," : "") +
                                            R"({"id": 0, "Tower": 1, "Floor": 0, "Dame": "+1", "Weapon": 0})";
                                     return r;
                                   }() + "]}"}),
              2},
        FileFault{"NestedTooDeepInALevel",
              File({Record(1), R"({"Level": 2, "x": )" + Deep(Core::JsonHelper::kDeepest) + "}"}), 0},
        FileFault{"NotAnObject", "[" + Record(1) + "]", 0}, FileFault{"NoItems", "{}", 0},
        FileFault{"ItemsNotAList", "{\"Items\": 3}", 0}, FileFault{"EndsEarly", "{\"Items\": [" + Record(1), 0},
        FileFault{"SomethingAfterTheEnd", File({Record(1)}) + "x", 0},
        FileFault{"ALevelThatIsNoObject", File({Record(1), "5"}), 0},
        FileFault{"TooManyLevels", File(std::vector<std::string>(Data::LevelFileLimits::kMostLevels + 1, "{}")), 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LevelsReadAloneTest, AFaultInALevelNotReadIsNotSeen) {
  std::shared_ptr<const LevelFile> file = LevelFile::FromJson(File({Record(1), Record(2, "true")}), kPath);
  EXPECT_EQ(file->at(0).enemies.at(0).Dame, "+3");
  EXPECT_THROW(file->All(), Data::LevelFileError);
  EXPECT_THROW(file->at(2), std::out_of_range);
}

}  // namespace
