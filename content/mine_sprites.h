// The mine's drawings: the cave backdrop, the slot's rock face, the lock, the carts and mine
// entrances of each kind, and the unlock currencies, registered in the world's sprite library.
#pragma once

#include "platform/engine/world.h"

namespace Content::MineSprites {

inline constexpr const char* BACKDROP = "mine_backdrop";
inline constexpr const char* SLOT = "mine_slot";
inline constexpr const char* LOCK = "mine_lock";
inline constexpr const char* BADGE = "mine_badge";
inline constexpr const char* POOL = "mine_pool";

// Adds the drawings above and the carts ("xe_vang", "xe_kimcuong", "xe_lucbao"), the mine
// entrances ("mine_vang", "mine_kimcuong", "mine_lucbao") and the icons "coin" and "ads".
void Register(Engine::World& world);

}  // namespace Content::MineSprites
