#include "characters/enemy.h"

#include <algorithm>
#include <cmath>

#include "characters/camera_shake.h"
#include "characters/game_manager.h"
#include "core/game_events.h"
#include "core/game_utils.h"
#include "platform/engine/tween.h"

namespace Character {

void Enemy::OnStart() {
  BaseCharacter::OnStart();
  if (anim) {
    Engine::Ref<Enemy> self(this);
    anim->state().AddEventListener([self](Engine::TrackEntry& entry, const Engine::EventData& e) {
      if (self) self->StateOnEvent(entry, e);
    });
  }
  if (Manager) target = Manager->player;
}

bool Enemy::Loose(bool dodge, std::function<void()> done) {
  if (Manager && Manager->LevelOver()) return false;
  BowEnemyAttack(dodge, std::move(done));
  return true;
}

void Enemy::StateOnEvent(Engine::TrackEntry& entry, const Engine::EventData& e) {
  // Once the level has ended (or this enemy is dying) its blows and arrows change nothing.
  if (!target || IsDead() || (Manager && Manager->LevelOver())) return;
  if (e.name == "attack") {
    if (Archer())
      Shoot();
    else
      target->OnHit();
    HitFeedback();
  }
  if (e.name == "end") {
    if (bowEnemy && volleyShot.get() == &entry) return;
    if (Archer() && arrowsInFlight_ > 0) {
      blowPending_ = true;
      return;
    }
    Strike();
  }
}

void Enemy::Strike() {
  if (!TakeEvent(Rules::Event::Kind::Lost, this)) {
    target->EndTurnEarly("the rules told no death by this blow");
    return;
  }
  Engine::World* w = &world();
  target->Dead([w] { Core::GameEvents::Of(*w).OnLost.Raise(); });
  HitFeedback();
}

void Enemy::Shoot() {
  if (!arrowPrefab.prefab) return;
  Engine::Vec3 from = transform().position() + Engine::Vec3(0, 0.6f, 0);
  Engine::Object* arrow = world().Instantiate(*arrowPrefab.prefab, nullptr, from);
  Engine::Vec3 heroPos = target->transform().position();
  Engine::Vec3 mine = transform().position();
  // The arrow's graphic points along its local -x axis.
  float degrees = std::atan2(heroPos.y - mine.y, heroPos.x - mine.x) * 180.0f / 3.14159265f + 180.0f;
  arrow->transform().setLocalRotation(degrees);
  Engine::Ref<Enemy> self(this);
  Engine::Ref<Engine::Object> arrowRef(arrow);
  ++arrowsInFlight_;
  Engine::Tween::MoveLocal(*arrow, heroPos + Engine::Vec3(0, 0.6f, 0), 0.25f).OnComplete([self, arrowRef] {
    if (self) self->ArrowArrived(arrowRef.get());
  });
}

void Enemy::ArrowArrived(Engine::Object* arrow) {
  Engine::Vec3 struck = arrow ? arrow->transform().position() : Engine::Vec3{};
  if (arrow) world().Destroy(arrow);
  arrowsInFlight_ = std::max(0, arrowsInFlight_ - 1);
  BaseCharacter* hero = target.get();
  // An arrow still in flight when the level ends lands without effect.
  if (!hero || hero->IsDead() || (Manager && Manager->LevelOver())) return;
  if (canDodge) {
    // The last shot of a volley dodged (told by the rules; a beaten archer faced on landing
    // is dodged as part of its fight).
    if (Manager) Manager->turn.TakeIf(Rules::Event::Kind::Dodge, this);
    Engine::Ref<BaseCharacter> heroRef(hero);
    auto entry = hero->Track(0, "dodge", false);
    if (entry)
      entry->onComplete = [heroRef](Engine::TrackEntry&) {
        if (heroRef) heroRef->PlayerAttack(nullptr);
      };
    return;
  }
  hero->OnHit();
  if (const Rules::Event* change = TakeEvent(Rules::Event::Kind::Arrow, this))
    hero->ShowChange(*change, arrow ? struck : hero->LabelPosition());
  if (blowPending_ && arrowsInFlight_ == 0) {
    blowPending_ = false;
    if (!hero->IsDead()) Strike();
    return;
  }
  if (onDone) onDone();
}

}  // namespace Character
