// One floor of a tower: where objects stand on anchors, the hero's spawn point, the drop
// collider and the highlight shown while the hero is dragged over the tower.
#pragma once

#include <array>
#include <vector>

#include "core/kinds.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/tween.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/world.h"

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

  // The objects in play on the floor (the hero is never one), in the order of their anchors:
  // rescues (the last placed first), enemies (the last placed first), the boss, weapons, then
  // the other items. An object leaves when it is done; the views below pick them by kind.
  std::vector<Engine::Ref<BaseItem>> objects;

  // By kind: enemies in the order they were placed (the first is the one a landing fights),
  // the others in the order of their anchors.
  std::vector<BaseItem*> Enemies() const;
  std::vector<BaseItem*> Items() const { return OfKind(Data::ItemKind::Item); }

  Engine::Vec3 Position() const { return transform().position(); }
  bool HasPlayer() const;
  bool HasEnemy() const { return Enemy() != nullptr; }
  bool HasItem() const { return LastItem() != nullptr; }
  bool HasWeapon() const { return Weapon() != nullptr; }
  // Nothing is left to act on; a floor whose items were all opened counts as empty from then
  // on, even with an enemy or a weapon still standing there.
  bool EmptyFloor() const { return opened_ || objects.empty(); }
  BaseItem* Enemy() const { return Last(Data::ItemKind::Enemy); }
  BaseItem* Boss() const { return First(Data::ItemKind::Boss); }
  BaseItem* Weapon() const { return First(Data::ItemKind::Weapon); }
  BaseItem* LastItem() const { return Last(Data::ItemKind::Item); }
  BaseItem* FirstItem() const { return First(Data::ItemKind::Item); }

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

 private:
  // The hero when it is a child of this floor, standing or not.
  BaseItem* HeroChild() const;
  // Lays the labels out again when the hero comes, goes, moves or its number changes width.
  void LateUpdate() override;

  std::vector<BaseItem*> OfKind(Data::ItemKind kind) const;
  BaseItem* First(Data::ItemKind kind) const;
  BaseItem* Last(Data::ItemKind kind) const;
  bool opened_ = false;
  Engine::Ref<BaseItem> laidHero_;
  std::string laidHeroText_;
  float laidHeroX_ = 0;
};

}  // namespace Item
