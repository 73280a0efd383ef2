// The game scene's board content: the tower, floor, hero, enemy, boss and arrow templates, the
// two teleports, the backdrop, and the character asset with its rigs, item and weapon templates.
// Rigs are read from <contentPath>/content/rigs/<name>.json (authored with scripts/make_rigs.py).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/xal_data.h"
#include "platform/engine/math.h"
#include "platform/engine/skeleton_animation.h"
#include "platform/engine/world.h"

namespace Item {
class BaseItem;
class Floor;
class StatPopup;
class Tower;
}  // namespace Item
namespace Character {
class Enemy;
class Player;
}  // namespace Character

namespace Content {

// Sorting layers of the board's drawables, back to front.
namespace BoardLayers {
inline constexpr int kBackdrop = -10;
inline constexpr int kFloor = 0;  // floor rooms, roofs, foundations, highlights
inline constexpr int kItem = 1;
inline constexpr int kCharacter = 2;  // the hero sorts above enemies within it
inline constexpr int kEffect = 3;     // hit sparks, pick-up sparkles, arrows
inline constexpr int kLabel = 4;      // stat labels over everything on the board
}  // namespace BoardLayers

// Physics layers.
inline constexpr int kCellLayer = 8;  // floors' drop colliders
inline constexpr int kHeroLayer = 9;  // the hero's pointer collider

// Anchors of a floor (local x; objects stand at local y kStandY) and the hero's spawn point.
inline constexpr float kAnchorX[] = {-0.4f, 0.45f, 1.3f, 2.05f};
inline constexpr float kStandY = 0.05f;
inline constexpr Engine::Vec3 kSpawnPoint{-1.6f, 0.05f, 0};
// Where stat labels sit above an object's feet.
inline constexpr float kCharacterLabelY = 2.05f;
inline constexpr float kHeroLabelY = kCharacterLabelY;
inline constexpr float kItemLabelY = 1.2f;

// The backdrop's place for a row of towers whose bases are at `towerBaseY`: its root goes on
// the ground line under the row, centred on `rowCentreX`.
Engine::Vec3 BackdropPosition(float rowCentreX, float towerBaseY);

struct BoardContent {
  Engine::PrefabOf<Item::Tower> tower;
  Engine::PrefabOf<Item::Floor> floor;
  Engine::PrefabOf<Character::Player> hero;
  Engine::PrefabOf<Character::Enemy> enemy;
  Engine::PrefabOf<Character::Enemy> boss;
  Engine::PrefabOf<Engine::Component> arrow;  // its SpriteRenderer points along local -x
  Engine::PrefabOf<Item::StatPopup> popup;    // the floating change of the hero's power
  // Portals standing on the ground at their pivot; their roots start inactive (hidden until
  // opened) and play "start", "idle" and "close".
  Engine::PrefabOf<Engine::SkeletonAnimation> entryTeleport;
  Engine::PrefabOf<Engine::SkeletonAnimation> exitTeleport;
  // Sky, clouds, hills and ground behind the towers (see BackdropPosition).
  std::shared_ptr<const Engine::Prefab> backdrop;
  Character::XalData xalData;
  // The enemy looks (indices of xalData.ebAnimInfos) made to be shown as bosses.
  std::vector<int> bossLooks;

  // Every rig, by name, each read the first time it is used, and the rigs whose files are
  // missing (empty when all are there); a missing rig is replaced by an empty one so the board
  // still runs. A file that cannot be read when first used is replaced the same way, and its
  // rig keeps why in lastError().
  std::map<std::string, std::shared_ptr<const Engine::SkeletonData>> rigs;
  std::vector<std::string> rigErrors;
};

// The names of every rig the board uses (the files under content/rigs/ without ".json").
const std::vector<std::string>& BoardRigNames();

// Registers the board's drawings in the world's sprite library, finds the rigs and builds
// every template.
BoardContent BuildBoardContent(Engine::World& world);

}  // namespace Content
