#include <gtest/gtest.h>

#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/enemy.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "characters/view_port_handler.h"
#include "core/game_data.h"
#include "support/level_fixture.h"

namespace {

using LevelTest::LevelFixture;
using LevelTest::LevelSpec;
using Data::GameData;

class LevelLoop : public LevelFixture {
 protected:
  Character::GameManager& Manager() { return *Character::GameManager::In(world()); }
  Character::Player& Hero() { return static_cast<Character::Player&>(*Manager().player); }
  Item::LevelController& Board() { return *Manager().lvController; }
};

TEST_F(LevelLoop, TheHeroWinsOnlyWithStrictlyMorePowerAndTakesInTheEnemysText) {
  struct Case {
    const char* hero;
    const char* enemy;
    const char* state;
    int power;
  };
  const Case cases[] = {
      {"+11", "+10", "won", 21},
      {"+10", "+10", "lost", 10},  // equal power loses
      {"+9", "+10", "lost", 9},
      {"+20", "-5", "won", 15},  // a defeated -5 takes 5
      {"+20", "×2", "won", 40},
  };
  for (const Case& c : cases) {
    LevelSpec spec;
    spec.player = c.hero;
    spec.enemies = {{1, 1, 0, c.enemy}};
    ASSERT_EQ(Start(spec), "ready") << c.hero << " vs " << c.enemy;
    App::MoveOutcome out = Drop(1, 0);
    EXPECT_EQ(out.state, c.state) << c.hero << " vs " << c.enemy;
    EXPECT_EQ(out.power, c.power) << c.hero << " vs " << c.enemy;
  }
}

TEST_F(LevelLoop, ItemsApplyTheirArithmetic) {
  struct Case {
    int id;
    const char* hero;
    const char* item;
    int power;
    const char* state;
  };
  const Case cases[] = {
      {0, "+7", "÷2", 3, "ready"},   // integer division
      {2, "+10", "+5", 15, "ready"},  // a rise still shows the hit reaction
      {1, "+10", "-3", 7, "ready"},   // the striking item
      {6, "+10", "×3", 30, "ready"},  // level-up
      {0, "+10", "-10", 0, "lost"},   // exactly 0 kills
  };
  for (const Case& c : cases) {
    LevelSpec spec;
    spec.player = c.hero;
    spec.items = {{c.id, 1, 0, c.item}};
    spec.enemies = {{1, 1, 1, "+1"}};
    ASSERT_EQ(Start(spec), "ready") << c.id;
    App::MoveOutcome out = Drop(1, 0);
    EXPECT_EQ(out.power, c.power) << "item " << c.id << " " << c.item;
    EXPECT_EQ(out.state, c.state) << "item " << c.id << " " << c.item;
  }
}

TEST_F(LevelLoop, AWeaponIsTakenAtPickAndChangesTheHerosLook) {
  LevelSpec spec;
  spec.weapons = {{1, 1, 0, "+5"}};
  spec.enemies = {{1, 1, 1, "+12"}};
  ASSERT_EQ(Start(spec), "ready");
  App::MoveOutcome out = Drop(1, 0);
  EXPECT_EQ(out.power, 15);
  EXPECT_EQ(Hero().weaponId, Data::WeaponId::Sword);
  // The new look still carries the events: the hero can fight with it.
  out = Drop(1, 1);
  EXPECT_EQ(out.state, "won");
  EXPECT_EQ(out.power, 27);
}

TEST_F(LevelLoop, AChestWinsTheLevelAndPaysTenCoins) {
  LevelSpec spec;
  spec.items = {{5, 1, 0, "+1"}};
  spec.enemies = {{1, 1, 1, "+50"}};
  ASSERT_EQ(Start(spec), "ready");
  EXPECT_EQ(Drop(1, 0).state, "won");
  EXPECT_EQ(GameData::Of(world()).Coin(), 10);
}

TEST_F(LevelLoop, ClearedFloorsMoveOverToTheHerosTower) {
  LevelSpec spec;
  spec.enemies = {{1, 1, 0, "+1"}, {1, 1, 1, "+2"}, {1, 1, 2, "+3"}};
  ASSERT_EQ(Start(spec), "ready");
  Item::Tower* hero = Board().towerList[0].get();
  Item::Tower* target = Board().towerList[1].get();
  ASSERT_EQ(Drop(1, 0).state, "ready");
  EXPECT_EQ(target->floorList.size(), 3u);
  EXPECT_EQ(hero->floorList.size(), 1u);
  // Landing on a second floor gives the cleared one away; the floors above slide down.
  ASSERT_EQ(Drop(1, 1).state, "ready");
  EXPECT_EQ(target->floorList.size(), 2u);
  EXPECT_EQ(hero->floorList.size(), 2u);
  for (size_t i = 0; i < target->floorList.size(); ++i) {
    EXPECT_EQ(target->floorList[i]->floorId, static_cast<int>(i));
    EXPECT_FLOAT_EQ(target->floorList[i]->transform().localPosition().y, 2.6f * i);
  }
  EXPECT_EQ(Drop(1, 1).state, "won");
}

TEST_F(LevelLoop, ASingleFloorTowerNeverGivesItsFloorAway) {
  LevelSpec spec;
  spec.enemies = {{1, 1, 0, "+1"}, {1, 2, 0, "+2"}};
  ASSERT_EQ(Start(spec), "ready");
  ASSERT_EQ(Drop(1, 0).state, "ready");
  EXPECT_EQ(Board().towerList.size(), 2u);  // tower 0 left play once tower 1 was cleared
  EXPECT_EQ(Board().playerTower->towerId, 1);
  EXPECT_EQ(Board().targetTower->towerId, 2);
  EXPECT_EQ(Board().playerTower->floorList.size(), 1u);
}

TEST_F(LevelLoop, ArchersShootInVolleyOrderAndOnlyTheLastCanBeDodged) {
  // Tower 1: floor 0 [archer A, archer B], floor 1 [archer C]. The hero stands on another
  // tower's floor, so nobody can be dodged: B, A and C each take their 3.
  LevelSpec spec;
  spec.player = "+40";
  spec.enemies = {{6, 1, 0, "+3"}, {6, 1, 0, "+3"}, {6, 1, 1, "+3"}, {1, 1, 2, "+1"}};
  ASSERT_EQ(Start(spec), "ready");
  Item::Tower& target = *Board().targetTower;
  // The volley the rules tell after the hero takes the +1 on floor 2.
  auto& manager = *Character::GameManager::In(world());
  manager.DecideDrop(target.floorList[2].get());
  while (manager.turn.Next() && manager.turn.Next()->kind != Rules::Event::Kind::Arrow)
    manager.turn.TakeAny(manager.turn.Next()->kind);
  bool lastDodged = true;
  const std::vector<Item::BaseItem*> volley = manager.turn.Volley(lastDodged);
  ASSERT_EQ(volley.size(), 3u) << manager.turn.Pending();
  EXPECT_FALSE(lastDodged);
  auto* floor0 = target.floorList[0].get();
  // Enemies go to the front of their floor list as they are placed: A was placed first.
  EXPECT_EQ(volley[0], static_cast<Character::Enemy*>(floor0->Enemies()[1]));
  EXPECT_EQ(volley[1], static_cast<Character::Enemy*>(floor0->Enemies()[0]));
  EXPECT_EQ(volley[2], static_cast<Character::Enemy*>(target.floorList[1]->Enemies()[0]));
  // Played, each takes its 3 from the 41 the kill left.
  EXPECT_EQ(Drop(1, 2).power, 32);
}

TEST_F(LevelLoop, TwoArchersCostTheHeroTheirValueBeforeItsTurnGoesOn) {
  LevelSpec spec;
  spec.player = "+10";
  spec.items = {{2, 1, 0, "+0"}};
  spec.enemies = {{6, 1, 1, "+3"}, {6, 1, 2, "+3"}};
  ASSERT_EQ(Start(spec), "ready");
  App::MoveOutcome out = Drop(1, 0);  // the pick-up ends the turn; both archers shoot
  EXPECT_EQ(out.state, "ready");
  EXPECT_EQ(out.power, 4);
}

TEST_F(LevelLoop, ABeatableArcherOnTheHerosFloorIsDodgedThenKilled) {
  LevelSpec spec;
  spec.player = "+10";
  spec.enemies = {{6, 1, 0, "+4"}, {1, 1, 1, "+100"}};
  ASSERT_EQ(Start(spec), "ready");
  App::MoveOutcome out = Drop(1, 0);
  EXPECT_EQ(out.power, 14);
  EXPECT_EQ(out.state, "ready");
}

TEST_F(LevelLoop, TheVolleyIsSkippedOnceRightAfterATowerIsCleared) {
  LevelSpec spec;
  spec.player = "+10";
  spec.enemies = {{1, 1, 0, "+1"}, {6, 2, 0, "+3"}, {1, 2, 1, "+100"}};
  ASSERT_EQ(Start(spec), "ready");
  App::MoveOutcome out = Drop(1, 0);
  EXPECT_EQ(out.state, "ready");
  EXPECT_EQ(out.power, 11);  // tower 2's archer did not shoot after the camera moved on
  EXPECT_FALSE(Manager().towerChanged);
}

TEST_F(LevelLoop, TheWinCountsTowersOnlyInRowOrder) {
  LevelSpec spec;
  spec.player = "+50";
  spec.enemies = {{1, 1, 0, "+1"}, {1, 1, 1, "+1"}, {1, 2, 0, "+1"}};
  ASSERT_EQ(Start(spec), "ready");
  // Clearing tower 2 first does not count: step still names tower 1.
  ASSERT_EQ(Drop(2, 0).state, "ready");
  EXPECT_EQ(Manager().step, 1);
  ASSERT_EQ(Drop(1, 0).state, "ready");
  EXPECT_EQ(Drop(1, 1).state, "ready");
  EXPECT_EQ(Manager().step, 2);
  EXPECT_FALSE(Manager().isWin);
}

TEST_F(LevelLoop, TheCameraLooksOverALongRowBeforeTheFirstDrag) {
  LevelSpec spec;
  spec.enemies = {{1, 1, 0, "+1"}, {1, 2, 0, "+1"}, {1, 3, 0, "+1"}};
  // Start() settles once the hero has been draggable for 2 s; check the pan on the way there.
  ASSERT_EQ(Start(spec), "ready");
  EXPECT_EQ(Board().maxTower, 4);
  // After the overview the camera is back where it began.
  EXPECT_NEAR(Manager().cam->transform().position().x, 0.0f, 1e-4);
  // Clearing tower 1 slides the camera 5 units on.
  ASSERT_EQ(Drop(1, 0).state, "ready");
  EXPECT_NEAR(Manager().cam->transform().position().x, 5.0f, 1e-4);
}

// A press while the camera looks over a long row takes nothing: the hero stays where it stands,
// turns its head away and back, and faces as before; once the look is over it is free.
TEST_F(LevelLoop, APressWhileTheLevelOpensMovesNothingAndTheHeroShakesItsHead) {
  LevelSpec spec;
  spec.enemies = {{1, 1, 0, "+1"}, {1, 2, 0, "+1"}, {1, 3, 0, "+1"}};
  ASSERT_EQ(Start(spec), "ready");
  // The same level again, caught in its opening.
  world().scenes().LoadScene("Game");
  RunFor(0.5f);
  Character::Player& hero = Hero();
  ASSERT_FALSE(Manager().openingOver);
  ASSERT_NE(hero.anim.get(), nullptr);
  const float facing = hero.anim->skeleton().scaleX;
  const Engine::Vec3 at = hero.transform().position();
  const Engine::Vec3 body = at + Engine::Vec3(0, 0.8f, 0);
  Engine::PressAtWorld(world(), body);
  RunFor(Character::Player::kHeadShakeTurnSeconds / 2);
  EXPECT_FLOAT_EQ(hero.anim->skeleton().scaleX, -facing) << "the head turns away";
  Engine::MoveToWorld(world(), body + Engine::Vec3(4, 0, 0));
  RunFor(0.05f);
  Engine::ReleaseAtWorld(world(), body + Engine::Vec3(4, 0, 0));
  RunFor(Character::Player::kHeadShakeTurnSeconds * 4);
  EXPECT_FLOAT_EQ(hero.anim->skeleton().scaleX, facing) << "and back";
  EXPECT_EQ(hero.State(), Character::BaseCharacter::TurnState::InTurn);
  EXPECT_NEAR(hero.transform().position().x, at.x, 1e-4) << "a refused press moves nothing";
  RunFor(3);
  EXPECT_TRUE(Manager().openingOver);
  EXPECT_TRUE(hero.CanDrag());
}

// No fight follows a pick-up by itself. The hero then waits beside the enemy left on its floor,
// facing it, and the floor pulses as the next fight until the hero is taken up.
TEST_F(LevelLoop, AfterAPickUpBesideAnEnemyTheHeroFacesItAndTheFloorShowsTheNextFight) {
  LevelSpec spec;
  spec.player = "+10";
  spec.enemies = {{1, 1, 0, "+1"}};
  spec.items = {{0, 1, 0, "+5"}};
  ASSERT_EQ(Start(spec), "ready");
  ASSERT_EQ(Drop(1, 0).power, 15);
  Item::Floor* floor = sim().FindFloor(1, 0);
  ASSERT_NE(floor, nullptr);
  Character::Player& hero = Hero();
  Item::BaseItem* enemy = floor->Enemy();
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(hero.CanDrag());
  EXPECT_NEAR(hero.transform().position().x, enemy->transform().position().x - 1, 1e-3) << "beside the enemy";
  EXPECT_GT(hero.anim->skeleton().scaleX, 0) << "facing it";
  ASSERT_NE(floor->tColor.get(), nullptr);
  EXPECT_TRUE(floor->tColor->gameObject().activeSelf()) << "the floor pulses";
  EXPECT_EQ(floor->tColor->from, floor->colors[2]);
  App::MoveOutcome fight = Drop(1, 0);
  EXPECT_EQ(fight.state, "won");
  EXPECT_EQ(fight.power, 16);
  EXPECT_FALSE(floor->tColor->gameObject().activeSelf()) << "the cue goes once the hero is taken up";
}

TEST_F(LevelLoop, ThreeChestsMakeARewardLevelOpenedAllAtOnce) {
  LevelSpec spec;
  spec.items = {{5, 1, 0, "+1"}, {5, 1, 0, "+1"}, {5, 1, 0, "+1"}};
  ASSERT_EQ(Start(spec), "ready");
  EXPECT_TRUE(Board().rewardLevel);
  EXPECT_EQ(Drop(1, 0).state, "won");
  EXPECT_EQ(Manager().rewardCount, 1);
}

TEST_F(LevelLoop, AGuardedWorkerIsRescuedAfterItsGuardFalls) {
  LevelSpec spec;
  spec.items = {{3, 1, 0, "+1"}};
  spec.enemies = {{1, 1, 0, "+5"}, {1, 1, 1, "+50"}};
  ASSERT_EQ(Start(spec), "ready");
  EXPECT_EQ(Drop(1, 0).state, "won");
  EXPECT_EQ(GameData::Of(world()).Worker(), 2);
}

TEST_F(LevelLoop, TheBossFightIsWonWithoutADrag) {
  LevelSpec spec;
  spec.player = "+60";
  spec.enemies = {{1, 1, 0, "+1"}};
  spec.boss = {{6, 0, 0, "+50"}};
  ASSERT_EQ(Start(spec), "ready");
  EXPECT_EQ(Board().maxTower, 3);
  App::MoveOutcome out = Drop(1, 0);
  EXPECT_EQ(out.state, "won");
  EXPECT_EQ(out.power, 111);
}

TEST_F(LevelLoop, ALostBossFightEndsThroughTheExitTeleport) {
  LevelSpec spec;
  spec.player = "+10";
  spec.enemies = {{1, 1, 0, "+1"}};
  spec.boss = {{6, 0, 0, "+500"}};
  ASSERT_EQ(Start(spec), "ready");
  EXPECT_EQ(Drop(1, 0).state, "lost");
}

}  // namespace
