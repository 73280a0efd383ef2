#include "characters/player.h"

#include "board/board_events.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/enemy.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "core/game_events.h"
#include "core/game_utils.h"
#include "feedback/sound.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"

namespace Character {

using Feedback::Sound;
using Feedback::SoundData;

void Player::OnStart() {
  BaseCharacter::OnStart();
  AttachEvents();
  // An object done on the board is no longer the one the hero takes.
  Item::BoardEvents::Of(world()).OnObjectDone.Add(*this, [this](Item::BaseItem&, bool canAttackEnemy) {
    item = nullptr;
    Check(canAttackEnemy);
  });
  nearestFloor = floor;
  Core::GameEvents::Of(world()).OnHeroPlaced.Raise();
  FloorList.clear();
}

void Player::AttachEvents() {
  if (!anim) return;
  Engine::Ref<Player> self(this);
  anim->state().AddEventListener([self](Engine::TrackEntry& entry, const Engine::EventData& e) {
    if (self) self->StateOnEvent(entry, e);
  });
}

void Player::OnUpdate() {
  BaseCharacter::OnUpdate();
  ScanCell();
}

bool Player::TakesDrop(const Item::Floor& f) const {
  const Item::LevelController* lv = Manager ? Manager->lvController.get() : nullptr;
  const Item::Tower* tower = f.tower.get();
  if (!lv || !tower) return false;
  return Rules::TakesDrop(Item::ReadBoard(*lv, *this, Manager->step, Manager->towerChanged).state, tower->towerId);
}

void Player::ScanCell() {
  if (State() != TurnState::Held) return;
  Engine::Vec3 p = transform().position();
  _size = Engine::Physics::OverlapCircle(world(), p.xy(), radius, cellMask, std::span<Engine::Hit>(_hits));
  for (int i = 0; i < _size; ++i) {
    Engine::Object* hitObject = _hits[i].object;
    Item::Floor* f = hitObject ? hitObject->GetComponent<Item::Floor>() : nullptr;
    bool known = false;
    for (auto& existing : FloorList)
      if (existing.get() == f) known = true;
    if (!known) FloorList.emplace_back(f);
  }
  newNearestFloor = Core::GameUtils::NearestCell(world(), FloorList);
}

void Player::StateOnEvent(Engine::TrackEntry&, const Engine::EventData& e) {
  if (e.name == "pick" && weapon) {
    if (const Rules::Event* change = TakeEvent(Rules::Event::Kind::PickUp, weapon.get()))
      ShowChange(*change, weapon->LabelPosition());
    DieIfPowerGone(weapon.get());
    weapon->Hide(false);
  }
  if (e.name == "attack" && target) {
    target->OnHit();
    HitFeedback();
  }
  if (e.name == "end" && target) {
    KillEnemy(target.get());
    HitFeedback();
  }
}

void Player::DieIfPowerGone(const Item::BaseItem* what) {
  if (Manager && Manager->turn.TakeIf(Rules::Event::Kind::Lost, what)) Die();
}

void Player::Die() {
  Engine::Ref<Player> self(this);
  Dead([self] {
    if (self) Core::GameEvents::Of(self->world()).OnLost.Raise();
  });
}

void Player::OnPointerDown(const Engine::PointerEventData&) {
  if (!GoTo(TurnState::Held)) {
    // A press while the level opens moves nothing; the hero shakes its head so it is seen.
    if (!IsDead() && Manager && !Manager->openingOver && !Manager->LevelOver()) ShakeHead();
    return;
  }
  LeaveTheNextFight();
  takenFrom_ = transform().position();
  Sound::PlaySound(world(), SoundData::NhacLen);
  _hits = {};
  FloorList.clear();
  if (anim) anim->state().SetAnimation(0, "up", true);
  Manager->ActiveBox(true);
  transform().setLocalScale({1.2f, 1.2f, 0});
}

void Player::FaceTheNextFight() {
  Item::Floor* f = nearestFloor.get();
  BaseCharacter* enemy = f ? dynamic_cast<BaseCharacter*>(f->Enemy()) : nullptr;
  if (!enemy || !CanDrag()) return;
  transform().setLocalPosition(enemy->transform().localPosition() - Engine::Vec3(1, 0, 0));
  f->ActiveBlur(true, f);
  nextFight_ = f;
}

void Player::LeaveTheNextFight() {
  if (Item::Floor* f = nextFight_.get()) f->ActiveBlur(false, nullptr);
  nextFight_ = nullptr;
}

void Player::ShakeHead() {
  if (shaking_.IsRunning() || !anim) return;
  Sound::PlaySound(world(), SoundData::BamNut);
  shaking_ = StartRoutine(HeadShake());
}

Engine::Routine Player::HeadShake() {
  // Turns away and back twice, a few frames each way, and faces as it did.
  const float facing = anim->skeleton().scaleX;
  for (int turn = 0; turn < 4; ++turn) {
    if (anim) anim->skeleton().scaleX = turn % 2 == 0 ? -facing : facing;
    co_await Engine::WaitForSeconds(kHeadShakeTurnSeconds);
  }
  if (anim) anim->skeleton().scaleX = facing;
}

void Player::OnPointerDrag(const Engine::PointerEventData&) {
  if (State() != TurnState::Held) return;
  transform().setPosition(Core::GameUtils::MousePosition(world(), 0, -0.6f, 0));
  if (newNearestFloor) Manager->lvController->ActiveTowerBlur(true, newNearestFloor.get());
}

void Player::OnPointerUp(const Engine::PointerEventData&) {
  if (State() != TurnState::Held) return;
  GoTo(TurnState::InTurn);
  transform().setLocalScale({1, 1, 1});
  Sound::PlaySound(world(), SoundData::TiepDat);
  StartSequence(Land());
}

void Player::OnPointerCancel(const Engine::PointerEventData&) {
  if (State() != TurnState::Held) return;
  GoTo(TurnState::Free);
  newNearestFloor = nullptr;
  FloorList.clear();
  transform().setPosition(takenFrom_);
  transform().setLocalScale({1, 1, 1});
  StopHighlights();
  Track(0, "idle", true);
}

void Player::StopHighlights() {
  Manager->ActiveBox(false);
  Manager->lvController->ActiveTowerBlur(false, nullptr);
}

Engine::Routine Player::Land() {
  Item::LevelController* lv = Manager->lvController.get();
  Item::Floor* landing = newNearestFloor.get();
  Manager->DecideDrop(landing);
  TurnEvents& turn = Manager->turn;
  if (!landing || !turn.TakeIf(Rules::Event::Kind::Land, nullptr)) {
    // Released over empty space (or a floor that takes no drop): the hero settles where it is
    // and may be dragged again.
    StopHighlights();
    co_await Settled();
    EndTurn();
    co_return;
  }
  if (!landing->HasPlayer()) nearestFloor = landing;
  if (const Rules::Event* handOver = turn.TakeIf(Rules::Event::Kind::HandOver, nullptr)) lv->HandOver(handOver->floor);
  StopHighlights();
  Item::Floor* f = nearestFloor.get();
  if (!f) {
    EndTurnEarly("the floor it landed on is gone");
    co_return;
  }
  transform().setPosition(f->playerSpawnPoints->transform().position());
  gameObject().SetParent(&f->gameObject(), true);
  if (turn.TakeIf(Rules::Event::Kind::OpenAll, nullptr)) {
    StartSequence(OpenFloorOfItems(*f));
    co_return;
  }
  const Next next = ActOn(*f);
  if (next == Next::Nothing) co_return;
  if (next == Next::Attack) Core::GameEvents::Of(world()).OnHeroStrikes.Raise();
  co_await Settled();
  Follow(next);
}

Engine::Routine Player::OpenFloorOfItems(Item::Floor& f) {
  // a. A floor of more than two items: dash to the first and open them all.
  item = f.FirstItem();
  if (!item) {
    EndTurnEarly("the first item of the floor is gone");
    co_return;
  }
  co_await Settled();
  if (!item) {
    EndTurnEarly("the item it was to dash to is gone");
    co_return;
  }
  Track(0, "dash", true);
  co_await Engine::TweenEnd(Engine::Tween::MoveLocal(gameObject(), item->transform().localPosition(), 0.2f));
  Track(0, "idle", true);
  if (nearestFloor)
    OpenAll(*nearestFloor);
  else
    EndTurnEarly("the floor of items is gone");
}

Player::Next Player::ActOn(Item::Floor& f) {
  // What the landing does is the rules' first event after it: a fight (with the guard of a
  // rescue, or the floor's enemy), an item or a weapon taken, a rescue, or nothing.
  const Rules::Event* e = Manager->turn.Next();
  if (!e || e->kind == Rules::Event::Kind::TowerCleared || e->kind == Rules::Event::Kind::Won) return Next::EndTurn;
  Item::BaseItem* what = Manager->turn.ObjectOf(*e);
  if (!what) {
    EndTurnEarly(std::string("what the rules act on (") + Rules::ToString(*e) + ") is gone");
    return Next::Nothing;
  }
  if (e->kind == Rules::Event::Kind::Fight) {
    const bool heroWins = e->heroWins;
    Manager->turn.TakeAny(Rules::Event::Kind::Fight);
    return Face(f, dynamic_cast<BaseCharacter*>(what), heroWins);
  }
  Idle(nullptr);
  if (what->kind == Data::ItemKind::Weapon) {
    weapon = what;
    transform().setLocalPosition(weapon->transform().localPosition() - Engine::Vec3(0.5f, 0, 0));
    GetWeapon(weapon->AsWeapon(), [this] { AttachEvents(); });
    return Next::Nothing;
  }
  // An item picked up at once, or a rescue freed (the hero dies where the rules say so, also
  // of a rescue reached without power).
  item = what;
  transform().setLocalPosition(what->transform().localPosition() - Engine::Vec3(0.5f, 0, 0));
  GetItem(what->AsItem(), 0);
  // The item may be done by now (a worker is at once), yet it is still what ended the hero.
  DieIfPowerGone(what);
  return Next::Nothing;
}

Player::Next Player::Face(Item::Floor& f, BaseCharacter* enemy, bool heroWins) {
  // A fight beside the floor's items is with the guard of its rescue.
  const bool guard = f.HasItem();
  if (guard) {
    Idle(nullptr);
    item = f.LastItem();
  }
  target = enemy;
  if (!target) {
    EndTurnEarly("the enemy the rules fight is no character");
    return Next::Nothing;
  }
  transform().setLocalPosition(target->transform().localPosition() - Engine::Vec3(1, 0, 0));
  // An archer the hero beats shoots first and is dodged (the same end: it is struck).
  if (!heroWins) return Next::TakeTheBlow;
  return !guard && target->bowEnemy ? Next::FaceTheArcher : Next::Attack;
}

void Player::Follow(Next next) {
  switch (next) {
    case Next::Nothing:
      break;
    case Next::EndTurn:
      EndTurn();
      break;
    case Next::Attack:
      PlayerAttack(nullptr);
      break;
    case Next::TakeTheBlow:
      if (!target) {
        EndTurnEarly("the enemy that was to strike is gone");
        break;
      }
      // An archer that strikes a hero it outmatches looses its arrow as a blow, not as a
      // volley shot: no dodge, and the turn does not go on from it (its "end" follows).
      if (target->bowEnemy) {
        target->canDodge = false;
        target->onDone = nullptr;
      }
      if (target->AsEnemy() != Data::EnemyId::Brute)
        target->EbAttack();
      else
        target->EnemyAttack();
      break;
    case Next::FaceTheArcher:
      if (target)
        target->BowEnemyAttack(true, nullptr);
      else
        EndTurnEarly("the archer it faced is gone");
      break;
  }
}

void Player::OpenAll(Item::Floor& f) {
  // Opening them all counts one reward and ends the turn, before the floor tells it is empty.
  if (!f.Items().empty()) EndTurn();
  Manager->rewardCount += 1;
  f.AllItemDone();
}

void Player::Check(bool canAttackEnemy) {
  if (IsDead() || Manager->LevelOver()) return;
  TurnEvents& turn = Manager->turn;
  if (turn.TakeIf(Rules::Event::Kind::Won, nullptr)) {
    Manager->WinGame();
    return;
  }
  // A hero below 1 while the level is still to be won (a kill that took its power, arrows
  // that left it at 0 or below) dies here, rather than waiting for a drag that never comes.
  if (turn.TakeIf(Rules::Event::Kind::Lost, nullptr)) {
    Die();
    return;
  }
  Item::Floor* f = nearestFloor.get();
  if (!f) {
    EndTurnEarly("the floor it stands on is gone");
    return;
  }
  if (!f->HasEnemy())
    if (const Rules::Event* rescue = turn.TakeAny(Rules::Event::Kind::Rescue)) {
      // The rescue its guard left: the hero runs to it.
      item = turn.ObjectOf(*rescue);
      if (item)
        GetItem(item->AsItem(), 0.25f);
      else
        EndTurnEarly("the rescue it was to run to is gone");
      return;
    }
  if (f->HasEnemy()) {
    target = dynamic_cast<BaseCharacter*>(f->Enemy());
    if (canAttackEnemy && !target) {
      EndTurnEarly("the next enemy of its floor is gone");
      return;
    }
  }
  CheckBowEnemy(AfterTheVolley(f->HasEnemy(), canAttackEnemy));
}

std::function<void()> Player::AfterTheVolley(bool enemyLeft, bool afterAKill) {
  Engine::Ref<Player> self(this);
  if (!enemyLeft)
    return [self] {
      if (self) self->EndTurn();
    };
  if (!afterAKill)
    // No fight follows a pick-up by itself: the hero waits beside the enemy, facing it, and
    // the floor shows it is the next fight.
    return [self] {
      if (!self) return;
      self->EndTurn();
      self->FaceTheNextFight();
    };
  return [self] {
    if (!self) return;
    // After a kill the hero strikes the floor's next enemy at once, if the rules say it wins
    // that fight.
    if (self->Manager->turn.TakeIf(Rules::Event::Kind::Fight, self->target.get()))
      self->PlayerAttack(nullptr);
    else
      self->EndTurn();
  };
}

}  // namespace Character
