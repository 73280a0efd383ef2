#include "board/tower.h"

#include <algorithm>

#include "board/board_metrics.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "characters/enemy.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "core/game_events.h"
#include "core/yield.h"
#include "platform/tween.h"

namespace Item {

void Tower::Start() { _manager = Controller::GameManager::Instance; }

bool Tower::PlayerTower() const {
  for (auto& f : floorList)
    if (f && f->HasPlayer()) return true;
  return false;
}

bool Tower::EmptyTower() const {
  for (auto& f : floorList)
    if (f && !f->EmptyFloor()) return false;
  return true;
}

bool Tower::HasEmptyCell() const {
  for (auto& f : floorList)
    if (f && f->EmptyFloor()) return true;
  return false;
}

Floor* Tower::FloorFor(int floorId) {
  for (auto& f : floorList)
    if (f && f->floorId == floorId) return f.get();
  Engine::Vec3 at = transform().position() + Engine::Vec3(0, BoardMetrics::kFloorPitch * floorId, 0);
  Floor* floor = world().Instantiate(floorPrefab, &gameObject(), at);
  floorList.emplace_back(floor);
  return floor;
}

void Tower::ExecutePlayer(const std::string& dame, bool levelBoss, std::function<void()> a) {
  Floor* floor = world().Instantiate(floorPrefab, &gameObject());
  floorList.emplace_back(floor);
  floor->ExecutePlayerData(dame, levelBoss, std::move(a));
}

void Tower::ExecuteEnemy(Data::EnemyId id, int floorId, const std::string& dame, Data::WeaponId weapon) {
  FloorFor(floorId)->ExecuteEnemyData(id, floorId, dame, weapon);
}

void Tower::ExecuteBoss(int bossKind, const std::string& dame) {
  Floor* floor = world().Instantiate(floorPrefab, &gameObject(), transform().position());
  floorList.emplace_back(floor);
  floor->ExecuteBossData(bossKind, dame);
}

void Tower::ExecuteItem(Data::ItemId id, int floorId, const std::string& dame) {
  FloorFor(floorId)->ExecuteItemData(id, floorId, dame);
}

void Tower::ExecuteWeapon(Data::WeaponId id, int floorId, const std::string& dame) {
  FloorFor(floorId)->ExecuteWeaponData(id, floorId, dame);
}

void Tower::ActiveTopTower() {
  if (bossTower) return;
  std::stable_sort(floorList.begin(), floorList.end(),
                   [](const Engine::Ref<Floor>& a, const Engine::Ref<Floor>& b) { return a->floorId < b->floorId; });
  if (!floorList.empty() && floorList.back()) floorList.back()->ActiveTopTower(true);
}

void Tower::RepositionFloor() {
  for (auto& f : floorList) {
    if (!f) continue;
    f->tower = this;
    f->RepositionItem();
  }
}

void Tower::OnChanged(Floor* floor, int step) {
  auto* manager = Controller::GameManager::Instance.get();
  // Once the level has ended nothing more counts: no step, no camera move, no boss fight.
  if (!manager || manager->LevelOver()) return;
  if (EmptyTower() && step == towerId) {
    manager->step += 1;
    if (manager->IsWin()) return;
    manager->lvController->OnTowerChanged(true);
    Engine::World* w = &world();
    manager->MoveCam([w] { Core::GameEvents::Of(*w).OnTowerCleared.Raise(); });
    return;
  }
  if (floor && floor->EmptyFloor()) Core::GameEvents::Of(world()).OnFloorCleared.Raise();
}

void Tower::Sort() {
  for (size_t i = 0; i < floorList.size(); ++i)
    if (floorList[i]) Engine::Tween::MoveLocal(floorList[i]->gameObject(), {0, BoardMetrics::kFloorPitch * i, 0}, 0.1f);
  for (size_t i = 0; i < floorList.size(); ++i) {
    if (!floorList[i]) continue;
    floorList[i]->floorId = static_cast<int>(i);
    floorList[i]->ActiveTopTower(i + 1 == floorList.size());
  }
}

bool Tower::RemoveFloor(const Floor* keep) {
  auto it = std::find_if(floorList.begin(), floorList.end(),
                         [keep](auto& f) { return f && f.get() != keep && f->EmptyFloor(); });
  if (it == floorList.end()) return false;
  Floor* floor = it->get();
  floor->gameObject().SetActive(false);
  floorList.erase(it);
  Sort();
  if (auto* manager = Controller::GameManager::Instance.get()) manager->boxDic.erase(floor);
  return true;
}

void Tower::AddFloor() {
  Floor* floor = world().Instantiate(floorPrefab, &gameObject());
  floor->tower = this;
  floorList.insert(floorList.begin(), Engine::Ref<Floor>(floor));
  Sort();
}

void Tower::ActiveFloorBlur(bool active, const Floor* nearestFloor) {
  for (auto& f : floorList)
    if (f) f->ActiveBlur(active && (f->HasEnemy() || f->HasItem() || f->HasWeapon()), nearestFloor);
}

bool Tower::HasBowEnemy() {
  cList.clear();
  for (auto& f : floorList) {
    if (!f) continue;
    for (size_t i = 0; i < f->enemyList.size(); ++i) {
      auto* e = dynamic_cast<Character::Enemy*>(f->enemyList[i].get());
      if (!e || !e->Archer() || e->IsDead() || !e->gameObject().activeInHierarchy()) continue;
      if (i != 0)
        cList.insert(cList.begin(), Engine::Ref<Character::Enemy>(e));
      else
        cList.emplace_back(e);
    }
  }
  return !cList.empty();
}

void Tower::BowEnemyAttack(std::function<void()> onDone) {
  if (cList.empty()) return;
  _time = &XAL::Core::Yield::GetTime(0.5f);
  _cache = StartRoutine(Volley(std::move(onDone)));
}

Engine::Routine Tower::Volley(std::function<void()> onDone) {
  for (size_t i = 0; i < cList.size(); ++i) {
    if (_manager && _manager->LevelOver()) co_return;
    Character::Enemy* e = cList[i].get();
    if (e) {
      bool last = i + 1 == cList.size();
      bool canDodge = false;
      std::function<void()> callback;
      if (last) {
        Floor* f = e->floor.get();
        canDodge = f && f->HasPlayer() && f->Enemy() == e;
        callback = onDone;
      }
      e->BowEnemyAttack(canDodge, callback);
    }
    co_await *_time;
  }
}

}  // namespace Item
