#include <gtest/gtest.h>

#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "platform/engine/input.h"
#include "support/level_fixture.h"

namespace {

using LevelTest::LevelFixture;
using LevelTest::LevelSpec;

class DragCancel : public LevelFixture {
 protected:
  Character::Player& Hero() {
    return static_cast<Character::Player&>(*Character::GameManager::In(world())->player);
  }
};

// The system takes the touch away (a call, the notification shade) while the hero is held over
// the floor that would win: nothing lands, the hero is back where it was taken from and may be
// dragged again, and the same drag finished with a release then wins.
TEST_F(DragCancel, ACancelledDragIsNoDrop) {
  LevelSpec spec;
  spec.player = "+11";
  spec.enemies = {{1, 1, 0, "+10"}};
  ASSERT_EQ(Start(spec), "ready");
  const Engine::Vec3 before = Hero().transform().position();
  const int level = Data::GameData::Of(world()).Level();

  Engine::Vec3 heldAt;
  sim().beforeRelease = [&] {
    heldAt = Hero().transform().position();
    Engine::CancelPointer(world());
  };
  App::MoveOutcome out = Drop(1, 0);
  EXPECT_EQ(out.state, "ready");
  EXPECT_EQ(out.power, 11);
  EXPECT_EQ(Data::GameData::Of(world()).Level(), level);
  EXPECT_GT(heldAt.x - before.x, 1.0f) << "the hero was carried over the enemy's tower";
  Engine::Vec3 after = Hero().transform().position();
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y, 1e-4f);
  EXPECT_FLOAT_EQ(Hero().transform().localScale().x, 1);

  sim().beforeRelease = nullptr;
  out = Drop(1, 0);
  EXPECT_EQ(out.state, "won");
  EXPECT_EQ(out.power, 21);
}

}  // namespace
