/*
 * Runs Engine::WriteWholeFile in a fresh temporary folder and checks what is left there: the text,
 * the permission bits and the number of entries. Each WriteCase pairs a starting state with a
 * writer that succeeds or fails half way, and one parameterised test takes them all through the
 * same checks. A separate test passes the text directly and aims at a folder that does not exist.
 */
#include "platform/engine/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Gives an empty string for a missing file as well, so existence has to be checked separately.
std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Keeps only the nine permission bits, and gives -1 when stat fails, which matches no expected
// mode.
int Mode(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

struct WriteCase {
  const char* name;
  int oldMode;  // 0: no file there before
  std::function<Engine::Result<>(const std::string&)> write;
  bool written;
  int mode;  // of the file afterwards
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WholeFileTest : public testing::TestWithParam<WriteCase> {};

// Whatever the writer does, the folder ends up with the old file or the new one, whole, and
// nothing else.
TEST_P(WholeFileTest, LeavesTheOldFileOrTheNewOneAndNothingElse) {
  TestSupport::TempDir dir("spireleap-whole-file");
  const fs::path target = fs::path(dir.path()) / "out.txt";
  if (GetParam().oldMode) {
    // The unnamed stream closes at the end of this statement, so the old text is written out
    // before the mode changes and the writer runs.
    std::ofstream(target) << "old";
    fs::permissions(target, static_cast<fs::perms>(GetParam().oldMode));
  }
  const Engine::Result<> written = Engine::WriteWholeFile(target.string(), GetParam().write);
  EXPECT_EQ(written.ok(), GetParam().written) << (written ? "" : written.reason());
  if (!GetParam().written && !written) {
    EXPECT_NE(written.reason().find("cannot write " + target.string() + ": "), std::string::npos) << written.reason();
  }
  const bool there = GetParam().written || GetParam().oldMode;
  EXPECT_EQ(fs::exists(target), there);
  if (there) {
    // FailsHalfWay has already written "new" by the time it fails; "old" here shows that those
    // bytes never reached the target.
    EXPECT_EQ(Read(target), GetParam().written ? "new text" : "old");
    EXPECT_EQ(Mode(target), GetParam().mode);
  }
  // A temporary file left in this folder would raise the count by one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), there ? 1 : 0);
}

Engine::Result<> WritesNew(const std::string& temp) {
  std::ofstream(temp, std::ios::binary | std::ios::trunc) << "new text";
  return Engine::Ok();
}

// Writes part of the file and then fails, as a full disk would.
Engine::Result<> FailsHalfWay(const std::string& temp) {
  std::ofstream(temp, std::ios::binary | std::ios::trunc) << "new";
  return Engine::Fail("No space left on device");
}

INSTANTIATE_TEST_SUITE_P(Writers, WholeFileTest,
                         testing::Values(WriteCase{"NewFile", 0, WritesNew, true, 0644},
                                         WriteCase{"ReplacesKeepingItsPermissions", 0600, WritesNew, true, 0600},
                                         WriteCase{"FailureKeepsTheOldFile", 0640, FailsHalfWay, false, 0640},
                                         WriteCase{"FailureLeavesNoFile", 0, FailsHalfWay, false, 0}),
                         [](const auto& test) { return test.param.name; });

TEST(WholeFileTest, AFolderThatIsNotThereIsNamed) {
  const Engine::Result<> written = Engine::WriteWholeFile("/nonexistent-folder/out.txt", std::string("text"));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.reason(), "cannot write /nonexistent-folder/out.txt: No such file or directory");
}

}  // namespace
