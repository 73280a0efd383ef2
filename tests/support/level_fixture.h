// A small level written in the test, played through the real game scene by the simulator.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/recording_analytics.h"
#include "app/simulator.h"

namespace LevelTest {

struct Placement {
  int id;
  int tower;
  int floor;
  std::string dame;
  int weapon = 0;
};

struct LevelSpec {
  std::string player = "+10";
  std::vector<Placement> enemies;
  std::vector<Placement> items;
  std::vector<Placement> weapons;
  std::vector<Placement> boss;  // at most one: id and dame
};

std::string ToJson(const std::vector<LevelSpec>& levels);

class LevelFixture : public testing::Test {
 protected:
  LevelFixture();
  ~LevelFixture() override;

  // Plays `spec` as level `number` (earlier levels are filled with copies; a plain level
  // follows it, as the level build reads the next level too). Gives the settled state.
  std::string Start(const LevelSpec& spec, int number = 5, const LevelSpec* next = nullptr);
  App::MoveOutcome Drop(int tower, int floor);
  // The plain analytics events logged since Start, in order.
  const std::vector<std::string>& Events() const;
  Engine::World& world() const { return session_->world(); }
  App::Simulator& sim() { return *sim_; }
  void RunFor(float seconds) { sim_->runner().RunFor(seconds); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<App::GameSession> session_;
  std::unique_ptr<App::Simulator> sim_;
  std::shared_ptr<App::RecordingAnalytics> events_;
};

}  // namespace LevelTest
