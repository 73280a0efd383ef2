// Every enemy and boss: its animation events deliver blows to the hero, kill it at the
// end of a winning attack, and make archers shoot arrows.
#pragma once

#include "board/tower.h"
#include "characters/base_character.h"

namespace Character {

class Enemy : public BaseCharacter, public Item::Bowman {
 public:
  Engine::PrefabOf<Engine::Component> arrowPrefab;

  void StateOnEvent(Engine::TrackEntry& entry, const Engine::EventData& e);
  bool Loose(bool canDodge, std::function<void()> onDone) override;

 protected:
  void OnStart() override;

 private:
  void Shoot();
  void ArrowArrived(Engine::Object* arrow);
  // The blow that ends the hero at the end of a winning attack.
  void Strike();
  int arrowsInFlight_ = 0;
  // An archer's (id 6) blow waits for its own arrow to land, so the hero is hit, then ended,
  // however the look times its events.
  bool blowPending_ = false;
};

}  // namespace Character
