// Saved progress survives the game being killed at any moment: a child plays level after
// level through the real game and reports each saved level; the parent kills it with SIGKILL
// at random points and checks that every reported save is there and the database is intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "app/simulator.h"
#include "core/game_data.h"
#include "core/level_solver.h"
#include "platform/engine/log.h"
#include "platform/engine/desktop/sqlite_store.h"

namespace {

// Plays the shipped levels from 1 on, writing the saved level to `fd` after each win.
[[noreturn]] void PlayForever(const std::string& dataDir, int fd) {
  Engine::Log::SetEnabled(false);
  App::SessionOptions options;
  options.dataDir = dataDir;
  options.offline = true;
  options.levelsFile = std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json";
  App::GameSession session(options);
  if (!session.LoadLevels()) _exit(3);
  session.Boot(false);
  App::Simulator sim(session);
  for (int n = 1;; n = n % 200 + 1) {
    Rules::Solution solution = Rules::Solve(session.levels().level[n - 1]);
    sim.Start(n);
    for (const Rules::Move& m : solution.moves) {
      App::Drop drop;
      App::Drop::Parse(m.ToString(), false, drop);
      // A drop the board does not take is left out, as sim leaves it.
      (void)sim.Play(drop);
    }
    sim.Finish();  // the win panel has advanced the saved level
    int saved = Data::GameData::Of(session.world()).Level();
    if (write(fd, &saved, sizeof saved) != sizeof saved) _exit(4);
  }
}

TEST(KillDuringPlay, EverySaveThatReturnedIsThereAfterSigkill) {
  std::mt19937 rng(77);
  for (int round = 0; round < 4; ++round) {
    std::string pattern = (std::filesystem::temp_directory_path() / "spireleap-kill-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayForever(dir + "/data", fds[1]);
    }
    close(fds[1]);
    // Let it win a random number of levels, then kill it mid-flight.
    const int wins = std::uniform_int_distribution<int>(2, 6)(rng);
    int lastReported = 0;
    for (int i = 0; i < wins; ++i) {
      int saved = 0;
      ASSERT_EQ(read(fds[0], &saved, sizeof saved), static_cast<ssize_t>(sizeof saved)) << "round " << round;
      lastReported = saved;
    }
    usleep(std::uniform_int_distribution<int>(0, 40000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    const std::string path = dir + "/data/" + Engine::kSaveFileName;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") << "round " << round;
    sqlite3_finalize(check);
    sqlite3_close(db);

    {
      Engine::LogCapture log;
      Engine::World world;
      world.app().dataPath = dir + "/data";
      Engine::OpenGameStores(world);
      EXPECT_GE(Data::GameData::Of(world).Level(), lastReported) << "round " << round;
      EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << log.Text();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
}

}  // namespace
