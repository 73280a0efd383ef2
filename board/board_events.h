// What happens on the board that the level's manager follows: the hero set on its first floor,
// the floors' drop colliders coming and going, objects leaving a floor. The board raises these
// and never calls up into the characters; the game manager listens. One set per world, so two
// worlds alive never hear each other.
#pragma once

#include "platform/engine/event.h"
#include "platform/engine/live.h"
#include "platform/engine/world.h"

namespace Item {

class BaseItem;
class Floor;

// An entry of the world's context.
class BoardEvents {
 public:
  static BoardEvents& Of(Engine::World& world) { return world.Context<BoardEvents>(); }

  // The hero stands on its first floor with its power; it is to walk in through the portal
  // first when `throughPortal` (a level with a boss).
  Engine::Event<BaseItem&, bool> OnHeroLaid;
  // A floor is shown: its drop collider takes the hero while it is dragged.
  Engine::Event<Floor&> OnFloorShown;
  // An empty floor was taken away from its tower; it takes no more drops.
  Engine::Event<Floor&> OnFloorTakenAway;
  // An object left a floor of a tower, or the floor's items were all opened.
  Engine::Event<Floor&> OnFloorChanged;
  // An object has finished its action, after its floor has been told: the hero's turn goes on.
  // `canAttackEnemy` is true when it was an enemy the hero killed (the hero may strike the
  // floor's next enemy at once).
  Engine::Event<BaseItem&, bool> OnObjectDone;

  // The level's hero once its first floor has laid it: a floor asks whether the hero is its
  // child instead of looking through its children every frame.
  Engine::Ref<BaseItem> hero;
};

}  // namespace Item
