/*
 * Runs the sim command with argument text and judges it by what a caller gets: exit status, JSON
 * report and error text. Sim() points a run at the small level file, while SimJson() takes the
 * arguments as they are and parses the report. Drops, clicks, drags and waits act in the order
 * they are written, but --ads also governs clicks written before it. Tests that look into saved
 * data open the same folder through an Engine::World, before or after the run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/game_data.h"
#include "level_command_run.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "platform/engine/world.h"
#include "support/temp_dir.h"

namespace {

using LevelCommandTest::DataFile;
using LevelCommandTest::Spireleap;

// The path is quoted so that a space in it does not split the argument.
std::string Sim(const std::string& args) { return "sim --levels '" + DataFile("sim_small.json") + "' " + args; }

// A gtest ASSERT needs a void function, so a failed run is recorded with EXPECT and yields an
// empty object. Callers therefore assert that a key is present before they read further.
nlohmann::json SimJson(const std::string& args) {
  auto run = Spireleap(args);
  EXPECT_EQ(run.status, 0) << args << "\n" << run.err;
  return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
}

TEST(SimCommand, PlaysDropsThroughTheGameAndReportsEachMove) {
  // Landing on floor 1 gives the cleared floor 0 away, so the +20 floor is then floor 1.
  auto run = Spireleap(Sim("--level 1 --drop 1:0 --drop 1:1 --drop 1:1"));
  // Stops here on failure, since parsing output that is not JSON would throw and hide the error
  // text.
  ASSERT_EQ(run.status, 0) << run.err;
  auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["level"], 1);
  EXPECT_EQ(j["towers"], 2);
  EXPECT_EQ(j["start_power"], 10);
  // An ASSERT, because the moves are indexed below.
  ASSERT_EQ(j["moves"].size(), 3u);
  // 10 beats +5 (15), then the archer's volley takes 3 (12); landing on the archer, the hero
  // dodges its shot and beats it (15); 15 is not above 20.
  EXPECT_EQ(j["moves"][0]["power"], 12);
  EXPECT_EQ(j["moves"][0]["state"], "ready");
  EXPECT_EQ(j["moves"][1]["power"], 15);
  EXPECT_EQ(j["moves"][2]["state"], "lost");
  EXPECT_EQ(j["result"], "lost");
  EXPECT_EQ(j["panel"], "lose");
  // A loss leaves the saved level where it was and pays nothing.
  EXPECT_EQ(j["saved"]["level"], 1);
  EXPECT_EQ(j["saved"]["coin"], 0);
  const auto& events = j["events"];
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.back(), "LEVEL_FAIL_010_0001");
}

TEST(SimCommand, AWinAdvancesTheSavedLevelAndTheWinPanelsButtonsPay) {
  struct Case {
    const char* args;
    int coin;
    int tempCoin;
    const char* panel;
  };
  // The win's 100 coins wait in temp_coin until a button settles them: noTksButton moves them to
  // coin, giving 100 and 0, while a video that never comes leaves 0 and 100.
  const Case cases[] = {
      {"", 0, 100, "win"},                                       // the reward waits for a choice
      {"--click noTksButton", 100, 0, nullptr},                  // fixed reward, next level
      // No video: the click stops at the wait for one, whose close button can then be tapped;
      // either way nothing is paid and the win panel is back.
      {"--click watchGetCoinButton --ads none", 0, 100, "ads_wait"},
      {"--click watchGetCoinButton --ads none --click adsCloseButton", 0, 100, "win"},
      {"--click watchGetCoinButton --ads none --wait 5", 0, 100, "win"},
  };
  for (const Case& c : cases) {
    auto run = Spireleap(Sim("--level 2 --drop 1:0 " + std::string(c.args)));
    ASSERT_EQ(run.status, 0) << c.args << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["result"], "won") << c.args;
    // Winning level 2 saves level 3 in every row, so progress does not depend on the reward being
    // claimed.
    EXPECT_EQ(j["saved"]["level"], 3) << c.args;
    EXPECT_EQ(j["saved"]["coin"], c.coin) << c.args;
    EXPECT_EQ(j["saved"]["temp_coin"], c.tempCoin) << c.args;
    // A null panel in the table means the report must hold JSON null, as no panel is open once the
    // next level has come.
    if (c.panel)
      EXPECT_EQ(j["panel"], c.panel) << c.args;
    else
      EXPECT_TRUE(j["panel"].is_null()) << c.args;
  }
}

TEST(SimCommand, IsDeterministicForASeed) {
  auto a = Spireleap(Sim("--level 1 --seed 7 --drop 1:0 --drop 1:1"));
  auto b = Spireleap(Sim("--level 1 --seed 7 --drop 1:0 --drop 1:1"));
  ASSERT_EQ(a.status, 0);
  // The raw text is compared, so any difference in the report counts, and a failed second run
  // would show here as well.
  EXPECT_EQ(a.out, b.out);
}

TEST(SimCommand, BadInputGetsAClearMessageAndItsExitStatus) {
  struct Case {
    std::string args;
    int status;
    const char* message;
  };
  // Status 2 answers a bad option or an action that cannot be done; status 1 answers a level or
  // level file that cannot be loaded.
  const Case cases[] = {
      {Sim("--level 1 --drop 4:0"), 2, "no floor 0 in tower 4"},
      {Sim("--level 1 --drop one"), 2, "--drop needs T:F"},
      {Sim("--level 1 --bogus"), 2, "unknown option '--bogus'"},
      {Sim(""), 2, "--level is required"},
      {Sim("--level 2 --click nothing"), 2, "click nothing"},
      {Sim("--level 3"), 1, "level 3"},  // tower 9 with nothing in towers 1..8
      {"sim --level 1 --levels /nonexistent/levels.json", 1, "/nonexistent/levels.json"},
  };
  for (const Case& c : cases) {
    auto run = Spireleap(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
  }
}

TEST(SimCommand, PastTheLastLevelComesTheComingSoonPanel) {
  auto run = Spireleap(Sim("--level 201"));
  // Running past the last level is a result to report, not an error, so the status stays 0.
  ASSERT_EQ(run.status, 0) << run.err;
  auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["result"], "coming_soon");
  EXPECT_EQ(j["panel"], "coming_soon");
}

TEST(SimCommand, TheMineIsPlayedFromHomeAndAWorkerPaysThreeCoinsATrip) {
  // A save whose free mine is still closed, so the run opens it with a tap.
  TestSupport::TempDir data("spireleap-sim-mine");
  {
    // The inner braces destroy this World before the loop below copies the folder, so the copying
    // starts after the save has been written and let go.
    Engine::World world;
    world.app().dataPath = data.path();
    // An empty string means the stores opened. The data path has to be set first, as the call
    // receives nothing but the world.
    ASSERT_EQ(Engine::OpenGameStores(world), "");
    Data::GameData::Of(world).SetDataBool("MineUnlock_1", false);
  }
  struct Case {
    const char* wait;
    int coins;  // a trip takes 10 s and pays 3 when it is back
  };
  // The waits end midway between returns, so a small shift in timing cannot change the count: 25 s
  // holds two full trips of 10 s, which pay 6.
  const Case cases[] = {{"5", 0}, {"15", 3}, {"25", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    // Each run pays coins into its save, so each case plays on a fresh copy; on a shared one the
    // 25 s case would also count the 3 coins of the case before.
    TestSupport::TempDir copy("spireleap-sim-mine-run");
    std::filesystem::copy(data.path(), copy.path(), std::filesystem::copy_options::recursive);
    auto j = SimJson("sim --start home --data-dir '" + copy.path() +
                     "' --click mineButton --click unlockButton1 --drag worker:1 --wait " + c.wait);
    ASSERT_TRUE(j.contains("mine"));
    EXPECT_EQ(j["screen"], "home");
    EXPECT_EQ(j["panel"], "mine");
    EXPECT_TRUE(j["power"].is_null());
    // The array counts from 0 and the ids from 1.
    const auto& first = j["mine"]["slots"][0];
    EXPECT_EQ(first["id"], 1);
    EXPECT_EQ(first["unlocked"], true);
    EXPECT_EQ(first["workers"], 1);
    // The pool's only worker is now in the slot, and the princess has not moved.
    EXPECT_EQ(j["mine"]["pool"]["workers"], 0);
    EXPECT_EQ(j["mine"]["pool"]["princesses"], 1);
    EXPECT_EQ(j["saved"]["coin"], c.coins);
  }
}

TEST(SimCommand, AClosedMineRefusesADragAndAMineWithoutCoinsStaysClosed) {
  // Dragging to a closed slot is refused without an error: the run still exits with 0, and the
  // worker stays in the pool.
  auto j = SimJson("sim --start home --click mineButton --drag worker:2 --click unlockButton2");
  ASSERT_TRUE(j.contains("mine"));
  const auto& second = j["mine"]["slots"][1];
  EXPECT_EQ(second["unlocked"], false);
  EXPECT_EQ(second["workers"], 0);
  EXPECT_EQ(second["price_coins"], 500);
  EXPECT_EQ(j["mine"]["pool"]["workers"], 1);
  EXPECT_EQ(j["panel"], "mine");  // no question is asked while the coins fall short
}

TEST(SimCommand, ThePowerRewardIsReportedAfterTheClick) {
  // The shipped level 3 shows the HUD's buttons; its hero starts at 6.
  struct Case {
    const char* args;
    int power;
  };
  // Each rewarded click doubles the current power, so two take 6 to 12 and then 24. With the video
  // closed early or not available, the power stays at 6.
  const Case cases[] = {
      {"", 6},
      {"--click powerButton", 12},
      {"--click powerButton --click powerButton", 24},
      {"--click powerButton --ads closed", 6},
      {"--click powerButton --ads none", 6},
  };
  for (const Case& c : cases) {
    auto j = SimJson("sim --level 3 " + std::string(c.args));
    ASSERT_TRUE(j.contains("power")) << c.args;
    // start_power keeps the value from the beginning of the level, whatever the clicks add.
    EXPECT_EQ(j["start_power"], 6) << c.args;
    EXPECT_EQ(j["power"], c.power) << c.args;
    EXPECT_EQ(j["screen"], "game") << c.args;
  }
}

TEST(SimCommand, EveryScreenIsReachedByItsButtons) {
  struct Case {
    const char* args;
    const char* screen;
    const char* panel;  // nullptr: none
  };
  // These rows leave out Sim(), so they play the shipped levels. Closing a panel leads back to the
  // bare screen, and both play buttons lead into a level.
  const Case cases[] = {
      {"--start home", "home", nullptr},
      {"--start home --click settingButton", "home", "settings"},
      {"--start home --click settingButton --click closeButton", "home", nullptr},
      {"--start home --click mineButton", "home", "mine"},
      {"--start home --click mineButton --click homeButton", "home", nullptr},
      {"--start home --click mineButton --click playButton", "game", nullptr},
      {"--start home --click playButton", "game", nullptr},
      {"--level 3 --click homeButton", "home", nullptr},
  };
  for (const Case& c : cases) {
    auto j = SimJson("sim " + std::string(c.args));
    ASSERT_TRUE(j.contains("screen")) << c.args;
    EXPECT_EQ(j["screen"], c.screen) << c.args;
    if (c.panel)
      EXPECT_EQ(j["panel"], c.panel) << c.args;
    else
      EXPECT_TRUE(j["panel"].is_null()) << c.args;
    // Power is reported exactly when a level is on screen. The std::string makes this a comparison
    // of text instead of pointers.
    EXPECT_EQ(j["power"].is_null(), std::string(c.screen) == "home") << c.args;
  }
}

TEST(SimCommand, TheSettingsTogglesSwitchTheSavedSettings) {
  TestSupport::TempDir data("spireleap-sim-settings");
  auto j = SimJson("sim --start home --click settingButton --click musicToggle --click vibrationToggle --data-dir '" +
                   data.path() + "'");
  ASSERT_TRUE(j.contains("panel"));
  EXPECT_EQ(j["panel"], "settings");
  // Opened only after the run has ended, to read what it left on disk. Sound was not clicked and
  // must still be on, which shows that each toggle changes its own setting alone.
  Engine::World world;
  world.app().dataPath = data.path();
  ASSERT_EQ(Engine::OpenGameStores(world), "");
  EXPECT_FALSE(Data::GameData::Of(world).Music());
  EXPECT_TRUE(Data::GameData::Of(world).Sound());
  EXPECT_FALSE(Data::GameData::Of(world).Vibration());
}

TEST(SimCommand, ARunSchedulesTheComebackNotifications) {
  // One run stays at home and the other plays a drop, since both must leave the same schedule.
  for (const char* start : {"--start home", "--level 1 --drop 1:0"}) {
    auto j = SimJson(Sim(start));
    ASSERT_TRUE(j.contains("notifications")) << start;
    // Noon and evening on days one, two, three and seven.
    ASSERT_EQ(j["notifications"].size(), 8u) << start;
    for (const auto& n : j["notifications"]) {
      EXPECT_FALSE(n["title"].get<std::string>().empty()) << start;
      const std::string time = n["time"];
      // The leading space ties the match to the whole time field, after the date.
      EXPECT_TRUE(time.ends_with(" 12:00:00") || time.ends_with(" 20:00:00")) << start << " " << time;
    }
  }
}

TEST(SimCommand, TheHelpNamesEveryButtonAClickAccepts) {
  auto run = Spireleap("sim --help");
  ASSERT_EQ(run.status, 0);
  // Only the first and last unlock buttons are looked for, not the four between them.
  for (const char* name :
       {"playButton",   "settingButton", "mineButton",    "musicToggle", "soundToggle",        "vibrationToggle",
        "closeButton",  "unlockButton1", "unlockButton6", "yesButton",   "noButton",           "homeButton",
        "replayButton", "skipButton",    "powerButton",   "noTksButton", "watchGetCoinButton", "adsCloseButton",
        "--start",      "--drag",        "--wait"})
    EXPECT_NE(run.out.find(name), std::string::npos) << name;
}

TEST(SimCommand, MineAndHomeMistakesGetAClearMessage) {
  struct Case {
    std::string args;
    const char* message;
  };
  // Every row must exit with 2. In the third, the first drag uses up the pool's single worker, so
  // the second finds none; slot 7 does not exist, unlike a closed slot, which refuses a drag
  // quietly.
  const Case cases[] = {
      {"sim --start home --drag worker:1", "drag worker:1: the mine is not open"},
      {"sim --start home --click mineButton --drag worker:7", "the mine has no slot 7"},
      {"sim --start home --click mineButton --drag worker:1 --drag worker:1", "no worker waits in the pool"},
      {"sim --start home --drag miner:1", "--drag needs worker:N or princess:N"},
      {"sim --start home --drop 1:0", "no level is being played (the home screen is shown)"},
      {"sim --start home --click mineButton --click settingButton",
       "click settingButton: no such button is shown on "
       "the mine panel"},
      {"sim --start home --wait -1", "--wait needs seconds"},
      {"sim --start nowhere", "--start needs home or level"},
  };
  for (const Case& c : cases) {
    auto run = Spireleap(c.args);
    // EXPECT lets the remaining rows run after one fails, and the arguments in the message tell
    // which row it was.
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
  }
}

}  // namespace
