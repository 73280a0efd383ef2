// Past the last level nothing is on sale: no video to skip a level that does not exist or to
// power up a hero that is not there, no coins from it, the saved level stays the first one not
// built, and the header names no goal. Straight into the level or through the home screen's
// PLAY, the player sees the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/simulator.h"
#include "board/level_controller.h"
#include "core/game_data.h"
#include "screens/theme_manager.h"
#include "support/shipped_levels.h"
#include "support/succeeds.h"

namespace {

using Data::GameData;

class PastTheLastLevel : public TestSupport::ShippedLevelsFixture {
 protected:
  PastTheLastLevel() : ShippedLevelsFixture("spireleap-coming-soon") {}
};

TEST_F(PastTheLastLevel, NothingIsSoldAndBothWaysInShowTheSame) {
  constexpr int kFirstNotBuilt = Item::LevelController::kHighestLevel + 1;
  struct Way {
    const char* name;
    int saved;  // an older run may have gone further than the first level not built
    std::function<void(App::Simulator&, int)> enter;
  };
  const Way ways[] = {
      {"straight in", kFirstNotBuilt, [](App::Simulator& sim, int level) { sim.Start(level); }},
      {"straight in from further on", kFirstNotBuilt + 4, [](App::Simulator& sim, int level) { sim.Start(level); }},
      {"through home", kFirstNotBuilt,
       [](App::Simulator& sim, int level) {
         GameData::Of(sim.runner().world()).SetLevel(level);
         sim.StartHome();
         std::string error;
         EXPECT_TRUE(Succeeds(sim.Click("playButton")));
       }},
  };
  for (const Way& way : ways) {
    // A boss level first, so the header had a goal to forget.
    ASSERT_EQ(sim_->Start(10), "ready") << way.name;
    GameData::Of(world()).SetCoin(250);
    way.enter(*sim_, way.saved);
    ASSERT_EQ(sim_->State(), "coming_soon") << way.name;
    EXPECT_EQ(sim_->Panel(), "coming_soon") << way.name;
    for (const char* button : {"skipButton", "powerButton"}) {
      std::string error;
      EXPECT_FALSE(sim_->Click(button)) << way.name << ": " << button << " is shown";
    }
    sim_->Wait(15);
    EXPECT_EQ(GameData::Of(world()).Coin(), 250) << way.name;
    EXPECT_EQ(GameData::Of(world()).Level(), kFirstNotBuilt) << way.name;
    Controller::ThemeManager* theme = Controller::ThemeManager::In(world());
    ASSERT_TRUE(theme && theme->condition) << way.name;
    EXPECT_EQ(theme->condition->text, "") << way.name;
    // Home is still there, and takes the player home.
    std::string error;
    EXPECT_TRUE(Succeeds(sim_->Click("homeButton"))) << way.name;
    EXPECT_EQ(sim_->Screen(), "home") << way.name;
  }
}

}  // namespace
