// A start in steps, as the window makes it: the loader's screen is up before the save is
// opened, and the loader that takes it over reads the real save and keeps its timings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "core/game_data.h"
#include "platform/backends/headless/headless_runner.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "platform/engine/ui/image.h"
#include "screens/loading.h"
#include "support/temp_dir.h"
#include "support/succeeds.h"

namespace {

App::SessionOptions Options(const TestSupport::TempDir& dir, bool storesLater) {
  App::SessionOptions options;
  options.dataDir = dir.File("data");
  options.levelsFile = SPIRELEAP_SOURCE_DIR "/Data/LevelData.json";
  options.offline = true;  // the boot bar runs by its own clock, waiting on no ad
  options.storesLater = storesLater;
  return options;
}

// A win reward left pending by an earlier run, written through the game's own save.
void LeavePendingReward(const TestSupport::TempDir& dir, int coins) {
  App::GameSession earlier(Options(dir, false));
  Data::GameData::Of(earlier.world()).SetTempCoin(coins);
}

TEST(SteppedBoot, TheLoadersScreenShowsFirstAndItsLoaderReadsTheRealSave) {
  TestSupport::TempDir dir("spireleap-stepped-boot");
  LeavePendingReward(dir, 100);
  const std::filesystem::path save = dir.File("data") + "/" + Engine::kSaveFileName;
  const auto written = std::filesystem::last_write_time(save);

  App::GameSession session(Options(dir, true));
  ASSERT_EQ(session.dataFolderInUse(), "");
  Engine::HeadlessRunner runner(session.world());
  session.ShowLoadingScreen();
  runner.RunFrames(3);
  // On show, with nothing of the save read or written yet.
  EXPECT_FALSE(session.world().FindObjectsOfType<Engine::Image>().empty());
  EXPECT_TRUE(session.world().FindObjectsOfType<Controller::Loading>().empty());
  EXPECT_EQ(Data::GameData::Of(session.world()).Coin(), 0);
  EXPECT_EQ(std::filesystem::last_write_time(save), written);

  session.OpenStores();
  runner.Step();
  std::string error;
  ASSERT_TRUE(Succeeds(session.LoadLevels()));
  session.BuildContent();
  runner.Step();
  session.Boot(true);
  runner.Step();

  // One loader, on the screen that was shown, and the pending reward credited from the save.
  ASSERT_EQ(session.world().FindObjectsOfType<Controller::Loading>().size(), 1u);
  Controller::Loading* loading = Controller::Loading::In(session.world());
  ASSERT_NE(loading->fillLoading.get(), nullptr);
  ASSERT_NE(loading->loading.get(), nullptr);
  // The bar's fill sits in the bar, on the loading screen.
  EXPECT_EQ(loading->fillLoading->gameObject().parent()->parent(), loading->loading.get());
  EXPECT_TRUE(loading->loading->activeInHierarchy());
  EXPECT_EQ(Data::GameData::Of(session.world()).Coin(), 100);
  EXPECT_EQ(Data::GameData::Of(session.world()).TempCoin(), 0);
}

// The bar's times count from the loader's first update, whatever came before it: offline, it
// reaches 0.6 after 3.5 s and the home scene activates half a second later.
TEST(SteppedBoot, TheBootBarKeepsItsTimesAfterTheSteps) {
  for (bool stepped : {false, true}) {
    SCOPED_TRACE(stepped ? "in steps" : "at once");
    TestSupport::TempDir dir("spireleap-stepped-boot");
    App::GameSession session(Options(dir, stepped));
    Engine::HeadlessRunner runner(session.world());
    std::string error;
    if (stepped) {
      session.ShowLoadingScreen();
      runner.RunFrames(2);
      session.OpenStores();
      runner.Step();
      ASSERT_TRUE(Succeeds(session.LoadLevels()));
      runner.Step();
      session.BuildContent();
      runner.Step();
    } else {
      ASSERT_TRUE(Succeeds(session.LoadLevels()));
    }
    session.Boot(true);
    const double booted = session.world().time().time;
    Engine::World& world = session.world();
    auto fill = [&world] { return Controller::Loading::In(world)->fillLoading->GetFillAmount(); };
    ASSERT_TRUE(runner.RunUntil([&] { return fill() >= 0.6f; }, 10));
    EXPECT_NEAR(world.time().time - booted, 3.5, 0.05);
    ASSERT_TRUE(runner.RunUntil([&] { return world.scenes().activeScene()->name() == "UI"; }, 10));
    EXPECT_NEAR(world.time().time - booted, 4.0, 0.05);
  }
}

}  // namespace
