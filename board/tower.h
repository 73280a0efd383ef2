// A tower of the level's row: its floors bottom first, and the volley of its archers.
#pragma once

#include <functional>
#include <vector>

#include "core/kinds.h"
#include "platform/world.h"

namespace Character {
class Enemy;
}
namespace Controller {
class GameManager;
}

namespace Item {

class Floor;

class Tower : public Engine::Component {
 public:
  Engine::Ref<Controller::GameManager> _manager;
  int towerId = 0;
  bool bossTower = false;
  std::vector<Engine::Ref<Floor>> floorList;
  std::vector<Engine::Ref<Character::Enemy>> cList;
  Engine::PrefabOf<Floor> floorPrefab;
  Engine::RoutineHandle _cache;
  const Engine::WaitForSeconds* _time = nullptr;

  Engine::Transform& T() const { return transform(); }
  bool PlayerTower() const;
  bool EmptyTower() const;
  bool HasEmptyCell() const;

  void ExecutePlayer(const std::string& dame, bool levelBoss, std::function<void()> a);
  void ExecuteEnemy(Data::EnemyId id, int floorId, const std::string& dame, Data::WeaponId weapon);
  void ExecuteBoss(int bossKind, const std::string& dame);
  void ExecuteItem(Data::ItemId id, int floorId, const std::string& dame);
  void ExecuteWeapon(Data::WeaponId id, int floorId, const std::string& dame);

  void ActiveTopTower();
  void RepositionFloor();
  void OnChanged(Floor* floor, int step);
  // Takes away the first empty floor other than `keep`; false when there is none.
  bool RemoveFloor(const Floor* keep = nullptr);
  void AddFloor();
  void ActiveFloorBlur(bool active, const Floor* nearestFloor);
  bool HasBowEnemy();
  void BowEnemyAttack(std::function<void()> onDone);

 protected:
  void Start() override;

 private:
  Floor* FloorFor(int floorId);
  void Sort();
  Engine::Routine Volley(std::function<void()> onDone);
};

}  // namespace Item
