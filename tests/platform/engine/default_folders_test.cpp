// Where the game keeps its files when no folder is named: in the user's home, found from the
// user database when the environment does not say, and never in the folder it was started in.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "platform/engine/app_info.h"
#include "support/scoped_env.h"

namespace {

// The home folder the user database gives this user.
std::string UsersHome() {
  const passwd* entry = getpwuid(geteuid());
  return entry && entry->pw_dir ? entry->pw_dir : "/nonexistent";
}

struct FolderCase {
  const char* name;
  const char* home;       // HOME; nullptr: unset
  const char* dataHome;   // XDG_DATA_HOME; nullptr: unset
  const char* cacheHome;  // XDG_CACHE_HOME; nullptr: unset
  std::string data;       // "{home}" is the user database's home folder
  std::string cache;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

std::string WithHome(std::string path) {
  if (path.rfind("{home}", 0) == 0) path.replace(0, 6, UsersHome());
  return path;
}

class DefaultFoldersTest : public testing::TestWithParam<FolderCase> {};

TEST_P(DefaultFoldersTest, AreInTheUsersHome) {
  const FolderCase& c = GetParam();
  TestSupport::ScopedEnv home("HOME", c.home), data("XDG_DATA_HOME", c.dataHome), cache("XDG_CACHE_HOME", c.cacheHome);
  EXPECT_EQ(Engine::DefaultDataPath(), WithHome(c.data));
  EXPECT_EQ(Engine::DefaultCachePath(), WithHome(c.cache));
}

INSTANTIATE_TEST_SUITE_P(Environments, DefaultFoldersTest,
                         testing::Values(FolderCase{"FromHome", "/home/player", nullptr, nullptr,
                                                    "/home/player/.local/share/spireleap",
                                                    "/home/player/.cache/spireleap"},
                                         FolderCase{"FromTheXdgFolders", "/home/player", "/data", "/cache",
                                                    "/data/spireleap", "/cache/spireleap"},
                                         // Neither is set (a service, `env -i`): the user database says where home is.
                                         FolderCase{"WithoutHomeFromTheUserDatabase", nullptr, nullptr, nullptr,
                                                    "{home}/.local/share/spireleap", "{home}/.cache/spireleap"},
                                         FolderCase{"WithAnEmptyHome", "", "", "", "{home}/.local/share/spireleap",
                                                    "{home}/.cache/spireleap"},
                                         // A relative folder would be the one the program happens to start in.
                                         FolderCase{"NeverARelativeFolder", ".", "spireleap-data", "cache",
                                                    "{home}/.local/share/spireleap", "{home}/.cache/spireleap"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
