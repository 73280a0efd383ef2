// The pointing hand of the first two levels, played through the real game scene: where it
// points after each moment the board hands it (the hero placed, the camera's look over a long
// level, a floor or a tower cleared) and that a drop puts it away.
#include <gtest/gtest.h>

#include <string>

#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "platform/engine/tween_component.h"
#include "screens/tutorial.h"
#include "support/level_fixture.h"

namespace {

using LevelTest::LevelFixture;
using LevelTest::LevelSpec;

class TutorialHandTest : public LevelFixture {
 protected:
  Controller::Tutorial& Hand() { return *world().FindObjectOfType<Controller::Tutorial>(true); }
  bool Shown() { return Hand().tween && Hand().tween->gameObject().activeSelf(); }
  // Where the hand's sweep ends, against floor `index` of the tower under attack (-1: its top).
  ::testing::AssertionResult PointsAtTargetFloor(int index) {
    Item::Tower* target = Character::GameManager::In(world())->lvController->targetTower.get();
    if (!target || target->floorList.empty()) return ::testing::AssertionFailure() << "no tower under attack";
    const int at = index < 0 ? static_cast<int>(target->floorList.size()) - 1 : index;
    const Engine::Vec3 floor = target->floorList.at(at)->Position() + Controller::Tutorial::kFloorAim;
    const Engine::Vec3 to = Hand().tween->to;
    if (to == floor) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the hand points at (" << to.x << ", " << to.y << "), floor " << at
                                         << " of tower " << target->towerId << " is at (" << floor.x << ", " << floor.y
                                         << ")";
  }
};

LevelSpec TwoFloors() {
  LevelSpec s;
  s.player = "+10";
  s.enemies = {{1, 1, 0, "+2"}, {1, 1, 1, "+3"}, {1, 2, 0, "+1"}};
  return s;
}

TEST_F(TutorialHandTest, OnTheFirstLevelItPointsFromTheHeroAtTheNextFloorUntilTheSecondShowing) {
  ASSERT_EQ(Start(TwoFloors(), 1), "ready");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Hand().step, 1);
  EXPECT_TRUE(PointsAtTargetFloor(0));

  // The drop puts it away; the floor it cleared brings it back, at the tower's top floor.
  ASSERT_EQ(Drop(1, 0).state, "ready");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Hand().step, 2);
  EXPECT_TRUE(PointsAtTargetFloor(-1));

  // The drop on the top floor clears the tower: two showings are all the first level gives.
  ASSERT_EQ(Drop(1, 1).state, "ready");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Hand().step, 2);
}

TEST_F(TutorialHandTest, OnTheSecondLevelItWaitsForTheCameraAndFollowsItToTheNextTower) {
  ASSERT_EQ(Start(TwoFloors(), 2), "ready");
  // Three towers: the camera looks over the level first, then the hand shows.
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Hand().step, 1);
  EXPECT_TRUE(PointsAtTargetFloor(0));

  ASSERT_EQ(Drop(1, 0).state, "ready");
  EXPECT_EQ(Hand().step, 2);
  EXPECT_TRUE(PointsAtTargetFloor(-1));

  // The tower cleared, the camera moves on and the hand points at the next tower's floor.
  ASSERT_EQ(Drop(1, 1).state, "ready");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Hand().step, 3);
  EXPECT_EQ(Character::GameManager::In(world())->lvController->targetTower->towerId, 2);
  EXPECT_TRUE(PointsAtTargetFloor(0));
}

TEST_F(TutorialHandTest, LaterLevelsShowNoHand) {
  ASSERT_EQ(Start(TwoFloors(), 3), "ready");
  ASSERT_EQ(Drop(1, 0).state, "ready");
  ASSERT_EQ(Drop(1, 1).state, "ready");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Hand().step, 0);
  EXPECT_EQ(Character::GameManager::In(world())->lvController->targetTower->towerId, 2);
}

}  // namespace
