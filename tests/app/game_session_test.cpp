// How a run's session treats its data folder and the content it reads at start.
#include "app/game_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/session_platform.h"
#include "app/simulator.h"
#include "core/game_data.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "support/temp_dir.h"
#include "tools/level_limits.h"
#include "support/succeeds.h"

namespace {

using TestSupport::TempDir;

// Points the player's default data folder at a folder of the test for its lifetime.
class DefaultDataHome {
 public:
  explicit DefaultDataHome(const std::string& dir) {
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
  }
  ~DefaultDataHome() {
    if (old_)
      setenv("XDG_DATA_HOME", old_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

 private:
  std::optional<std::string> old_;
};

TEST(GameSession, OnlyAFolderMadeForTheRunIsWrittenWithoutWaitingForTheDisk) {
  struct Case {
    const char* what;
    bool namedFolder;
    bool scratch;
    bool syncs;
  };
  const Case cases[] = {
      {"a folder named on the command line", true, false, true},
      {"a folder made for the run", true, true, false},
      {"the player's own folder, even if asked", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("spireleap-session");
    DefaultDataHome home(dir.File("home"));
    App::SessionOptions options;
    if (c.namedFolder) options.dataDir = dir.File("data");
    options.scratchData = c.scratch;
    App::GameSession session(options);
    ASSERT_EQ(session.dataFolderInUse(), "");
    EXPECT_EQ(session.world().app().dataDurability == Engine::Durability::Synced, c.syncs);
    auto* save = dynamic_cast<Engine::SqliteStore*>(&session.world().prefs());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->syncsCommits(), c.syncs);
    EXPECT_EQ(save->path().rfind(dir.path(), 0), 0u) << save->path() << " is outside the test's folder";
  }
}

// A run whose folder nothing reads keeps its save, preferences, events and notifications in
// memory: it plays and saves as any run does, and its folder gets no file of them.
TEST(GameSession, ARunKeepingItsDataInMemoryPlaysAndSavesWithoutAFileOfIt) {
  TempDir dir("spireleap-session");
  App::SessionOptions options;
  options.dataDir = dir.File("data");
  options.scratchData = true;
  options.dataInMemory = true;
  App::GameSession session(options);
  ASSERT_EQ(session.dataFolderInUse(), "");
  EXPECT_EQ(session.world().app().dataDurability, Engine::Durability::InMemory);
  EXPECT_TRUE(session.SavesToDisk());
  std::string error;
  ASSERT_TRUE(Succeeds(session.LoadLevels()));
  session.Boot(false);
  App::Simulator sim(session);
  ASSERT_EQ(sim.Start(1), "ready");
  App::Drop drop;
  ASSERT_TRUE(App::Drop::Parse("1:0", false, drop));
  App::MoveOutcome outcome;
  auto dropped = sim.Play(drop);
  ASSERT_TRUE(Succeeds(dropped));
  outcome = *dropped;
  EXPECT_EQ(outcome.state, "won");
  sim.Finish();
  EXPECT_EQ(Data::GameData::Of(session.world()).Level(), 2);
  const auto scheduled = App::SessionNotifications(session.world());
  ASSERT_TRUE(scheduled) << scheduled.reason();
  EXPECT_FALSE(scheduled->empty());
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path(), ec))
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  for (const std::string& file : files) EXPECT_EQ(file.find(".db"), std::string::npos) << file;
}

// The boss looks are found from the rigs made for bosses, without reading every enemy's rig.
TEST(GameSession, BossLooksAreTheRigsThatCanPlayABosssDefeat) {
  TempDir dir("spireleap-session");
  App::SessionOptions options;
  options.dataDir = dir.File("data");
  App::GameSession session(options);
  std::string error;
  ASSERT_TRUE(Succeeds(session.LoadLevels()));
  session.Boot(false);
  Data::LevelLimits limits = session.Limits();
  ASSERT_TRUE(limits.bossLooks);
  EXPECT_EQ(*limits.bossLooks, *Tools::ShippedLimits().bossLooks);
  EXPECT_EQ(limits.enemyLooks, Tools::ShippedLimits().enemyLooks);
}

}  // namespace
