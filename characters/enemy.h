// Every enemy and boss: its animation events deliver blows to the hero, kill it at the
// end of a winning attack, and make archers shoot arrows.
#pragma once

#include "characters/base_character.h"

namespace Character {

class Enemy : public BaseCharacter {
 public:
  Engine::PrefabOf<Engine::Component> arrowPrefab;

  void StateOnEvent(Engine::TrackEntry& entry, const Engine::EventData& e);

 protected:
  void OnStart() override;

 private:
  void Shoot();
  void ArrowArrived(Engine::Object* arrow);
};

}  // namespace Character
