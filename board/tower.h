// A tower of the level's row: its floors bottom first, and the volley of its archers.
#pragma once

#include <functional>
#include <vector>

#include "core/kinds.h"
#include "platform/engine/world.h"

namespace Item {

class BaseItem;
class Floor;

// An archer as the tower's volley sees it; the enemies are archers.
class Bowman {
 public:
  // Shoots one arrow of the volley at the hero (who may dodge it); `onDone` goes on with the
  // turn once it has struck. False, shooting nothing, once the level has ended.
  virtual bool Loose(bool canDodge, std::function<void()> onDone) = 0;

 protected:
  ~Bowman() = default;
};

class Tower : public Engine::Component {
 public:
  int towerId = 0;
  bool bossTower = false;
  std::vector<Engine::Ref<Floor>> floorList;
  // The archers of the volley in play, in the order they shoot.
  std::vector<Engine::Ref<BaseItem>> cList;
  Engine::PrefabOf<Floor> floorPrefab;
  Engine::RoutineHandle _cache;


  void ExecutePlayer(const std::string& dame, bool levelBoss);
  void ExecuteEnemy(Data::EnemyId id, int floorId, const std::string& dame, Data::WeaponId weapon);
  void ExecuteBoss(int bossKind, const std::string& dame);
  void ExecuteItem(const Engine::PrefabOf<BaseItem>& prefab, Data::ItemId id, int floorId, const std::string& dame);
  void ExecuteWeapon(const Engine::PrefabOf<BaseItem>& prefab, Data::WeaponId id, int floorId, const std::string& dame);

  void ActiveTopTower();
  void RepositionFloor();
  // Takes away floor `floorId`; false when there is none.
  bool RemoveFloor(int floorId);
  void AddFloor();
  void ActiveFloorBlur(bool active, const Floor* nearestFloor);
  // The archers shoot one after another, half a second apart (the last one dodged when
  // `lastDodged`); `onDone` goes on with the turn once the last has struck.
  void BowEnemyAttack(const std::vector<BaseItem*>& archers, bool lastDodged, std::function<void()> onDone);

 private:
  Floor* FloorFor(int floorId);
  void Sort();
  Engine::Routine Volley(bool lastDodged, std::function<void()> onDone);
};

}  // namespace Item
