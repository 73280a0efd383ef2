// What the hero and every enemy share: the fight rule, attacks, hits, pick-ups, death,
// the boss fight and the teleport walks. The longer sequences are routines that wait for
// each animation and tween in the order they play.
#pragma once

#include <functional>
#include <vector>

#include "board/base_item.h"
#include "platform/engine/render.h"

namespace Item {
class Floor;
}
namespace Character {
class GameManager;
}

namespace Character {

class Enemy;

class BaseCharacter : public Item::BaseItem {
 public:
  Engine::Ref<Character::GameManager> Manager;
  float radius = 0.6f;
  uint32_t cellMask = 0;
  Engine::Vec3 scale{0.3f, 0.3f, 1};
  Engine::Ref<Engine::ParticleEffect> hitFx;
  Engine::Ref<Engine::ParticleEffect> collectFx;
  Engine::Ref<BaseCharacter> target;
  Engine::Ref<Item::BaseItem> weapon;
  Engine::Ref<Item::BaseItem> item;
  bool bowEnemy = false;
  bool canDodge = false;
  std::vector<Engine::Ref<Item::Floor>> FloorList;
  std::function<void()> onDone;
  // The entry of the latest volley shot: a shot only costs power, whatever the look that
  // plays it carries (an armed look's "attack" also has a killing "end").
  Engine::TrackEntryPtr volleyShot;
  float alpha = 1;
  bool changeAlpha = false;

  // Where a character stands. The hero is free to be dragged, held by the player, in its turn
  // (from the release to the step that lets it go again; also the level's opening and its
  // end), or dead. An enemy is in its turn until it dies. A character dies once; from then on
  // its death owns its animations.
  enum class TurnState { Free, Held, InTurn, Dead };
  TurnState State() const { return state_; }
  bool CanDrag() const { return state_ == TurnState::Free; }
  bool IsDead() const { return state_ == TurnState::Dead; }
  // The level's opening lets the hero go (true); a result stops it (false). A hero being
  // dragged stays in the player's hand.
  void SetDraggable(bool draggable);

  // The next event of the drop in play of kind `what` about `object` (see TurnEvents::Take); null
  // without a level's manager.
  const Rules::Event* TakeEvent(Rules::Event::Kind what, const Item::BaseItem* object);
  // A turn that cannot go on as planned (what it was to act on is gone, or the board and the
  // rules are out of step) ends here, with the reason in the log: the hero may be dragged
  // again, unless the level has ended meanwhile.
  void EndTurnEarly(const std::string& why);
  std::string AttackName() const;
  void PlayerAttack(std::function<void()> onDone);
  void KillEnemy(BaseCharacter* e);
  void OnHit();
  void Dead(std::function<void()> actionOnDone);
  void EnemyAttack();
  void EbAttack();
  void FightBoss(BaseCharacter* b);
  void GetItem(Data::ItemId itemId, float delay);
  void GetWeapon(Data::WeaponId weaponId, std::function<void()> actionOnGet);
  void Idle(std::function<void()> actionOnDone);
  // Idle, waited for in a routine: it goes on once "down" has completed and "idle" plays.
  Engine::WaitForCallback Settled();
  void Win();
  void PlayAttackSound(int blow);
  void PlayComboSound();
  void PlayBossSound();
  void BowEnemyAttack(bool canDodge, std::function<void()> onDone);
  // The volley the rules tell next, if any, then `onDone`.
  void CheckBowEnemy(std::function<void()> onDone);
  void MoveFromTeleport(Engine::Vec3 position, std::function<void()> a);
  void MoveToTeleport(std::function<void()> a);
  // An enemy armed with a weapon wears that weapon's look, any other enemy or boss its own;
  // the hero's look goes with the weapon it picks up.
  void Dress(Data::WeaponId armedWith) override;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  // Counts the label up or down to the new power.
  void OnStatApplied() override;
  void HitFeedback();
  // A pick-up's value has just been applied, before the item is done.
  virtual void PickedUp(const Item::BaseItem& what) { (void)what; }
  bool PoseHeld() const override { return IsDead(); }
  // Every change of state goes through here: death is final and only a free hero is taken
  // up. False when the change is refused.
  bool GoTo(TurnState next);
  // The turn is over: the hero may be dragged again.
  void EndTurn();

 private:
  // A worker, princess or chest freed: straight from the landing (`afterGuard` 0), or after
  // the turn check's wait of `afterGuard` seconds once its guard has fallen, when the hero
  // first runs to it.
  Engine::Routine Rescue(Engine::Ref<Item::BaseItem> theItem, Data::ItemId itemId, float afterGuard);
  // A pick-up's value as the rules told it, then the hook that follows every pick-up.
  void TakeIn(Item::BaseItem& it);
  // Wins the level when the rules' next event is the win that freeing `rescue` brings.
  void WinIfTold(const Item::BaseItem& rescue);
  // The hero opens a chest: both play "open"; when the chest's ends, 10 coins, the chest stays
  // open and the level is won.
  void OpenChest(Item::BaseItem& chest);
  // A boss fight: dash 2 units on and grow with "zoom"; then the hero's "combo" when it is
  // the stronger, else an idle hero and the boss's blow.
  Engine::Routine BossFight(bool heroWins);
  // A beaten boss rises, shrinks back and runs off to the right, then hides.
  Engine::Routine BossDeath();
  // A hero beaten by a boss is flung through the far portal, and the level is lost.
  Engine::Routine DeadFlight();
  Engine::Routine ComeOutOfPortal(Engine::Vec3 position, std::function<void()> then);
  Engine::Routine LeaveThroughPortal(std::function<void()> then);
  TurnState state_ = TurnState::InTurn;
  // Runs fn when the entry completes (once); nothing when there is no entry.
  void WhenComplete(const std::shared_ptr<Engine::TrackEntry>& entry, std::function<void()> fn);
};

}  // namespace Character
