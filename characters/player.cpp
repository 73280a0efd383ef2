#include "characters/player.h"

#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/enemy.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "core/game_utils.h"
#include "feedback/sound.h"
#include "platform/tween.h"
#include "screens/tutorial.h"
#include "screens/ui.h"

namespace Character {

using SoundManager::Sound;
using SoundManager::SoundData;

void Player::OnStart() {
  BaseCharacter::OnStart();
  AttachEvents();
  Engine::Ref<Player> self(this);
  checkSubscription_ = Data::GameData::OnChanged.Add([self](bool canAttackEnemy) {
    if (self) self->Check(canAttackEnemy);
  });
  nearestFloor = floor;
  if (Data::GameData::Level() == 1 && Manager && Manager->tut) {
    auto* attacked = Manager->lvController->targetTower.get();
    if (attacked && !attacked->floorList.empty())
      Manager->tut->HandMove(transform().position(), attacked->floorList[0]->Position());
  }
  FloorList.clear();
}

void Player::OnDestroy() {
  if (checkSubscription_ >= 0) Data::GameData::OnChanged.Remove(checkSubscription_);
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
  if (!lv) return true;
  const Item::Tower* tower = f.tower.get();
  if (!tower) return false;
  const Item::Floor* own = nearestFloor.get();
  return tower == lv->targetTower.get() || tower == lv->playerTower.get() || (own && own->tower.get() == tower);
}

void Player::ScanCell() {
  if (!_scan) return;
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
  newNearestFloor = XAL::Core::GameUtils::NearestCell(FloorList);
}

void Player::StateOnEvent(Engine::TrackEntry&, const Engine::EventData& e) {
  if (e.name == "pick" && weapon) {
    ApplyChange(weapon->statStr, weapon->LabelPosition());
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

void Player::OnStatApplied() {
  if (stat <= 0) Die();
}

void Player::Die() {
  Engine::Ref<Player> self(this);
  Dead([self] {
    if (self && self->UI) self->UI->Lose();
  });
}

void Player::OnPointerDown(const Engine::PointerEventData&) {
  if (!_canDrag || dead_) return;
  _mouseDown = true;
  Sound::PlaySound(SoundData::NhacLen, false, false);
  _hits = {};
  FloorList.clear();
  _scan = true;
  if (anim) anim->state().SetAnimation(0, "up", true);
  Manager->ActiveBox(true);
  transform().setLocalScale({1.2f, 1.2f, 0});
}

void Player::OnPointerDrag(const Engine::PointerEventData&) {
  if (!_mouseDown) return;
  transform().setPosition(XAL::Core::GameUtils::MousePosition(0, -0.6f, 0));
  if (newNearestFloor) Manager->lvController->ActiveTowerBlur(true, newNearestFloor.get());
}

void Player::OnPointerUp(const Engine::PointerEventData&) {
  if (!_mouseDown) return;
  _canDrag = false;
  _mouseDown = false;
  transform().setLocalScale({1, 1, 1});
  Sound::PlaySound(SoundData::TiepDat, false, false);
  Land();
}

void Player::Land() {
  Engine::Ref<Player> self(this);
  auto endTurn = [self] {
    if (self) self->_canDrag = true;
  };
  Item::LevelController* lv = Manager->lvController.get();
  if (!newNearestFloor || !TakesDrop(*newNearestFloor)) {
    Manager->ActiveBox(false);
    lv->ActiveTowerBlur(false, nullptr);
    Idle(endTurn);
    return;
  }
  Item::Floor* landing = newNearestFloor.get();
  if (!landing->HasPlayer()) {
    nearestFloor = landing;
    if (!Manager->rewardLevel) lv->UpdateChange(landing);
  }
  Manager->ActiveBox(false);
  lv->ActiveTowerBlur(false, nullptr);
  _scan = false;
  Item::Floor* f = nearestFloor.get();
  if (!f) return;
  transform().setPosition(f->playerSpawnPoints->transform().position());
  parent = &f->transform();
  gameObject().SetParent(&f->gameObject(), true);

  auto attackStep = [self] {
    if (self) self->PlayerAttack(nullptr);
  };
  auto enemyStrikeStep = [self] {
    if (!self || !self->target) return;
    // An archer that strikes a hero it outmatches looses its arrow as a blow, not as a
    // volley shot: no dodge, and the turn does not go on from it (its "end" follows).
    if (self->target->bowEnemy) {
      self->target->canDodge = false;
      self->target->onDone = nullptr;
    }
    if (self->target->id != 0)
      self->target->EbAttack();
    else
      self->target->EnemyAttack();
  };
  auto bowStep = [self] {
    if (self && self->target) self->target->BowEnemyAttack(true, nullptr);
  };
  auto tutorialHide = [this] {
    if (Manager->tut) Manager->tut->Hide();
  };

  // a. A floor of several items: dash to the first and open them all.
  if (f->HasSameItem()) {
    item = f->LastSameItem();
    if (!item) return;
    Idle([self] {
      if (!self || !self->item) return;
      self->Track(0, "dash", true);
      Engine::Tween::MoveLocal(self->gameObject(), self->item->transform().localPosition(), 0.2f).OnComplete([self] {
        if (!self) return;
        self->Track(0, "idle", true);
        if (self->nearestFloor) self->nearestFloor->AllItemDone();
      });
    });
    return;
  }
  // b. An item; when the chosen object is gone, the release goes on with c.
  if (f->HasItem()) {
    Idle(nullptr);
    item = f->Item();
    if (item) {
      int itemId = item->id;
      bool guarded = (itemId == 3 || itemId == 4 || itemId == 5) && f->HasEnemy();
      if (guarded) {
        target = dynamic_cast<BaseCharacter*>(f->Enemy());
        if (target) {
          transform().setLocalPosition(target->transform().localPosition() - Engine::Vec3(1, 0, 0));
          if (CanAttack()) {
            tutorialHide();
            Idle(attackStep);
          } else {
            Idle(enemyStrikeStep);
          }
          return;
        }
      } else {
        // A value that leaves the power at 0 or below kills the hero as it is applied.
        transform().setLocalPosition(item->transform().localPosition() - Engine::Vec3(0.5f, 0, 0));
        GetItem(itemId, 0);
        return;
      }
    }
  }
  // c. A weapon; when it is gone, the release goes on with d.
  if (f->HasWeapon()) {
    Idle(nullptr);
    weapon = f->Weapon();
    if (weapon) {
      transform().setLocalPosition(weapon->transform().localPosition() - Engine::Vec3(0.5f, 0, 0));
      GetWeapon(weapon->id, [self] {
        if (self) self->AttachEvents();
      });
      return;
    }
  }
  // d. An enemy, or nothing.
  std::function<void()> step = endTurn;
  if (f->HasEnemy()) {
    if (auto* enemy = dynamic_cast<BaseCharacter*>(f->Enemy())) {
      target = enemy;
      transform().setLocalPosition(enemy->transform().localPosition() - Engine::Vec3(1, 0, 0));
      step = enemyStrikeStep;
      if (CanAttack()) {
        if (enemy->bowEnemy) {
          step = bowStep;
        } else {
          tutorialHide();
          step = attackStep;
        }
      }
    }
  }
  Idle(step);
}

void Player::Check(bool canAttackEnemy) {
  if (dead_ || Manager->LevelOver() || Manager->IsWin() || !nearestFloor) return;
  Item::Floor* f = nearestFloor.get();
  Engine::Ref<Player> self(this);
  std::function<void()> continuation = [self] {
    if (self) self->_canDrag = true;
  };
  if (f->HasEnemy()) {
    target = dynamic_cast<BaseCharacter*>(f->Enemy());
    if (canAttackEnemy && !target) return;
    if (canAttackEnemy)
      continuation = [self] {
        if (!self) return;
        if (self->CanAttack())
          self->PlayerAttack(nullptr);
        else
          self->_canDrag = true;
      };
  } else if (f->HasItem()) {
    item = f->Item();
    if (item && (item->id == 3 || item->id == 4 || item->id == 5)) {
      GetItem(item->id, 0.25f);
      return;
    }
  }
  CheckBowEnemy(continuation);
}

}  // namespace Character
