// A headless world running on the local ad services, with a fresh data folder per test and a
// tap helper that presses a widget's centre through the pointer like a player would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ads_content.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/backends/headless/headless_runner.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

namespace AdsTest {

class LocalServicesFixture : public testing::Test {
 public:
  LocalServicesFixture() : runner(world, Engine::HeadlessOptions{1.0f / 60}) {
    dataDir = std::filesystem::path(testing::TempDir()) /
              ("spireleap-ads-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    world.app().dataPath = dataDir.string();
    world.app().contentPath = SPIRELEAP_SOURCE_DIR;
  }
  ~LocalServicesFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // The records go to the data folder's events.db, as a desktop session's do.
  void Install(Content::LocalAdServiceOptions options = {}) {
    if (!options.eventLog) options.eventLog = std::make_shared<Engine::LocalEventLog>(EventsPath(), &world);
    Content::InstallLocalAdServices(world, options);
  }

  // A press and a release on the widget's centre, a frame each.
  void Tap(Engine::Object& object) {
    Engine::Rect r = object.GetComponent<Engine::Widget>()->ScreenRect();
    Engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    Engine::PressAtScreen(world, centre);
    runner.Step();
    Engine::ReleaseAtScreen(world, centre);
    runner.Step();
  }

  std::string EventsPath() const { return (dataDir / "events.db").string(); }

  Engine::World world;
  Engine::HeadlessRunner runner;
  std::filesystem::path dataDir;
};

}  // namespace AdsTest
