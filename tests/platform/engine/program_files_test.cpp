#include "platform/engine/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Whether a program lies in its build tree decides whether it may read the sources, so a
// folder that only starts with the same letters, or climbs out with "..", is not inside.
TEST(ProgramFilesTest, InsideMeansUnderTheFolderSegmentBySegment) {
  struct Case {
    const char* path;
    const char* folder;
    bool within;
  };
  const Case cases[] = {
      {"/srv/game/build", "/srv/game/build", true},         {"/srv/game/build/tests", "/srv/game/build", true},
      {"/srv/game/build/", "/srv/game/build", true},        {"/srv/game/build/tests", "/srv/game/build/", true},
      {"/srv/game/build-asan", "/srv/game/build", false},   {"/srv/game/build/../bin", "/srv/game/build", false},
      {"/srv/game/build/./bench", "/srv/game/build", true}, {"/srv/game", "/srv/game/build", false},
      {"/srv/other/build", "/srv/game/build", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Engine::IsWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}

// A link is judged by where it leads: a copy of the program linked from elsewhere into the
// tree is the tree's, and a link inside the tree to an install outside it is not.
TEST(ProgramFilesTest, LinksAreFollowedBeforeJudging) {
  TestSupport::TempDir dir("spireleap-program-files");
  const fs::path tree = fs::path(dir.path()) / "build", outside = fs::path(dir.path()) / "prefix" / "bin";
  fs::create_directories(tree / "tests");
  fs::create_directories(outside);
  fs::create_directory_symlink(tree / "tests", fs::path(dir.path()) / "into-tree");
  fs::create_directory_symlink(outside, tree / "to-prefix");
  EXPECT_TRUE(Engine::IsWithin(fs::path(dir.path()) / "into-tree", tree));
  EXPECT_FALSE(Engine::IsWithin(tree / "to-prefix", tree));
  EXPECT_FALSE(Engine::IsWithin(tree / "to-prefix" / "spireleap", tree));
}

}  // namespace
