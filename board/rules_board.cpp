/*
 * Copies the live board into a snapshot the rules model can work on, and keeps the way back to the
 * real objects. ReadBoard walks the towers and their floors in order, and ReadFloor turns each
 * object it meets into a piece. A piece is known by its index, which is the same in the shared
 * piece list and in `objects`; PieceOf and Object translate through it.
 */
#include "board/rules_board.h"

#include "board/base_item.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"

namespace Item {

int RulesBoard::PieceOf(const BaseItem* object) const {
  // Testing `object` first keeps a null argument from matching an entry whose ref yields null.
  for (size_t i = 0; i < objects.size(); ++i)
    if (object && objects[i].get() == object) return static_cast<int>(i);
  return -1;
}

BaseItem* RulesBoard::Object(int piece) const {
  return piece >= 0 && piece < static_cast<int>(objects.size()) ? objects[static_cast<size_t>(piece)].get() : nullptr;
}

namespace {

// One floor as the rules see it, known to them as `uid`, its objects made pieces of `board`.
Rules::FloorState ReadFloor(Floor& floor, int uid, RulesBoard& board, std::vector<Rules::Piece>& pieces) {
  Rules::FloorState f;
  f.uid = uid;
  f.floorId = floor.floorId;
  // Each object once, in anchor order; the views below name the same pieces.
  std::vector<std::pair<BaseItem*, int>> placed;
  for (const auto& ref : floor.objects) {
    BaseItem* o = ref.get();
    if (!o) continue;
    Rules::Piece p;
    p.kind = o->kind;
    p.id = o->id;
    p.look = o->kind == Data::ItemKind::Enemy ? o->weaponId : Data::WeaponId::Fists;
    p.text = o->statStr;
    p.stat = o->stat;
    p.floor = f.uid;
    pieces.push_back(std::move(p));
    // Pushed in step with `pieces`, so one index serves both lists; a null ref is skipped before
    // either push.
    board.objects.emplace_back(o);
    placed.emplace_back(o, static_cast<int>(pieces.size()) - 1);
  }
  // Keeps the order Enemies() gives, which may differ from the anchor order of the other lists.
  for (BaseItem* e : floor.Enemies())
    for (const auto& [object, piece] : placed)
      if (object == e) f.enemies.push_back(piece);
  for (const auto& [object, piece] : placed) {
    // On a floor that counts as empty, baseItems stays empty, though its objects still become
    // pieces.
    if (!floor.EmptyFloor()) f.baseItems.push_back(piece);
    if (object->kind == Data::ItemKind::Boss) f.bosses.push_back(piece);
    if (object->kind == Data::ItemKind::Item) f.items.push_back(piece);
    if (object->kind == Data::ItemKind::Weapon) f.weapons.push_back(piece);
  }
  return f;
}

}  // namespace

RulesBoard ReadBoard(const LevelController& level, const BaseItem& hero, int step, bool towerChanged) {
  RulesBoard board;
  auto pieces = std::make_shared<std::vector<Rules::Piece>>();
  Rules::BoardState& s = board.state;
  int floorUid = 0;
  for (const auto& towerRef : level.towerList) {
    const Tower* tower = towerRef.get();
    if (!tower) continue;
    Rules::TowerState t;
    t.towerId = tower->towerId;
    t.bossTower = tower->bossTower;
    for (const auto& floorRef : tower->floorList)
      if (Floor* floor = floorRef.get()) {
        // The uid runs on across towers, since a floorId can repeat between them: two towers of
        // two floors get 0, 1 and 2, 3.
        t.floors.push_back(ReadFloor(*floor, floorUid++, board, *pieces));
        if (floor->HasPlayer()) s.heroFloor = t.floors.back().uid;
      }
    s.towers.push_back(std::move(t));
  }
  s.pieces = std::move(pieces);
  s.maxTower = level.maxTower;
  s.rewardLevel = level.rewardLevel;
  s.power = hero.stat;
  s.weaponId = hero.weaponId;
  s.step = step;
  s.towerChanged = towerChanged;
  s.playerTower = level.playerTower ? level.playerTower->towerId : -1;
  s.targetTower = level.targetTower ? level.targetTower->towerId : -1;
  // The count after the last floor is the first uid still unused.
  s.nextFloorUid = floorUid;
  s.status = Rules::Status::Ready;
  return board;
}

}  // namespace Item
