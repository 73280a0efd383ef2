// A game session of the shipped levels on a scratch data folder, booted without the boot bar,
// with a simulator driving it: where the tests that go through every shipped level start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/simulator.h"
#include "core/level_model.h"
#include "support/temp_dir.h"
#include "support/succeeds.h"

namespace TestSupport {

class ShippedLevelsFixture : public testing::Test {
 protected:
  explicit ShippedLevelsFixture(const std::string& folderPrefix) : dir_(folderPrefix) {
    App::SessionOptions options;
    options.dataDir = dir_.File("data");
    options.levelsFile = SPIRELEAP_SOURCE_DIR "/Data/LevelData.json";
    session_ = std::make_unique<App::GameSession>(options);
    EXPECT_TRUE(Succeeds(session_->LoadLevels()));
    session_->Boot(false);
    sim_ = std::make_unique<App::Simulator>(*session_);
  }

  Engine::World& world() { return session_->world(); }

  // Plays one of the solver's moves as the player's drop; nothing when it could not be played
  // (the failure is recorded with the level).
  std::optional<App::MoveOutcome> PlayMove(const Rules::Move& m, int level) {
    App::Drop drop;
    if (!App::Drop::Parse(m.ToString(), false, drop)) {
      ADD_FAILURE() << "level " << level << ": the move " << m.ToString() << " is not a drop";
      return std::nullopt;
    }
    auto dropped = sim_->Play(drop);
    EXPECT_TRUE(Succeeds(dropped)) << "level " << level;
    if (!dropped) return std::nullopt;
    return *dropped;
  }

  TempDir dir_;
  std::unique_ptr<App::GameSession> session_;
  std::unique_ptr<App::Simulator> sim_;
};

}  // namespace TestSupport
