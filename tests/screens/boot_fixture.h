// The boot scene as the app builds it, with the run-wide ad and analytics managers joined as
// boot parts, and the home scene registered; helpers to run to a time and to tap widgets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/boot_scene.h"
#include "content/home_scene.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/widget.h"
#include "screens/loading.h"
#include "screens/theme_manager.h"
#include "support/screens_fixture.h"
#include "services/ads_manager.h"
#include "services/handle_analytics.h"

class BootFixture : public ScreensFixture {
 protected:
  static Content::BootPart AdsPart() {
    return [](Engine::World& world) {
      world.CreateObject("AdsManager")->AddComponent<Services::AdsManager>()->AD_UNIT_APPOPEN = "test-unit";
    };
  }
  static Content::BootPart AnalyticsPart() {
    return [](Engine::World& world) { world.CreateObject("HandleAnalytics")->AddComponent<Services::HandleAnalytics>(); };
  }

  // Builds the boot scene and runs its first frame, in which the loader starts.
  void Boot(std::vector<Content::BootPart> parts, Content::BootSettings settings = {}) {
    Content::RegisterHomeScene(world);
    boot = Content::BuildBootScene(world, settings, parts);
    runner.Step();
    bootStart = world.time().time;
  }
  void BootAndFinish(std::vector<Content::BootPart> parts, Content::BootSettings settings = {}) {
    Boot(std::move(parts), settings);
    ASSERT_TRUE(runner.RunUntil([this] { return !boot.loading->BootBarRunning(); }, 30)) << "the boot never finished";
  }

  // Runs frames until `seconds` after `from` (game time), or stays when that is past.
  void RunTo(double from, double seconds) {
    const double target = from + seconds - 1e-6;
    while (world.time().time < target) runner.Step();
  }

  float Fill() const { return boot.loading->fillLoading->GetFillAmount(); }
  bool LoadingShown() const { return boot.loading->loading->activeInHierarchy(); }
  std::string ActiveScene() {
    Engine::Scene* s = world.scenes().activeScene();
    return s ? s->name() : "";
  }

  // A press and a release on the centre of a widget, each in its own frame.
  void Tap(Engine::Object& node) {
    Engine::Rect r = node.GetComponent<Engine::Widget>()->ScreenRect();
    Engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    Engine::PressAtScreen(world, at);
    runner.Step();
    Engine::ReleaseAtScreen(world, at);
    runner.Step();
  }

  std::vector<std::string> Events() const { return fakes.analytics->EventNames(); }

  Content::BootObjects boot;
  double bootStart = 0;
};
