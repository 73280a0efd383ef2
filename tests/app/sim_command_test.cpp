#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "level_command_run.h"

namespace {

using LevelCommandTest::DataFile;
using LevelCommandTest::Spireleap;

std::string Sim(const std::string& args) { return "sim --levels '" + DataFile("sim_small.json") + "' " + args; }

TEST(SimCommand, PlaysDropsThroughTheGameAndReportsEachMove) {
  // Landing on floor 1 gives the cleared floor 0 away, so the +20 floor is then floor 1.
  auto run = Spireleap(Sim("--level 1 --drop 1:0 --drop 1:1 --drop 1:1"));
  ASSERT_EQ(run.status, 0) << run.err;
  auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["level"], 1);
  EXPECT_EQ(j["towers"], 2);
  EXPECT_EQ(j["start_power"], 10);
  ASSERT_EQ(j["moves"].size(), 3u);
  // 10 beats +5 (15), then the archer's volley takes 3 (12); landing on the archer, the hero
  // dodges its shot and beats it (15); 15 is not above 20.
  EXPECT_EQ(j["moves"][0]["power"], 12);
  EXPECT_EQ(j["moves"][0]["state"], "ready");
  EXPECT_EQ(j["moves"][1]["power"], 15);
  EXPECT_EQ(j["moves"][2]["state"], "lost");
  EXPECT_EQ(j["result"], "lost");
  EXPECT_EQ(j["panel"], "lose");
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
  const Case cases[] = {
      {"", 0, 100, "win"},                                       // the reward waits for a choice
      {"--click noTksButton", 100, 0, nullptr},                  // fixed reward, next level
      {"--click watchGetCoinButton --ads none", 0, 100, "win"},  // no video: nothing changes
  };
  for (const Case& c : cases) {
    auto run = Spireleap(Sim("--level 2 --drop 1:0 " + std::string(c.args)));
    ASSERT_EQ(run.status, 0) << c.args << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["result"], "won") << c.args;
    EXPECT_EQ(j["saved"]["level"], 3) << c.args;
    EXPECT_EQ(j["saved"]["coin"], c.coin) << c.args;
    EXPECT_EQ(j["saved"]["temp_coin"], c.tempCoin) << c.args;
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
  EXPECT_EQ(a.out, b.out);
}

TEST(SimCommand, BadInputGetsAClearMessageAndItsExitStatus) {
  struct Case {
    std::string args;
    int status;
    const char* message;
  };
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
  ASSERT_EQ(run.status, 0) << run.err;
  auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["result"], "coming_soon");
  EXPECT_EQ(j["panel"], "coming_soon");
}

}  // namespace
