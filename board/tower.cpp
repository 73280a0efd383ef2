/*
 * Builds a tower's floors from level data, keeps them stacked and numbered, and runs the volley of
 * its archers. The Execute methods find or create a floor and hand the data on to it. Once play
 * changes the stack, Sort makes a floor's place in floorList its id and its height, so the list
 * order is what the rest relies on. BowEnemyAttack fills cList, and the Volley routine works
 * through it over time.
 */
#include "board/tower.h"

#include <algorithm>

#include "board/base_item.h"
#include "board/board_events.h"
#include "board/board_metrics.h"
#include "board/floor.h"
#include "platform/engine/tween.h"

namespace Item {

// Objects with the same floorId share one floor, so the first of them creates it and the later
// ones find it. The new floor is placed floorId pitches above the tower; its id is not set here
// but passed on by the caller.
Floor* Tower::FloorFor(int floorId) {
  for (auto& f : floorList)
    if (f && f->floorId == floorId) return f.get();
  Engine::Vec3 at = transform().position() + Engine::Vec3(0, BoardMetrics::kFloorPitch * floorId, 0);
  Floor* floor = world().Instantiate(floorPrefab, &gameObject(), at);
  floorList.emplace_back(floor);
  return floor;
}

void Tower::ExecutePlayer(const std::string& dame, bool levelBoss) {
  Floor* floor = world().Instantiate(floorPrefab, &gameObject());
  floorList.emplace_back(floor);
  floor->ExecutePlayerData(dame, levelBoss);
}

void Tower::ExecuteEnemy(Data::EnemyId id, int floorId, const std::string& dame, Data::WeaponId weapon) {
  FloorFor(floorId)->ExecuteEnemyData(id, floorId, dame, weapon);
}

void Tower::ExecuteBoss(int bossKind, const std::string& dame) {
  Floor* floor = world().Instantiate(floorPrefab, &gameObject(), transform().position());
  floorList.emplace_back(floor);
  floor->ExecuteBossData(bossKind, dame);
}

void Tower::ExecuteItem(const Engine::PrefabOf<BaseItem>& prefab, Data::ItemId id, int floorId,
                        const std::string& dame) {
  FloorFor(floorId)->ExecuteItemData(prefab, id, floorId, dame);
}

void Tower::ExecuteWeapon(const Engine::PrefabOf<BaseItem>& prefab, Data::WeaponId id, int floorId,
                          const std::string& dame) {
  FloorFor(floorId)->ExecuteWeaponData(prefab, id, floorId, dame);
}

void Tower::ActiveTopTower() {
  if (bossTower) return;
  // The top floor is taken from the back of the list, so the floors must be in id order first. The
  // sort is stable, so floors with equal ids keep their order.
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

// Closes gaps by renumbering: when floor 1 of 0 to 3 is taken away, old floors 2 and 3 become 1
// and 2 and slide down one pitch. Only the last in the list is marked as the top.
void Tower::Sort() {
  for (size_t i = 0; i < floorList.size(); ++i)
    if (floorList[i]) Engine::Tween::MoveLocal(floorList[i]->gameObject(), {0, BoardMetrics::kFloorPitch * i, 0}, 0.1f);
  for (size_t i = 0; i < floorList.size(); ++i) {
    if (!floorList[i]) continue;
    floorList[i]->floorId = static_cast<int>(i);
    floorList[i]->ActiveTopTower(i + 1 == floorList.size());
  }
}

bool Tower::RemoveFloor(int floorId) {
  auto it = std::find_if(floorList.begin(), floorList.end(), [floorId](auto& f) { return f && f->floorId == floorId; });
  if (it == floorList.end()) return false;
  Floor* floor = it->get();
  floor->gameObject().SetActive(false);
  // The floor leaves the list before Sort so the others close up without it, and the event is
  // raised last so its listeners find the tower already renumbered. The floor is only switched
  // off, which lets it still be passed to them.
  floorList.erase(it);
  Sort();
  BoardEvents::Of(world()).OnFloorTakenAway.Raise(*floor);
  return true;
}

void Tower::AddFloor() {
  Floor* floor = world().Instantiate(floorPrefab, &gameObject());
  floor->tower = this;
  // Goes in at the bottom, so Sort raises the id of each floor above it by one.
  floorList.insert(floorList.begin(), Engine::Ref<Floor>(floor));
  Sort();
}

void Tower::ActiveFloorBlur(bool active, const Floor* nearestFloor) {
  for (auto& f : floorList)
    if (f) f->ActiveBlur(active && (f->HasEnemy() || f->HasItem() || f->HasWeapon()), nearestFloor);
}

void Tower::BowEnemyAttack(const std::vector<BaseItem*>& archers, bool lastDodged, std::function<void()> onDone) {
  // The routine outlives this call, so the archers are kept as refs in the member and not as the
  // caller's pointers.
  cList.clear();
  for (BaseItem* e : archers) cList.emplace_back(e);
  if (cList.empty()) return;
  _cache = StartRoutine(Volley(lastDodged, std::move(onDone)));
}

Engine::Routine Tower::Volley(bool lastDodged, std::function<void()> onDone) {
  for (size_t i = 0; i < cList.size(); ++i) {
    BaseItem* e = cList[i].get();
    auto* bowman = dynamic_cast<Bowman*>(e);
    if (bowman) {
      // Only the last shot carries the dodge and `onDone`. With three archers the shots start at
      // 0, 0.5 and 1 second, and the third goes on with the turn.
      const bool last = i + 1 == cList.size();
      // Once the level has ended the volley stops.
      if (!bowman->Loose(last && lastDodged, last ? onDone : nullptr)) co_return;
    }
    co_await Engine::WaitForSeconds(0.5f);
  }
}

}  // namespace Item
