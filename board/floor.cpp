/*
 * Keeps the objects in play on one floor of a tower, puts them on its anchors and spreads their
 * labels so the numbers read apart. The Execute methods create objects from templates; all but the
 * hero go into `objects`, whose order decides both the anchor RepositionItem gives and what the
 * lookups by kind return. LateUpdate watches the hero separately, as a child of the floor outside
 * that list. Objects leave one at a time through OnChanged, or the items together through
 * AllItemDone, and a floor with a tower then raises OnFloorChanged.
 */
#include "board/floor.h"

#include <algorithm>

#include "board/base_item.h"
#include "board/board_events.h"
#include "board/board_metrics.h"
#include "board/tower.h"
#include "core/game_utils.h"
#include "feedback/sound.h"

namespace Item {
namespace {

template <class T>
void RemoveFrom(std::vector<Engine::Ref<T>>& list, const BaseItem* item) {
  // Returns straight after the erase, which invalidates the loop's iterator. An object that is not
  // listed, such as the hero, changes nothing.
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == item) {
      list.erase(it);
      return;
    }
}

}  // namespace

void Floor::OnEnable() { BoardEvents::Of(world()).OnFloorShown.Raise(*this); }

std::vector<BaseItem*> Floor::OfKind(Data::ItemKind kind) const {
  std::vector<BaseItem*> out;
  for (const auto& ref : objects)
    if (BaseItem* o = ref.get(); o && o->kind == kind) out.push_back(o);
  return out;
}

BaseItem* Floor::First(Data::ItemKind kind) const {
  for (const auto& ref : objects)
    if (BaseItem* o = ref.get(); o && o->kind == kind) return o;
  return nullptr;
}

std::vector<BaseItem*> Floor::Enemies() const {
  // Each enemy placed goes before the ones placed earlier.
  std::vector<BaseItem*> out = OfKind(Data::ItemKind::Enemy);
  // Enemies placed as A, B, C stand in the list as C, B, A; reversed, A comes first, the same one
  // Enemy() finds from the back.
  std::reverse(out.begin(), out.end());
  return out;
}

BaseItem* Floor::Last(Data::ItemKind kind) const {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    if (BaseItem* o = it->get(); o && o->kind == kind) return o;
  return nullptr;
}

BaseItem* Floor::HeroChild() const {
  BaseItem* hero = BoardEvents::Of(world()).hero.get();
  return hero && hero->gameObject().parent() == &gameObject() ? hero : nullptr;
}

bool Floor::HasPlayer() const { return HeroChild() != nullptr; }

void Floor::ExecutePlayerData(const std::string& stat, bool levelBoss) {
  Engine::Vec3 p = playerSpawnPoints->transform().position();
  Engine::Vec3 at = levelBoss ? Engine::Vec3(p.x - 5, p.y, 0) : p;
  auto* player = world().Instantiate(playerPrefab, &gameObject(), at);
  player->SetStat(0, this, stat, false);
  BoardEvents& board = BoardEvents::Of(world());
  // The hero has its stat and is stored here before the event, so listeners can already reach it
  // through the board's events.
  board.hero = player;
  board.OnHeroLaid.Raise(*player, levelBoss);
}

void Floor::ExecuteEnemyData(Data::EnemyId id, int floorIndex, const std::string& stat, Data::WeaponId weapon) {
  floorId = floorIndex;
  auto* enemy = world().Instantiate(enemyPrefab, &gameObject(), Position());
  enemy->SetStat(Data::Index(id), this, stat, false);
  enemy->Dress(weapon);
  enemy->Track(0, "idle", true);
  objects.insert(objects.begin(), Engine::Ref<BaseItem>(enemy));
}

void Floor::ExecuteBossData(int bossKind, const std::string& stat) {
  auto* boss = world().Instantiate(bossPrefab, &gameObject(), Position());
  boss->transform().setPosition(trans.at(0)->transform().position() - Engine::Vec3(1, 0, 0));
  const Data::EnemyId look = Data::BossLook(bossKind);
  boss->SetStat(Data::Index(look), this, stat, false);
  boss->Dress(Data::WeaponId::Fists);
  Engine::Vec3 s = boss->transform().localScale();
  boss->transform().setLocalScale(s * BoardMetrics::kBossScale);
  if (boss->statText) {
    Engine::Transform& lt = boss->statText->transform();
    Engine::Vec3 lp = lt.localPosition();
    // The label grows with the boss, so its height is divided by the same factor to stay where it
    // was: 5 becomes 2, and 2 drawn at 2.5 times is 5 again.
    lt.setLocalPosition({lp.x, lp.y / BoardMetrics::kBossScale, lp.z});
  }
  boss->Track(0, "idle", true);
  objects.emplace_back(boss);
  if (floorSprite) floorSprite->setEnabled(false);
}

void Floor::ExecuteItemData(const Engine::PrefabOf<BaseItem>& prefab, Data::ItemId id, int floorIndex,
                            const std::string& stat) {
  floorId = floorIndex;
  auto* item = world().Instantiate(prefab, &gameObject(), Position());
  item->SetStat(Data::Index(id), this, stat, true);
  // With enemies A and B, a weapon, a rescue and another item placed in that order, the list reads
  // rescue, B, A, weapon, item, and anchors 0 to 4 follow it.
  if (Data::IsRescue(id)) {
    objects.insert(objects.begin(), Engine::Ref<BaseItem>(item));
  } else {
    objects.emplace_back(item);
  }
}

void Floor::ExecuteWeaponData(const Engine::PrefabOf<BaseItem>& prefab, Data::WeaponId id, int floorIndex,
                              const std::string& stat) {
  floorId = floorIndex;
  auto* weapon = world().Instantiate(prefab, &gameObject(), Position());
  weapon->SetStat(Data::Index(id), this, stat, true);
  objects.emplace_back(weapon);
}

void Floor::RepositionItem() {
  for (size_t k = 0; k < objects.size(); ++k) {
    BaseItem* item = objects[k].get();
    // A dead entry still uses up its index, so the objects after it keep their anchors. An object
    // past the last anchor makes at() throw.
    if (!item) continue;
    item->transform().setPosition(trans.at(k)->transform().position());
    if (item->statText)
      if (auto* group = item->statText->gameObject().GetComponent<Engine::SortingGroup>())
        group->sortingOrder += static_cast<int>(k);
  }
  LayOutLabels();
}

BaseItem* Floor::StandingHero() const {
  // Feet closer to the floor than this stand on it; a hero carried over it is well above.
  constexpr float kOnTheFloor = 0.2f;
  BaseItem* hero = HeroChild();
  if (!hero || !hero->gameObject().activeInHierarchy()) return nullptr;
  const float floorY = Position().y;
  const float feet = hero->transform().position().y;
  // On a floor at height 2.6, feet from about 2.4 to 2.8 count as standing.
  return feet >= floorY - kOnTheFloor && feet <= floorY + kOnTheFloor ? hero : nullptr;
}

void Floor::LateUpdate() {
  BaseItem* hero = StandingHero();
  const Engine::WorldLabel* label = hero ? hero->statText.get() : nullptr;
  const std::string text = label ? label->text : std::string();
  const float x = hero ? hero->transform().position().x : 0;
  // While the same hero, number and x hold, the row is not measured and sorted again every frame.
  if (hero == laidHero_.get() && text == laidHeroText_ && x == laidHeroX_) return;
  // A hero gone from the floor takes its number back over its head, unless another floor
  // has it now.
  if (BaseItem* gone = laidHero_.get(); gone && gone != hero && gone->statText) {
    const Engine::Object* on = gone->gameObject().parent();
    const Floor* other = on ? on->GetComponent<Floor>() : nullptr;
    // The hero's new floor may already have placed the label in its own LateUpdate this frame.
    // Resetting x here would undo that, and the new floor, seeing no change, would not place it
    // again.
    if (!other || other->StandingHero() != gone) {
      Engine::Transform& t = gone->statText->transform();
      Engine::Vec3 local = t.localPosition();
      t.setLocalPosition({0, local.y, local.z});
    }
  }
  laidHero_ = hero;
  laidHeroText_ = text;
  laidHeroX_ = x;
  LayOutLabels();
}

void Floor::LayOutLabels() {
  struct Placed {
    Engine::WorldLabel* label;
    // `objectX` stays the object's true place, used for sorting and for the final offset; the
    // passes below move only `centre`.
    float objectX, width, centre;
  };
  std::vector<Placed> row;
  auto join = [&row](BaseItem* item) {
    Engine::WorldLabel* label = item ? item->statText.get() : nullptr;
    if (!label || label->text.empty() || item->kind == Data::ItemKind::Boss) return;
    const float x = item->transform().position().x;
    row.push_back({label, x, label->WorldRect().w, x});
  };
  // Once its items are opened the floor shows no row of numbers of its own any more.
  if (!opened_)
    for (const auto& ref : objects) join(ref.get());
  join(StandingHero());
  if (row.empty()) return;
  // The hero joined last, so at an equal x the stable sort leaves it to the right of the floor's
  // own object.
  std::stable_sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) { return a.objectX < b.objectX; });
  constexpr float kGap = 0.1f;
  const float half = box ? box->size.x * 0.5f : 2.3f;
  const float left = Position().x - half, right = Position().x + half;
  // Left to right, a label moves right until it clears its neighbour by the gap. With edges at
  // -2.3 and 2.3 and two labels 2 wide at 0.5 and 1, the second goes to 0.5 + 2 + 0.1 = 2.6.
  for (size_t i = 1; i < row.size(); ++i)
    row[i].centre = std::max(row[i].centre, row[i - 1].centre + (row[i - 1].width + row[i].width) * 0.5f + kGap);
  // The last label is held inside the right edge: 2.6 becomes 2.3 - 1 = 1.3.
  row.back().centre = std::min(row.back().centre, right - row.back().width * 0.5f);
  // Right to left from the last label but one, this restores the gaps the clamp closed: the first
  // label goes from 0.5 to 1.3 - 2 - 0.1 = -0.8.
  for (size_t i = row.size() - 1; i-- > 0;)
    row[i].centre = std::min(row[i].centre, row[i + 1].centre - (row[i].width + row[i + 1].width) * 0.5f - kGap);
  // Room on the left is not lost: the row only moves back as far as it has to.
  const float overhang = left - (row.front().centre - row.front().width * 0.5f);
  if (overhang > 0) {
    const float slack = right - (row.back().centre + row.back().width * 0.5f);
    // Moving the whole row together keeps its gaps. The slack caps the move, so the last label
    // never crosses the right edge.
    for (Placed& p : row) p.centre += std::min(overhang, slack);
  }
  for (const Placed& p : row) {
    Engine::Transform& t = p.label->transform();
    const Engine::Affine2 parent = t.parent() ? Engine::LocalToWorld(*t.parent()) : Engine::Affine2{};
    // The offset is in world units but is stored under a scaled parent: on a hero grown to 2.5, a
    // shift of 1 is stored as 0.4. A zero scale counts as 1 to avoid dividing by it.
    const float scale = parent.a != 0 ? parent.a : 1;
    Engine::Vec3 local = t.localPosition();
    t.setLocalPosition({(p.centre - p.objectX) / scale, local.y, local.z});
  }
}

void Floor::ActiveTopTower(bool active) {
  if (topTower) topTower->SetActive(active);
}

void Floor::OnChanged(BaseItem* item) {
  RemoveFrom(objects, item);
  if (tower) {
    auto& c = tower->cList;
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it->get() == item) {
        c.erase(it);
        break;
      }
  }
  // Raised after both lists have let the object go, so EmptyFloor already gives the new answer to
  // listeners.
  if (tower) BoardEvents::Of(world()).OnFloorChanged.Raise(*this);
}

void Floor::AllItemDone() {
  for (BaseItem* item : Items()) {
    // Track gives no entry for an item without an animation or with its pose held; such an item
    // still leaves play below.
    if (auto entry = item->Track(0, "open2", false)) {
      Engine::Ref<BaseItem> keep(item);
      entry->onComplete = [keep](Engine::TrackEntry&) {
        // The item is checked again because this runs only when the opening animation ends, by
        // which time it may be gone.
        if (keep) keep->Track(0, "open-idle", true);
      };
    }
  }
  // The opened items stay on screen but leave play; the floor counts as empty from now on.
  std::erase_if(objects, [](const Engine::Ref<BaseItem>& ref) {
    const BaseItem* o = ref.get();
    return o && o->kind == Data::ItemKind::Item;
  });
  // Set before the event, so listeners see the floor as empty even if an enemy or a weapon is
  // still listed.
  opened_ = true;
  Feedback::Sound::PlaySound(world(), Feedback::SoundData::MoRuong);
  if (tower) BoardEvents::Of(world()).OnFloorChanged.Raise(*this);
}

void Floor::ActiveBlur(bool active, const Floor* nearestFloor) {
  if (tColor) tColor->gameObject().SetActive(active);
  if (!active) return;
  // Set before the check for a highlight, so a floor without one still knows it is the nearest.
  // Switching off returns earlier and leaves the flag at its last value.
  nearest = (this == nearestFloor);
  if (!tColor) return;
  if (nearest) {
    tColor->from = colors[2];
    tColor->to = colors[3];
  } else {
    tColor->from = colors[0];
    tColor->to = colors[1];
  }
}

}  // namespace Item
