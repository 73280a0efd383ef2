/*
 * Drives the analytics component against fake services: the event names it logs, its start-up
 * dependency check, the rule of one instance and the release at the end. The fixture installs the
 * fakes before it creates the component, and tests move time by hand, one frame per Step. Start-up
 * takes two frames: the first asks about the dependencies, the second brings the answer, which
 * either turns collection on or logs an error. Two parameterized suites check the forming of names
 * and level numbers apart from that sequence.
 */
#include "services/handle_analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_data.h"
#include "platform/outside/fakes/fake_services.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {

using Data::GameData;
using Engine::FakeAnswer;

class HandleAnalyticsTest : public testing::Test {
 protected:
  HandleAnalyticsTest() : fakes(Engine::InstallFakeServices(world)) {
    analytics = world.CreateObject("HandleAnalytics")->AddComponent<Services::HandleAnalytics>();
  }
  void Step() { world.Step(1.0f / 60); }

  // Declared before the fakes, because members are built in this order and the fakes are installed
  // into a world that must already exist.
  Engine::World world;
  Engine::FakeServices fakes;
  Services::HandleAnalytics* analytics;
};

struct NameCase {
  const char* name;
  bool newInstall;
  const char* event;
  std::string child;
  const char* logged;
};

class EventNameTest : public HandleAnalyticsTest, public testing::WithParamInterface<NameCase> {};

TEST_P(EventNameTest, FormsTheLoggedName) {
  GameData::Of(world).SetVersion("105");
  GameData::Of(world).SetNewInstall(GetParam().newInstall);
  // No Step has run yet, so the event goes out before the dependencies have even been asked about.
  analytics->LogEventWithString(GetParam().event, GetParam().child);
  // Stops the test when nothing was logged, since the lines below read element 0.
  ASSERT_EQ(fakes.analytics->events.size(), 1u);
  EXPECT_EQ(fakes.analytics->events[0].name, GetParam().logged);
  EXPECT_TRUE(fakes.analytics->events[0].parameters.empty());
}

// The version goes between event and child on a new install and is left out after an update:
// LEVEL_WIN with 105 and 0007 gives LEVEL_WIN_105_0007 or LEVEL_WIN_0007. An empty child adds no
// trailing underscore.
INSTANTIATE_TEST_SUITE_P(
    Names, EventNameTest,
    testing::Values(NameCase{"FreshInstallWithChild", true, Services::HandleAnalytics::LEVEL_WIN, "0007", "LEVEL_WIN_105_0007"},
                    NameCase{"FreshInstallEmptyChild", true, Services::HandleAnalytics::OPEN_HOME, "", "OPEN_HOME_105"},
                    NameCase{"UpdateWithChild", false, Services::HandleAnalytics::LEVEL_WIN, "0007", "LEVEL_WIN_0007"},
                    NameCase{"UpdateEmptyChild", false, Services::HandleAnalytics::OPEN_HOME, "", "OPEN_HOME"},
                    NameCase{"LoseSkipSharesTheInGameName", false, Services::HandleAnalytics::LEVEL_SKIP_LOSE_GAME, "0012",
                             "LEVEL_SKIP_IN_GAME_0012"},
                    NameCase{"PlacementChild", true, Services::HandleAnalytics::VIDEO_REWARD,
                             "power_x2_LEVEL_" + Services::HandleAnalytics::LevelText(42),
                             "VIDEO_REWARD_105_power_x2_LEVEL_0042"}),
    [](const auto& test) { return test.param.name; });

struct LevelCase {
  int level;
  const char* text;
};

class LevelTextTest : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelTextTest, PadsToFourDigits) { EXPECT_EQ(Services::HandleAnalytics::LevelText(GetParam().level), GetParam().text); }

// Four digits are a minimum, not a cut, so 10000 keeps all five. The sign is not counted: -7
// becomes -0007.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTextTest,
                         testing::Values(LevelCase{3, "0003"}, LevelCase{7, "0007"}, LevelCase{1234, "1234"},
                                         LevelCase{10000, "10000"}, LevelCase{12345, "12345"}, LevelCase{0, "0000"},
                                         LevelCase{-7, "-0007"}));

TEST_F(HandleAnalyticsTest, AvailableDependenciesEnableCollection) {
  EXPECT_EQ(analytics->dependencyStatus, "UnavailableOther");
  Step();  // Start asks
  EXPECT_EQ(fakes.analytics->dependencyChecks, 1);
  // An empty optional tells "not set yet" apart from "set to false".
  EXPECT_FALSE(fakes.analytics->collectionEnabled.has_value());
  Step();  // the answer arrives
  EXPECT_EQ(analytics->dependencyStatus, "Available");
  EXPECT_EQ(fakes.analytics->collectionEnabled, std::optional<bool>(true));
  using Property = std::pair<std::string, std::string>;
  EXPECT_EQ(fakes.analytics->userProperties, (std::vector<Property>{{"sign_up_method", "Google"}}));
}

TEST_F(HandleAnalyticsTest, UnavailableDependenciesLogAnErrorAndEventsStillGoOut) {
  // Set before the first Step, because that is the frame in which the component asks.
  fakes.analytics->dependencies.Set(FakeAnswer::Fail());
  fakes.analytics->unavailableStatus = "UnavailableMissing";
  Engine::LogCapture log;
  Step();
  Step();
  EXPECT_EQ(analytics->dependencyStatus, "UnavailableMissing");
  EXPECT_FALSE(fakes.analytics->collectionEnabled.has_value());
  EXPECT_TRUE(fakes.analytics->userProperties.empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("UnavailableMissing"));
  GameData::Of(world).SetNewInstall(false);
  analytics->LogEventWithString(Services::HandleAnalytics::LEVEL_FAIL, "0003");
  EXPECT_EQ(fakes.analytics->EventNames(), std::vector<std::string>{"LEVEL_FAIL_0003"});
}

TEST_F(HandleAnalyticsTest, SecondInstanceDestroysItselfWithoutCheckingAgain) {
  Engine::Object* copy = world.CreateObject("HandleAnalytics copy");
  // Added before the first frame, so both instances exist when start-up runs. The copy must leave
  // without releasing the service, which the first instance still uses.
  copy->AddComponent<Services::HandleAnalytics>();
  Step();
  Step();
  EXPECT_EQ(Services::HandleAnalytics::In(world), analytics);
  EXPECT_EQ(fakes.analytics->dependencyChecks, 1);
  EXPECT_EQ(world.FindObjectsOfType<Services::HandleAnalytics>().size(), 1u);
  EXPECT_EQ(fakes.analytics->releases, 0);
}

TEST_F(HandleAnalyticsTest, EndOfTheRunReleasesTheService) {
  world.DestroyImmediate(&analytics->gameObject());
  EXPECT_EQ(fakes.analytics->releases, 1);
}

}  // namespace
