// A world driven frame by frame at 1/60 s with every outside service faked, the English
// table and the screens' drawings loaded; helpers to read what the screens show.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/texts.h"
#include "content/ui_sprites.h"
#include "platform/outside/fakes/fake_services.h"
#include "platform/backends/headless/headless_runner.h"
#include "platform/engine/world.h"

class ScreensFixture : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  ScreensFixture() : runner(world), fakes(Engine::InstallFakeServices(world)) {
    Content::Texts::RegisterEnglish(world);
    Content::UiSprites::Register(world);
  }

  // Frames to cover `seconds` of game time at 1/60 s, rounded to the nearest frame.
  static int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

  Engine::World world;
  Engine::HeadlessRunner runner;
  Engine::FakeServices fakes;
};
