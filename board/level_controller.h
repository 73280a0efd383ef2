// Builds the level the saved state names and tracks which towers are still in play.
#pragma once

#include <vector>

#include "core/level_data.h"
#include "core/level_model.h"
#include "platform/engine/world.h"

namespace Item {

class BaseItem;
class Floor;
class Tower;

class LevelController : public Engine::Component {
 public:
  // The last level built; a saved level past it has no board, only the coming-soon panel.
  static constexpr int kHighestLevel = 200;

  int level = 0;
  const Data::LevelFile* levelData = nullptr;
  Engine::PrefabOf<Tower> towerPrefab;
  // The items' templates by item number and the weapons' from the sword on.
  const std::vector<Engine::PrefabOf<BaseItem>>* itemPrefabs = nullptr;
  const std::vector<Engine::PrefabOf<BaseItem>>* weaponPrefabs = nullptr;
  // Every chest of the level is a reward: a floor takes the hero in without giving one up.
  bool rewardLevel = false;
  std::vector<Engine::Ref<Tower>> towerList;
  bool bossNextLevel = false;
  Engine::Ref<Tower> playerTower;
  Engine::Ref<Tower> targetTower;
  int maxTower = 0;

  void ExecuteLevel();
  void RepositionTower();
  // The towers the rules keep in play (in row order), the hero's and the one under attack.
  void TakeTowers(const std::vector<int>& inPlay, int player, int target);
  // Floor `floorId` of the tower under attack moves over to the hero's tower (as the rules
  // hand it over).
  void HandOver(int floorId);
  void ActiveTowerBlur(bool active, const Floor* nearestFloor);
  bool Boss() const;

 protected:
  void Start() override;
};

}  // namespace Item
