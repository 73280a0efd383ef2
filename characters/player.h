// The hero: pressed, dragged over the tower under attack and dropped on a floor; its turn
// goes on after every finished object until it may be dragged again.
#pragma once

#include <array>

#include "characters/base_character.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"

namespace Character {

class Player : public BaseCharacter, public Engine::PointerHandler {
 public:
  // Each turn of the head the hero shakes at a press it cannot take.
  static constexpr float kHeadShakeTurnSeconds = 0.08f;

  Engine::Ref<Item::Floor> nearestFloor;
  Engine::Ref<Item::Floor> newNearestFloor;
  int _size = 0;
  std::array<Engine::Hit, 10> _hits{};

  // While the hero is held: gathers the floors it touches and the one nearest the pointer.
  void ScanCell();
  void Check(bool canAttackEnemy);
  // Only floors of the tower under attack and of the hero's own tower take a drop; a release
  // nearest to any other floor is a release over empty space.
  bool TakesDrop(const Item::Floor& floor) const;
  void StateOnEvent(Engine::TrackEntry& entry, const Engine::EventData& e);

  void OnPointerDown(const Engine::PointerEventData&) override;
  void OnPointerDrag(const Engine::PointerEventData&) override;
  void OnPointerUp(const Engine::PointerEventData&) override;
  // The touch taken away mid-drag is no drop: the hero goes back to where it was taken from.
  void OnPointerCancel(const Engine::PointerEventData&) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void PickedUp(const Item::BaseItem& what) override { DieIfPowerGone(&what); }

 private:
  void AttachEvents();
  // What the hero does once it has settled on its floor; Nothing when the landing has already
  // started it (a pick-up, a weapon).
  enum class Next { Nothing, EndTurn, Attack, TakeTheBlow, FaceTheArcher };
  // The hero's turn after a release, from where it lands to the step that follows
  // (the fight, the pick-up, or its next drag).
  Engine::Routine Land();
  void StopHighlights();
  // A floor of more than two items: the hero dashes to the first and opens them all.
  Engine::Routine OpenFloorOfItems(Item::Floor& floor);
  // What the rules' first event after the landing says: a fight, an item or weapon taken, a
  // rescue, or nothing; what follows once the hero has settled.
  Next ActOn(Item::Floor& floor);
  void Follow(Next next);
  // The landing's fight with `enemy` (the guard of a rescue when the floor still holds items):
  // the hero stands before it; what follows once it has settled.
  Next Face(Item::Floor& f, BaseCharacter* enemy, bool heroWins);
  // What the turn check goes on with once the volley has struck: the turn's end, the wait
  // beside an enemy left after a pick-up, or the next fight after a kill.
  std::function<void()> AfterTheVolley(bool enemyLeft, bool afterAKill);
  // The hero has dashed to a floor of several items: they all open.
  void OpenAll(Item::Floor& floor);
  // The hero dies of a pick-up (or of a rescue reached without power) when the rules say so:
  // at once, before the object is done (so it can no longer win the level).
  void DieIfPowerGone(const Item::BaseItem* what);
  // The sign that a press was refused while the level opens: a shake of the head and a tap.
  void ShakeHead();
  // After a pick-up on a floor that still holds an enemy: the hero stands beside it, facing
  // it, and the floor pulses as the next fight until the hero is taken up again.
  void FaceTheNextFight();
  void LeaveTheNextFight();
  Engine::Ref<Item::Floor> nextFight_;
  Engine::Routine HeadShake();
  Engine::RoutineHandle shaking_;
  void Die();
  Engine::Vec3 takenFrom_;  // the hero's world position at the press
};

}  // namespace Character
