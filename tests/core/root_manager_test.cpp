/*
 * Starts a RootManager in an engine World and checks what its creation leaves behind: the version
 * record in GameData and the process-wide log switch.
 */
#include "core/root_manager.h"

#include <gtest/gtest.h>

#include "core/game_data.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {

using Data::GameData;

TEST(RootManagerTest, VersionBookkeepingAcrossInstallAndUpdate) {
  struct Step {
    const char* appVersion;
    const char* savedVersion;
    bool newInstall;
    bool firstPlay;
  };
  const Step steps[] = {
      {"1.0.5", "105", true, false},   // first start ever
      {"1.0.5", "105", true, false},   // same version: nothing changes
      {"1.0.6", "106", false, false},  // an update
  };
  Engine::World world;
  // One world serves all three starts, so each start finds what the one before it saved: a repeat
  // of 105 keeps newInstall, the move to 106 clears it.
  for (const Step& s : steps) {
    world.app().version = s.appVersion;
    Engine::Object* root = world.CreateObject("Root");
    root->AddComponent<Core::RootManager>();
    EXPECT_EQ(GameData::Of(world).Version(), s.savedVersion) << s.appVersion;
    EXPECT_EQ(GameData::Of(world).NewInstall(), s.newInstall) << s.appVersion;
    EXPECT_EQ(GameData::Of(world).FirstPlay(), s.firstPlay) << s.appVersion;
    world.DestroyImmediate(root);
  }
}

TEST(RootManagerTest, LogSwitch) {
  Engine::World world;
  auto* root = world.CreateObject("Root");
  // Holds the creation work back until EndConstruction, so the flag is set before it is read.
  world.BeginConstruction();
  auto* rm = root->AddComponent<Core::RootManager>();
  rm->disEnableLog = true;
  world.EndConstruction();
  EXPECT_FALSE(Engine::Log::Enabled());
  // The switch outlives this world, so it is turned back on for later tests.
  Engine::Log::SetEnabled(true);
}

}  // namespace
