// One floor of a tower: where objects stand on anchors, the hero's spawn point, the drop
// collider and the highlight shown while the hero is dragged over the tower.
#pragma once

#include <array>
#include <vector>

#include "core/kinds.h"
#include "core/rules.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/tween_component.h"
#include "platform/world.h"

namespace Item {

class BaseItem;
class Tower;

class Floor : public Engine::Component {
 public:
  Engine::Ref<Engine::Object> playerSpawnPoints;
  Engine::Ref<Tower> tower;
  int floorId = 0;
  bool nearest = false;
  Engine::Ref<Engine::BoxCollider> box;
  std::array<Engine::Color, 4> colors{};
  Engine::Ref<Engine::ColorTween> tColor;
  // The hero, an enemy and a boss as the characters make them.
  Engine::PrefabOf<BaseItem> playerPrefab;
  Engine::PrefabOf<BaseItem> enemyPrefab;
  Engine::PrefabOf<BaseItem> bossPrefab;
  std::vector<Engine::Ref<Engine::Object>> trans;
  Engine::Ref<Engine::Object> topTower;
  // The floor's own sprite (not drawn on the boss floor).
  Engine::Ref<Engine::SpriteRenderer> floorSprite;

  std::vector<Engine::Ref<BaseItem>> baseItemList;
  std::vector<Engine::Ref<BaseItem>> enemyList;
  std::vector<Engine::Ref<BaseItem>> bossList;
  std::vector<Engine::Ref<BaseItem>> itemList;
  std::vector<Engine::Ref<BaseItem>> weaponList;

  Engine::Vec3 Position() const { return transform().position(); }
  bool HasPlayer() const;
  bool HasEnemy() const { return !enemyList.empty(); }
  bool HasItem() const { return !itemList.empty(); }
  bool HasWeapon() const { return !weaponList.empty(); }
  bool EmptyFloor() const { return baseItemList.empty(); }
  // More than two items: they all open at once.
  bool OpensAllAtOnce() const { return Rules::OpensAllAtOnce(itemList.size()); }
  BaseItem* Enemy() const { return enemyList.empty() ? nullptr : enemyList.front().get(); }
  BaseItem* Boss() const { return bossList.empty() ? nullptr : bossList.front().get(); }
  BaseItem* Weapon() const { return weaponList.empty() ? nullptr : weaponList.front().get(); }
  BaseItem* LastItem() const { return itemList.empty() ? nullptr : itemList.back().get(); }
  BaseItem* FirstItem() const { return itemList.empty() ? nullptr : itemList.front().get(); }

  void ExecutePlayerData(const std::string& stat, bool levelBoss);
  void ExecuteEnemyData(Data::EnemyId id, int floorIndex, const std::string& stat, Data::WeaponId weapon);
  void ExecuteBossData(int bossKind, const std::string& stat);
  void ExecuteItemData(const Engine::PrefabOf<BaseItem>& prefab, Data::ItemId id, int floorIndex,
                       const std::string& stat);
  void ExecuteWeaponData(const Engine::PrefabOf<BaseItem>& prefab, Data::WeaponId id, int floorIndex,
                         const std::string& stat);

  void RepositionItem();
  // Slides the labels of the floor's objects sideways, in the objects' order, until no two
  // touch and all stay over the floor: a row of big numbers reads as separate numbers. The
  // hero standing on the floor is one of them.
  void LayOutLabels();
  // The hero when it stands on this floor (its feet on it, not carried over it), else none.
  BaseItem* StandingHero() const;
  void ActiveTopTower(bool active);
  void OnChanged(BaseItem* item);
  void AllItemDone();
  void ActiveBlur(bool active, const Floor* nearestFloor);

 protected:
  void OnEnable() override;
  // Lays the labels out again when the hero comes, goes, moves or its number changes width.
  void LateUpdate() override;

 private:
  Engine::Ref<BaseItem> laidHero_;
  std::string laidHeroText_;
  float laidHeroX_ = 0;
};

}  // namespace Item
