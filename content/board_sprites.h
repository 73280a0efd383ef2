// The board's world drawings (world units): a tower's floor room, its roof and foundation, the
// drop highlight, the bow enemies' arrow and the layered backdrop behind the towers.
#pragma once

#include "board/board_metrics.h"
#include "platform/engine/world.h"

namespace Content::BoardSprites {

// A floor: the room's back wall between two stone pillars and the slab it stands on. The pivot
// is the walking line at the bottom centre; the drawing spans x -2.3..2.3 and y -0.32..2.28,
// so floors stacked 2.6 apart close up, each slab under the room above.
inline constexpr const char* FLOOR = "board_floor";
// A soft rounded frame over a floor room (white: tint it), same pivot as the floor.
inline constexpr const char* FLOOR_GLOW = "board_floor_glow";
// Battlements and a pointed roof with a pennant, drawn from the top of a floor's wall (y 2.28) up.
inline constexpr const char* ROOF = "board_roof";
// The stone base under a tower's first floor, from its walking line (y 0) into the ground.
inline constexpr const char* FOUNDATION = "board_foundation";
// 0.9 long, pointing along -x, centred on the pivot.
inline constexpr const char* ARROW = "board_arrow";
// A skull on a violet disc, 0.5 across, centred on the pivot: the mark of an item that costs power.
inline constexpr const char* HARM_MARK = "board_harm_mark";

// Backdrop layers, each wide enough for the longest row of towers.
inline constexpr const char* SKY = "backdrop_sky";          // one smooth gradient with a sun, centred on the pivot
inline constexpr const char* CLOUD = "backdrop_cloud";      // one puffy cloud, about 2.6 x 1
inline constexpr const char* HILLS_FAR = "backdrop_hills_far";    // pale ridge, pivot on its base line
inline constexpr const char* HILLS_NEAR = "backdrop_hills_near";  // green hills, pivot on their base line
inline constexpr const char* GROUND = "backdrop_ground";    // grass and earth, pivot at the grass line

inline constexpr float kFloorWidth = 4.6f;
inline constexpr float kFloorHeight = Item::BoardMetrics::kFloorPitch;
inline constexpr float kWallTop = 2.28f;      // where a roof sits on a floor
inline constexpr float kGroundDepth = 0.9f;   // the ground line below a tower's walking line
inline constexpr float kBackdropWidth = 64;   // every backdrop strip spans this, centred on its pivot

// Adds every drawing above to the world's library (again: replaces them).
void Register(Engine::World& world);

}  // namespace Content::BoardSprites
