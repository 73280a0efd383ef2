#include "screens/tutorial.h"

#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/base_character.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "core/game_events.h"

namespace Controller {

void Tutorial::Awake() {
  Core::GameEvents& events = Core::GameEvents::Of(world());
  // The first level shows the first drag as the hero arrives and the next one once a floor is
  // cleared; the second waits for the camera's look over the level and follows it from tower to
  // tower. A level shows the hand at most one time more than its number.
  auto level = [&data = Data::GameData::Of(world())] { return data.Level(); };
  events.OnHeroPlaced.Add(*this, [this, level] {
    if (level() == 1) PointAtTarget(false);
  });
  events.OnIntroOver.Add(*this, [this, level] {
    if (level() == 2) PointAtTarget(false);
  });
  events.OnTowerCleared.Add(*this, [this, level] {
    if (level() == 2) PointAtTarget(false);
  });
  events.OnFloorCleared.Add(*this, [this, level] {
    const int n = level();
    if ((n == 1 || n == 2) && step < n + 1) PointAtTarget(true);
  });
  events.OnHeroStrikes.Add(*this, [this] { Hide(); });
}

void Tutorial::PointAtTarget(bool top) {
  Character::GameManager* m = manager.get();
  Item::LevelController* level = m ? m->lvController.get() : nullptr;
  Item::Tower* target = level ? level->targetTower.get() : nullptr;
  Character::BaseCharacter* hero = m ? m->player.get() : nullptr;
  if (!target || target->floorList.empty() || !hero) return;
  Item::Floor* floor = (top ? target->floorList.back() : target->floorList.front()).get();
  if (floor) HandMove(hero->transform().position(), floor->Position() + kFloorAim);
}

void Tutorial::HandMove(Engine::Vec3 startPosition, Engine::Vec3 endPosition) {
  Engine::PositionTween* move = tween.get();
  if (!move) return;
  move->gameObject().SetActive(true);
  move->from = startPosition + Engine::Vec3(0, kStartRaise, 0);
  move->to = endPosition;
  // Direction first: a ping-pong sweep may be on its way back, and the reset goes to the
  // start of the current direction.
  move->PlayForward();
  move->ResetToBeginning();
  ++step;
}

void Tutorial::Hide() {
  if (Engine::PositionTween* move = tween.get()) move->gameObject().SetActive(false);
}

void Tutorial::ShowFigure(bool shown) {
  if (Engine::SpriteRenderer* figure = hand.get()) figure->setEnabled(shown);
  if (!shown) return;
  if (Engine::PositionTween* move = tween.get()) {
    move->PlayForward();
    move->ResetToBeginning();
  }
}

}  // namespace Controller
