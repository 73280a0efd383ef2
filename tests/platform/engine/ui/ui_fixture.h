// A world with one canvas on a half-size screen (540x960: half a reference pixel per
// screen pixel), and helpers that build widgets and press at reference points.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/input.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

class UiFixture : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  UiFixture() {
    world.setScreenSize(540, 960);
    root = world.CreateObject("UiCanvas");
    canvas = root->AddComponent<Engine::UiCanvas>();
  }

  Engine::Object* AddWidget(const std::string& name, Engine::Object* parent, Engine::Vec2 position, Engine::Vec2 size) {
    Engine::Object* o = world.CreateObject(name, parent ? parent : root);
    o->transform().setLocalPosition({position.x, position.y, 0});
    o->AddComponent<Engine::Widget>()->size = size;
    return o;
  }

  Engine::Vec2 Screen(Engine::Vec2 reference) const { return canvas->ReferenceToScreen(reference); }

  // A press and a release, each in its own frame, at reference points.
  void PressRelease(Engine::Vec2 pressAt, Engine::Vec2 releaseAt) {
    Engine::PressAtScreen(world, Screen(pressAt));
    world.Step(kFrame);
    Engine::ReleaseAtScreen(world, Screen(releaseAt));
    world.Step(kFrame);
  }
  void Tap(Engine::Vec2 at) { PressRelease(at, at); }

  Engine::World world;
  Engine::Object* root = nullptr;
  Engine::UiCanvas* canvas = nullptr;
};
