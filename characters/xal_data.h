// The character asset: looks and attack lists of the hero, enemies and bosses, and the
// item and weapon templates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "feedback/sound_data.h"
#include "platform/engine/skeleton_animation.h"
#include "platform/engine/world.h"

namespace Item {
class BaseItem;
}

namespace Character {

struct AnimInfo {
  std::string animName;
  Feedback::SoundData sound = Feedback::SoundData::None;
};

struct AnimData {
  std::shared_ptr<const Engine::SkeletonData> data;
  std::vector<AnimInfo> attackList;
  // Draws one attack from `world`'s random numbers, plays its sound unless silent, and gives
  // its animation name.
  std::string Attack(Engine::World& world) const;
};

struct XalData {
  std::vector<std::shared_ptr<const Engine::SkeletonData>> enemyAnimData;
  std::vector<Engine::PrefabOf<Item::BaseItem>> itemPrefab;
  std::vector<Engine::PrefabOf<Item::BaseItem>> weaponPrefab;
  std::vector<AnimData> playerAnimInfos;
  std::vector<AnimData> ebAnimInfos;
};

}  // namespace Character
