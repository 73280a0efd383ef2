// The game scene "Game": camera with framing and shake, the level's manager and controller,
// the two teleports, the backdrop behind the row, and the HUD. The controller then builds
// whatever level the saved state names.
#pragma once

#include <memory>

#include "content/board_content.h"
#include "core/level_data.h"
#include "platform/engine/world.h"

namespace Content {

inline constexpr const char* kGameScene = "Game";

// Where the camera starts: between the first two towers, with a strip of ground under the
// towers' bases for the power and skip buttons.
inline constexpr Engine::Vec3 kCameraStart{0, 1.6f, -10};
// The width the camera shows in world units: the hero's tower and the one under attack
// (4.6 wide, 5 apart) whole with a small margin, and nothing of the tower after them.
inline constexpr float kSceneWidth = 10.2f;

void BuildGameScene(Engine::World& world, const BoardContent& board, const Data::LevelFile& levels);
// The board content and levels are shared by every load of the scene and kept alive by it.
void RegisterGameScene(Engine::World& world, std::shared_ptr<const BoardContent> board,
                       std::shared_ptr<const Data::LevelFile> levels);

}  // namespace Content
