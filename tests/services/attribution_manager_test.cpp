/*
 * Checks that the attribution manager starts its service on the first frame with the expected
 * configuration, and that what the service reports back ends up in the log. The fixture builds the
 * manager in a world with fake services; tests then step frames, push reports through the fake and
 * search the captured log text.
 */
#include "services/attribution_manager.h"

#include <gtest/gtest.h>

#include "platform/outside/fakes/fake_services.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {

class AttributionManagerTest : public testing::Test {
 protected:
  // The fakes are installed into the world, so world has to stay declared before fakes. The token
  // is set before construction ends, and the service starts only on the first step, so the start
  // sees it.
  AttributionManagerTest() : fakes(Engine::InstallFakeServices(world)) {
    world.BeginConstruction();
    manager = world.CreateObject("AttributionManager")->AddComponent<Services::AttributionManager>();
    manager->appToken = "token-under-test";
    world.EndConstruction();
  }
  void Step() { world.Step(1.0f / 60); }

  Engine::World world;
  Engine::FakeServices fakes;
  Services::AttributionManager* manager;
};

TEST_F(AttributionManagerTest, StartsInProductionWithVerboseLogging) {
  EXPECT_TRUE(fakes.attribution->starts.empty()) << "nothing before the first update";
  Step();
  ASSERT_EQ(fakes.attribution->starts.size(), 1u);
  const Engine::AttributionConfig& config = fakes.attribution->starts[0];
  EXPECT_EQ(config.appToken, "token-under-test");
  EXPECT_EQ(config.environment, Engine::AttributionEnvironment::Production);
  EXPECT_EQ(config.logLevel, Engine::AttributionLogLevel::Verbose);
  // Joined into one condition, so a single handler left unset fails the test.
  EXPECT_TRUE(config.onAttributionChanged && config.onEventTracked && config.onEventFailed && config.onLaunchTracked &&
              config.onLaunchFailed && config.onDeferredDeepLink);
}

TEST_F(AttributionManagerTest, HandlersWriteWhatTheServiceReportsToTheLog) {
  Step();
  // Capturing begins after the first step, which keeps the start's own output out of the text
  // searched below.
  Engine::LogCapture log;
  fakes.attribution->ReportAttribution(
      {"organic-tracker", "abc123", "Organic", "spring", "group", "creative", "label", "adid-9"});
  fakes.attribution->ReportEventFailed({"Event failed", "2024-05-01", "adid-9", "evt42", "cb7", "{\"error\":1}"});
  // Covers both forms of the report: an empty optional logs that there was no link, a value logs
  // the link itself.
  fakes.attribution->ReportDeferredDeepLink(std::nullopt);
  fakes.attribution->ReportDeferredDeepLink("spireleap://level/7");
  Step();
  EXPECT_TRUE(log.Contains("organic-tracker"));
  EXPECT_TRUE(log.Contains("spring"));
  EXPECT_TRUE(log.Contains("evt42"));
  EXPECT_TRUE(log.Contains("{\"error\":1}"));
  EXPECT_TRUE(log.Contains("no deferred deep link"));
  EXPECT_TRUE(log.Contains("spireleap://level/7"));
}

TEST_F(AttributionManagerTest, LaunchReportsReachTheLog) {
  // Capturing has to begin before the first step here, because the launch report follows from the
  // start. The first frame starts the service and the second leaves time for its report.
  Engine::LogCapture log;
  Step();
  Step();
  EXPECT_TRUE(log.Contains("launch tracked"));
  EXPECT_TRUE(log.Contains("Session tracked"));
}

}  // namespace
