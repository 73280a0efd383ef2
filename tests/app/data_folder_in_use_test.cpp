// Two copies of the game on one data folder: the second says the folder is in use and stops,
// so no win of either is written over by the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "level_command_run.h"
#include "platform/engine/app_info.h"
#include "platform/engine/log.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "platform/engine/world.h"
#include "support/temp_dir.h"

namespace {

using LevelCommandTest::DataFile;
using LevelCommandTest::Slurp;
using LevelCommandTest::Spireleap;

const std::string kCoin = "COIN_none_" + Engine::AppInfo{}.identifier;

// Level 2 won and its fixed reward taken: +100 coins.
std::string WinningSim(const std::string& folder) {
  return "sim --levels '" + DataFile("sim_small.json") + "' --level 2 --drop 1:0 --click noTksButton --data-dir '" +
         folder + "'";
}

int SavedCoins(const std::string& folder) {
  return Engine::SqliteStore::Open(folder + "/" + Engine::kSaveFileName, true)->GetInt(kCoin, -1);
}

// A command on a folder this process holds says so and stops, leaving the save as it was. The
// window's start opens the save only after its first frame but takes the folder before the
// window: it is refused with no window asked for (there is no display to show one on here).
TEST(DataFolderInUse, ACommandOnAFolderAnotherProcessHoldsSaysSoAndStops) {
  struct Case {
    const char* command;
    std::function<std::string(const std::string& folder)> arguments;
  };
  const Case cases[] = {
      {"sim", WinningSim},
      {"play", [](const std::string& folder) { return "play --data-dir '" + folder + "'"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TestSupport::TempDir dir("spireleap-folder-in-use");
    const std::string folder = dir.File("data");
    Engine::World holder;
    holder.app().dataPath = folder;
    ASSERT_EQ(Engine::OpenGameStores(holder), "");
    holder.prefs().SetInt(kCoin, 300);

    auto run = Spireleap(c.arguments(folder), SPIRELEAP_SOURCE_DIR, "unset DISPLAY WAYLAND_DISPLAY");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "spireleap " + std::string(c.command) + ": the data folder " + folder +
                           " is in use by another copy of the game (process " + std::to_string(getpid()) +
                           "); close it first\n");
    EXPECT_EQ(holder.prefs().GetInt(kCoin, 0), 300);
  }
}

TEST(DataFolderInUse, TwoSimsAtOnceNeverLoseEachOthersWin) {
  for (int trial = 0; trial < 4; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TestSupport::TempDir dir("spireleap-folder-in-use");
    const std::string folder = dir.File("data");
    Engine::SqliteStore::Open(folder + "/" + Engine::kSaveFileName, true)->SetInt(kCoin, 300);

    // Both at once, each exit status kept in a file.
    const std::string binary = SPIRELEAP_BINARY;
    std::string script;
    for (const char* name : {"a", "b"})
      script += "('" + binary + "' " + WinningSim(folder) + " >/dev/null 2>'" + dir.File(name) + ".err'; echo $? >'" +
                dir.File(name) + ".status') & ";
    ASSERT_EQ(std::system((script + "wait").c_str()), 0);

    int wins = 0;
    for (const char* name : {"a", "b"}) {
      const std::string status = Slurp(dir.File(name) + ".status");
      if (status == "0\n") {
        ++wins;
        continue;
      }
      EXPECT_EQ(status, "1\n");
      EXPECT_NE(Slurp(dir.File(name) + ".err").find("is in use by another copy of the game"), std::string::npos)
          << Slurp(dir.File(name) + ".err");
    }
    EXPECT_GE(wins, 1);
    EXPECT_EQ(SavedCoins(folder), 300 + 100 * wins) << "a win that was reported was lost";
  }
}

}  // namespace
