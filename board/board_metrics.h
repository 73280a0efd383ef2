// The board's measures in world units: the towers and floors that lay the board out, the
// camera that pans along it and the content that draws and frames it all read them here.
#pragma once

namespace Item::BoardMetrics {

// Floor n of a tower stands n pitches above the tower's foot, so a floor's drawing is one
// pitch tall.
inline constexpr float kFloorPitch = 2.6f;
// A boss is shown this much larger than it is drawn, and the hero grows to the same size for
// the fight.
inline constexpr float kBossScale = 2.5f;
// The row of towers: the hero's own at kFirstTowerX, each next one kTowerSpacing to the right,
// all standing on kTowerBaseY.
inline constexpr float kTowerSpacing = 5.0f;
inline constexpr float kFirstTowerX = -2.5f;
inline constexpr float kTowerBaseY = -5.0f;

constexpr float TowerX(int tower) { return kTowerSpacing * static_cast<float>(tower) + kFirstTowerX; }

}  // namespace Item::BoardMetrics
