/*
 * Acts out, with animation, sound and movement, what the rules have already decided for a turn.
 * Methods take the matching event from the manager's turn, show the change it tells and chain the
 * next step to the end of an animation; longer sequences run as routines. The turn state gates it
 * all: a release leads to InTurn, the end of the turn back to Free, and Dead is final. `target`
 * and `item` tell the steps what they act on, so they must be set before those steps run.
 * Callbacks hold a Ref to the character because it may be gone when they fire.
 */
#include "characters/base_character.h"

#include "board/board_metrics.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/camera_shake.h"
#include "characters/enemy.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "core/game_events.h"
#include "core/game_utils.h"
#include "core/number_counter.h"
#include "feedback/sound.h"
#include "feedback/vibration_controller.h"
#include "feedback/weapon_sounds.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"

namespace Character {

using Feedback::Sound;
using Feedback::SoundData;

namespace {
void Play(Engine::World& world, SoundData s) { Sound::PlaySound(world, s); }
}  // namespace

void BaseCharacter::OnEnable() {
  Manager = Character::GameManager::In(world());
}

void BaseCharacter::Dress(Data::WeaponId armedWith) {
  // Set before the early return below, so the flag is right even without an animation or a
  // manager.
  bowEnemy = kind == Data::ItemKind::Enemy && Archer();
  // Fists means no weapon was given, and leaves weaponId as it was.
  if (armedWith != Data::WeaponId::Fists) weaponId = armedWith;
  if (!anim || !Manager) return;
  if (armedWith != Data::WeaponId::Fists)
    anim->SetSkeletonData(Manager->xalData->enemyAnimData.at(Data::Index(armedWith)));
  else
    anim->SetSkeletonData(Manager->xalData->ebAnimInfos.at(Data::Index(AsEnemy())).data);
}

void BaseCharacter::OnStatApplied() {
  if (Manager && Manager->numberCounter) Manager->numberCounter->SetUp(statText.get(), stat);
}

void BaseCharacter::OnStart() {
  anim = gameObject().GetComponent<Engine::SkeletonAnimation>();
  if (anim) alpha = anim->alpha();
}

void BaseCharacter::OnUpdate() {
  if (!changeAlpha) return;
  // Alpha falls by one a second, so a fade from 1 lasts about as long as the one-second walk in
  // LeaveThroughPortal that starts it.
  alpha -= world().time().deltaTime;
  if (anim) anim->setAlpha(alpha);
  if (alpha <= 0) changeAlpha = false;
}

void BaseCharacter::WhenComplete(const std::shared_ptr<Engine::TrackEntry>& entry, std::function<void()> fn) {
  if (!entry) return;
  entry->onComplete = [fn = std::move(fn)](Engine::TrackEntry&) {
    // Callers may pass an empty function when nothing is to follow.
    if (fn) fn();
  };
}

void BaseCharacter::HitFeedback() {
  Feedback::VibrationController::Vibrate(world(), 30);
  if (Manager && Manager->camShake) Manager->camShake->StartShake();
}

bool BaseCharacter::GoTo(TurnState next) {
  if (state_ == TurnState::Dead) return next == TurnState::Dead;
  // Free and InTurn can be reached from any living state; only Held asks for a free hero, so a
  // hero in its turn cannot be picked up.
  if (next == TurnState::Held && state_ != TurnState::Free) return false;
  state_ = next;
  return true;
}

void BaseCharacter::SetDraggable(bool draggable) {
  if (draggable)
    GoTo(TurnState::Free);
  else if (state_ == TurnState::Free)
    GoTo(TurnState::InTurn);
}

void BaseCharacter::EndTurn() { GoTo(TurnState::Free); }

void BaseCharacter::EndTurnEarly(const std::string& why) {
  Engine::Log::Warning("The hero's turn ended early: " + why);
  // After the end of the level the state stays as it is, so a late routine cannot make the hero
  // draggable again.
  if (Manager && Manager->LevelOver()) return;
  GoTo(TurnState::Free);
}

const Rules::Event* BaseCharacter::TakeEvent(Rules::Event::Kind what, const Item::BaseItem* object) {
  return Manager ? Manager->turn.Take(what, object) : nullptr;
}

std::string BaseCharacter::AttackName() const {
  return Manager->xalData->playerAnimInfos.at(Data::Index(weaponId)).Attack(world());
}

// Hero and target start their animations together. `done` runs only after the hero's attack has
// completed and it is back in "idle"; a dead hero starts nothing and `done` is dropped.
void BaseCharacter::PlayerAttack(std::function<void()> done) {
  if (IsDead()) return;
  if (target) target->Track(0, "attack-to-hit", false);
  Engine::Ref<BaseCharacter> self(this);
  WhenComplete(Track(0, AttackName(), false), [self, done = std::move(done)] {
    if (!self) return;
    self->Track(0, "idle", true);
    if (done) done();
  });
}

void BaseCharacter::KillEnemy(BaseCharacter* e) {
  // The event is taken before the test for a living enemy, so the power change is still shown and
  // the event used up when the enemy is already dead.
  if (const Rules::Event* change = TakeEvent(Rules::Event::Kind::Kill, e))
    ShowChange(*change, e->LabelPosition());
  if (!e->IsAlive()) return;
  Engine::Ref<BaseCharacter> self(this), enemy(e);
  // The target is let go and the enemy hidden only when its death animation has completed.
  e->Dead([self, enemy] {
    if (self) self->target = nullptr;
    if (enemy) enemy->Hide(true);
  });
}

void BaseCharacter::OnHit() {
  // A blow that lands on a dying character must not replace its death.
  if (!anim || IsDead()) return;
  if (hitFx) hitFx->Play();
  Engine::Ref<BaseCharacter> self(this);
  WhenComplete(Track(0, "hit1", false), [self] {
    if (self) self->Track(0, "idle", true);
  });
  if (kind == Data::ItemKind::Player) Play(world(), SoundData::NguoiChanThuong);
}

void BaseCharacter::Dead(std::function<void()> actionOnDone) {
  if (IsDead()) return;
  // Tested before the state changes, so a hero in a won level stays alive. isLose is set before
  // the death plays, not after.
  if (kind == Data::ItemKind::Player) {
    // A won level stays won; otherwise the hero's death ends the level, once.
    if (Manager && Manager->isWin) return;
    if (Manager) Manager->isLose = true;
  }
  // From here PoseHeld is true, and the death's own animations go through PlayTrack instead of
  // Track.
  GoTo(TurnState::Dead);
  if (hitFx) hitFx->Play();
  if (statText) statText->gameObject().SetActive(false);
  if (anim) anim->state().SetEmptyAnimation(0, 0.2f);
  Engine::Ref<BaseCharacter> self(this);
  switch (kind) {
    case Data::ItemKind::Player:
      // A hero facing a boss does not fall on the spot: DeadFlight carries it off and raises
      // OnLost itself.
      if (target && target->kind == Data::ItemKind::Boss) {
        StartSequence(DeadFlight());
        break;
      }
      WhenComplete(PlayTrack(0, "dead", false), std::move(actionOnDone));
      break;
    case Data::ItemKind::Boss:
      StartSequence(BossDeath());
      break;
    default:
      WhenComplete(PlayTrack(0, "dead", false), std::move(actionOnDone));
      break;
  }
  const bool bossSound =
      kind == Data::ItemKind::Boss || (kind == Data::ItemKind::Enemy && AsEnemy() != Data::EnemyId::Brute && !Archer());
  if (bossSound)
    PlayBossSound();
  else
    Play(world(), world().random().Range(0, 2) == 0 ? SoundData::Chet1 : SoundData::Chet2);
}

Engine::Routine BaseCharacter::BossDeath() {
  co_await Engine::AnimationEnd(PlayTrack(0, "up", false));
  co_await Engine::TweenEnd(Engine::Tween::ScaleTo(gameObject(), {1, 1, 1}, 0.5f));
  PlayTrack(0, "run", true);
  if (anim) anim->skeleton().scaleX = -1;
  // Read only after the rise and the shrink, so the run starts from where the boss then stands:
  // from x 2 it runs to 7.
  Engine::Vec3 p = transform().localPosition();
  co_await Engine::TweenEnd(Engine::Tween::MoveLocal(gameObject(), {p.x + 5, p.y, 0}, 0.5f));
  Hide(false);
}

Engine::Routine BaseCharacter::DeadFlight() {
  co_await Manager->PortalOpened(Character::Portal::To);
  co_await Engine::TweenEnd(Engine::Tween::ScaleTo(gameObject(), {1, 1, 1}, 0.5f));
  PlayTrack(0, "run", true);
  if (anim) anim->skeleton().scaleX = -1;
  // Not waited for: the hero shrinks during the run, which takes the same one second.
  Engine::Tween::ScaleTo(gameObject(), scale, 1.0f);
  Engine::Vec3 p = transform().localPosition();
  co_await Engine::TweenEnd(Engine::Tween::MoveLocal(gameObject(), {p.x - 5, p.y, 0}, 1.0f));
  // The lost panel waits for the portal, not for the hero, who has left.
  Engine::World* w = &world();
  Manager->ClosePortal(Character::Portal::To, [w] { Core::GameEvents::Of(*w).OnLost.Raise(); });
}

void BaseCharacter::EnemyAttack() {
  Engine::Ref<BaseCharacter> self(this);
  WhenComplete(Track(0, "attack", false), [self] {
    if (self) self->Track(0, "idle", true);
  });
  PlayAttackSound(0);
}

void BaseCharacter::EbAttack() {
  Engine::Ref<BaseCharacter> self(this);
  WhenComplete(Track(0, Manager->xalData->ebAnimInfos.at(Data::Index(AsEnemy())).Attack(world()), false), [self] {
    if (self) self->Track(0, "idle", true);
  });
}

void BaseCharacter::FightBoss(BaseCharacter* b) {
  // Set before the null test, so passing null clears the target.
  target = b;
  if (!b) return;
  const Rules::Event* fight = TakeEvent(Rules::Event::Kind::BossFight, b);
  // Without a BossFight event for this boss nothing starts and the turn state is left alone.
  if (!fight) return;
  GoTo(TurnState::InTurn);
  StartSequence(BossFight(fight->heroWins));
}

// Plays the fight whose result the caller already took from the rules. It ends once the deciding
// blow has been started; no power is changed here.
Engine::Routine BaseCharacter::BossFight(bool heroWins) {
  Track(0, "dash", true);
  Engine::Vec3 p = transform().localPosition();
  co_await Engine::TweenEnd(Engine::Tween::MoveLocal(gameObject(), p + Engine::Vec3(2, 0, 0), 0.25f));
  // The entry is kept so the wait below is for this animation; the growth and the sound run beside
  // it.
  auto zoom = Track(0, "zoom", false);
  Engine::Tween::ScaleTo(gameObject(), {Item::BoardMetrics::kBossScale, Item::BoardMetrics::kBossScale, 0}, 0.5f);
  Play(world(), SoundData::TienHoa);
  co_await Engine::AnimationEnd(zoom);
  if (heroWins) {
    Engine::Ref<BaseCharacter> self(this);
    if (auto combo = Track(0, "combo", false))
      combo->onStart = [self](Engine::TrackEntry&) {
        if (self) self->PlayComboSound();
      };
  } else {
    Track(0, "idle", true);
    if (target) target->EbAttack();
  }
}

// A delay of 0 means the hero landed on the item and takes it now. Any other delay is the wait
// after a guard's fall, and then anything but a rescue is ignored. Both ways use the `item`
// member, and an immediate call without one does nothing.
void BaseCharacter::GetItem(Data::ItemId itemId, float delay) {
  if (IsDead()) return;
  if (delay != 0) {
    // Only a rescue is taken after a wait: the one its guard left.
    if (!Data::IsRescue(itemId)) return;
    StartSequence(Rescue(item, itemId, delay));
    return;
  }
  Item::BaseItem* it = item.get();
  if (!it) return;
  Engine::Ref<BaseCharacter> self(this);
  Engine::Ref<Item::BaseItem> theItem(it);
  // Holds a plain pointer, which is enough because it is only called within this method and not
  // from a later callback.
  auto applyValue = [this, it] { TakeIn(*it); };
  using Data::ItemId;
  switch (itemId) {
    case ItemId::Potion:
    case ItemId::Gem:
      applyValue();
      OnHit();
      it->Hide(false);
      break;
    case ItemId::Trap:
      applyValue();
      OnHit();
      // The trap stays in view until its own "attack" has completed, while its value has been
      // applied at once.
      WhenComplete(it->Track(0, "attack", false), [theItem] {
        if (theItem) theItem->Hide(false);
      });
      Play(world(), SoundData::BayGau);
      break;
    case ItemId::Worker:
    case ItemId::Princess:
    case ItemId::Chest:
      // Rescues take no value here; the routine handles their events and rewards.
      StartSequence(Rescue(theItem, itemId, 0));
      break;
    case ItemId::LevelUp:
      applyValue();
      Play(world(), SoundData::NhatDo);
      WhenComplete(Track(0, "lvup", false), [self] {
        if (self) self->Track(0, "idle", true);
      });
      it->Hide(false);
      break;
    default:
      break;
  }
}

// The PickedUp hook runs even when the rules told no change for this item.
void BaseCharacter::TakeIn(Item::BaseItem& it) {
  if (const Rules::Event* change = TakeEvent(Rules::Event::Kind::PickUp, &it)) ShowChange(*change, it.LabelPosition());
  PickedUp(it);
}

void BaseCharacter::WinIfTold(const Item::BaseItem& rescue) {
  if (Manager && Manager->turn.TakeIf(Rules::Event::Kind::Won, &rescue)) Manager->WinGame();
}

void BaseCharacter::OpenChest(Item::BaseItem& chest) {
  Track(0, "open", false);
  Play(world(), SoundData::MoRuong);
  Engine::Ref<BaseCharacter> self(this);
  Engine::Ref<Item::BaseItem> theChest(&chest);
  WhenComplete(chest.Track(0, "open", false), [self, theChest] {
    Data::GameData::Of(self->world()).SetCoin(Data::GameData::Of(self->world()).Coin() + 10);
    if (theChest) {
      theChest->Track(0, "open-idle", true);
      theChest->OnActionDone(false);
    }
    if (self && theChest) self->WinIfTold(*theChest);
  });
}

// One routine serves both ways to a rescue, with afterGuard 0 meaning reached from the landing.
// The item is held as a Ref and tested again after waits, since it may vanish while the routine is
// suspended.
Engine::Routine BaseCharacter::Rescue(Engine::Ref<Item::BaseItem> theItem, Data::ItemId itemId, float afterGuard) {
  using Data::ItemId;
  const bool guarded = afterGuard != 0;
  if (guarded) {
    // Once its guard has fallen the hero runs to it.
    co_await Engine::WaitForSeconds(afterGuard);
    if (!theItem) {
      // Ending the turn here lets the hero be dragged again; a bare return would leave it stuck in
      // its turn.
      EndTurnEarly("the rescue it was to run to is gone");
      co_return;
    }
    Track(0, "run", true);
    // Stops one unit to the left of the rescue: for one at x 4 the hero runs to 3. The run takes
    // half a second to a worker and a tenth to the others.
    Engine::Vec3 to = theItem->transform().localPosition() - Engine::Vec3(1, 0, 0);
    co_await Engine::TweenEnd(Engine::Tween::MoveLocal(gameObject(), to, itemId == ItemId::Worker ? 0.5f : 0.1f));
    if (!theItem) {
      EndTurnEarly("the rescue it ran to is gone");
      co_return;
    }
  }
  // Whether it ends the level is the rules' to say: a rescue reached after its guard fell wins
  // once it is done, one reached from the landing leaves the end to the towers.
  // (One reached without power is no rescue: the hero's death comes next instead.)
  if (!guarded && Manager) Manager->turn.TakeIf(Rules::Event::Kind::Rescue, theItem.get());
  Data::GameData& data = Data::GameData::Of(world());
  switch (itemId) {
    case ItemId::Worker:
      Track(0, "win", true);
      theItem->Track(0, "win", true);
      theItem->OnActionDone(false);
      // Tested again because OnActionDone may have done away with the item.
      if (guarded && theItem) WinIfTold(*theItem);
      // The worker counts as saved whether or not the rescue wins the level.
      data.SetWorker(data.Worker() + 1);
      break;
    case ItemId::Princess:
      // The hero celebrates while the princess is still being freed; the win itself waits until
      // her "free" has completed.
      if (guarded) Win();
      co_await Engine::AnimationEnd(theItem->Track(0, "free", false));
      // A princess gone by now ends the routine without raising the count.
      if (!theItem) co_return;
      theItem->Track(0, guarded ? "win" : "free", true);
      theItem->OnActionDone(false);
      if (guarded && theItem) WinIfTold(*theItem);
      data.SetPrincess(data.Princess() + 1);
      break;
    case ItemId::Chest:
      OpenChest(*theItem);
      break;
    default:
      break;
  }
}

void BaseCharacter::GetWeapon(Data::WeaponId newWeaponId, std::function<void()> actionOnGet) {
  // Must come first: the look below, and later AttackName and the attack sounds, are chosen by
  // weaponId.
  weaponId = newWeaponId;
  if (anim) anim->SetSkeletonData(Manager->xalData->playerAnimInfos.at(Data::Index(weaponId)).data);
  // Called at once, not at the end of "pickup", so the caller's follow-up overlaps the animation.
  if (actionOnGet) actionOnGet();
  Engine::Ref<BaseCharacter> self(this);
  WhenComplete(Track(0, "pickup", false), [self] {
    if (self) self->Track(0, "idle", true);
  });
  Play(world(), SoundData::NhatDo);
  if (collectFx) collectFx->Play();
}

// `done` comes after the switch to "idle", so what it starts is not overwritten by that switch. It
// is dropped if the character has gone by then.
void BaseCharacter::Idle(std::function<void()> actionOnDone) {
  Engine::Ref<BaseCharacter> self(this);
  WhenComplete(Track(0, "down", false), [self, done = std::move(actionOnDone)] {
    if (!self) return;
    self->Track(0, "idle", true);
    if (done) done();
  });
}

Engine::WaitForCallback BaseCharacter::Settled() {
  // The routine's resume is passed to Idle as its `done`, so the two follow the same order.
  return Engine::WaitForCallback([this](Engine::WaitForCallback::Resume resume) { Idle(std::move(resume)); });
}

void BaseCharacter::Win() { Track(0, "win", true); }

void BaseCharacter::PlayAttackSound(int blow) {
  const Feedback::WeaponSounds* sounds = Feedback::SoundsOf(weaponId);
  // A weapon without sounds, or a blow beyond its list, is silent: with two blows, 0 and 1 play
  // and 2 does not.
  if (!sounds || blow < 0 || blow >= static_cast<int>(sounds->blows.size())) return;
  Play(world(), sounds->blows[static_cast<size_t>(blow)]);
}

void BaseCharacter::PlayComboSound() {
  if (const Feedback::WeaponSounds* sounds = Feedback::SoundsOf(weaponId)) Play(world(), sounds->combo);
}

void BaseCharacter::PlayBossSound() {
  int r = world().random().Range(0, 3);
  // Adds the draw to the enum's number, so the boss sounds must stay consecutive from QuaiGam1 on.
  Play(world(), static_cast<SoundData>(static_cast<int>(SoundData::QuaiGam1) + r));
}

void BaseCharacter::BowEnemyAttack(bool dodge, std::function<void()> done) {
  // The dodge and the follow-up are only stored here; this method does not call `onDone` itself,
  // not even when the animation completes.
  canDodge = dodge;
  onDone = std::move(done);
  Engine::Ref<BaseCharacter> self(this);
  volleyShot = Track(0, "attack", false);
  WhenComplete(volleyShot, [self] {
    if (self) self->Track(0, "idle", true);
  });
}

void BaseCharacter::CheckBowEnemy(std::function<void()> done) {
  // Right after a tower is cleared there is no volley, once: the rules leave it out, and the
  // board forgets that the towers have moved on.
  Manager->towerChanged = false;
  bool lastDodged = false;
  const std::vector<Item::BaseItem*> archers = Manager->turn.Volley(lastDodged);
  Item::Tower* attacked = Manager->lvController->targetTower.get();
  // Once the tower has the volley, `done` belongs to its last arrow, hence the return. With no
  // tower or no archers it is called at once, or the turn would stop here.
  if (attacked && !archers.empty()) {
    attacked->BowEnemyAttack(archers, lastDodged, std::move(done));
    return;
  }
  if (done) done();
}

void BaseCharacter::MoveFromTeleport(Engine::Vec3 position, std::function<void()> a) {
  // The hero starts at the small portal size and grows to full size during the walk out.
  transform().setLocalScale(scale);
  StartSequence(ComeOutOfPortal(position, std::move(a)));
}

Engine::Routine BaseCharacter::ComeOutOfPortal(Engine::Vec3 position, std::function<void()> then) {
  // The walk waits for the portal to open; growth and movement then both take one second, so they
  // end together.
  co_await Manager->PortalOpened(Character::Portal::From);
  Track(0, "run", true);
  Engine::Tween::ScaleTo(gameObject(), {1, 1, 1}, 1.0f);
  co_await Engine::TweenEnd(Engine::Tween::MoveLocal(gameObject(), position, 1.0f));
  Manager->ClosePortal(Character::Portal::From);
  Track(0, "idle", true);
  if (then) then();
}

void BaseCharacter::MoveToTeleport(std::function<void()> a) { StartSequence(LeaveThroughPortal(std::move(a))); }

Engine::Routine BaseCharacter::LeaveThroughPortal(std::function<void()> then) {
  co_await Manager->PortalOpened(Character::Portal::To);
  // Set only once the portal is open, so that OnUpdate fades the hero during the walk and not
  // during the wait.
  changeAlpha = true;
  Track(0, "run", true);
  Engine::Tween::ScaleTo(gameObject(), scale, 1.0f);
  Engine::Vec3 p = transform().localPosition();
  co_await Engine::TweenEnd(Engine::Tween::MoveLocal(gameObject(), {p.x + 5, p.y, 0}, 1.0f));
  Manager->ClosePortal(Character::Portal::To);
  // Runs after the walk, once the portal has been told to close.
  if (then) then();
}

}  // namespace Character
