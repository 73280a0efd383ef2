#include "core/level_model.h"

#include <algorithm>
#include <stdexcept>

#include "core/game_utils.h"
#include "core/rules.h"

namespace Rules {

using Core::GameUtils;

const char* StatusName(Status status) {
  switch (status) {
    case Status::Ready:
      return "ready";
    case Status::Won:
      return "won";
    case Status::Lost:
      return "lost";
    case Status::Busy:
      return "busy";
  }
  return "?";
}

std::string Move::ToString() const { return std::to_string(towerId) + ":" + std::to_string(floorId); }

const char* KindName(Event::Kind kind) {
  using K = Event::Kind;
  switch (kind) {
    case K::Land:
      return "land";
    case K::HandOver:
      return "hand-over";
    case K::OpenAll:
      return "open-all";
    case K::Fight:
      return "fight";
    case K::Kill:
      return "kill";
    case K::PickUp:
      return "pick-up";
    case K::Rescue:
      return "rescue";
    case K::Arrow:
      return "arrow";
    case K::Dodge:
      return "dodge";
    case K::Done:
      return "done";
    case K::TowerCleared:
      return "tower-cleared";
    case K::BossFight:
      return "boss-fight";
    case K::EndTurn:
      return "end-turn";
    case K::Won:
      return "won";
    case K::Lost:
      return "lost";
  }
  return "?";
}

std::string ToString(const Event& e) {
  using K = Event::Kind;
  std::string out = KindName(e.kind);
  switch (e.kind) {
    case K::Land:
    case K::HandOver:
    case K::OpenAll:
      out += " " + Move{e.tower, e.floor}.ToString();
      break;
    case K::TowerCleared:
      out += " " + std::to_string(e.tower);
      break;
    case K::Fight:
    case K::BossFight:
      out += " " + std::to_string(e.piece) + (e.heroWins ? " hero" : " enemy");
      break;
    case K::Kill:
    case K::PickUp:
    case K::Arrow:
      out += " " + std::to_string(e.piece) + " " + e.text + " " + std::to_string(e.before) + "->" +
             std::to_string(e.after);
      break;
    case K::Lost:
    case K::Won:
      if (e.piece >= 0) out += " " + std::to_string(e.piece);
      break;
    case K::Rescue:
    case K::Dodge:
    case K::Done:
      out += " " + std::to_string(e.piece);
      break;
    case K::EndTurn:
      break;
  }
  return out;
}

std::string ToString(const std::vector<Event>& events) {
  std::string out;
  for (const Event& e : events) {
    if (!out.empty()) out += ", ";
    out += ToString(e);
  }
  return out;
}

const TowerState* BoardState::Tower(int towerId) const {
  for (const TowerState& t : towers)
    if (t.towerId == towerId) return &t;
  return nullptr;
}

const FloorState* BoardState::Floor(int towerId, int floorId) const {
  const TowerState* t = Tower(towerId);
  if (!t) return nullptr;
  for (const FloorState& f : t->floors)
    if (f.floorId == floorId) return &f;
  return nullptr;
}

Move BoardState::HeroPlace() const {
  for (const TowerState& t : towers)
    for (const FloorState& f : t.floors)
      if (f.uid == heroFloor) return {t.towerId, f.floorId};
  return {-1, -1};
}

namespace {

void Erase(std::vector<int>& list, int value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

bool EmptyTower(const TowerState& t) {
  return std::all_of(t.floors.begin(), t.floors.end(), [](const FloorState& f) { return f.EmptyFloor(); });
}

bool HoldsHero(const TowerState& t, int heroFloor) {
  return std::any_of(t.floors.begin(), t.floors.end(), [&](const FloorState& f) { return f.uid == heroFloor; });
}

// Floors renumbered from the bottom after one left or arrived.
void Sort(TowerState& t) {
  for (size_t i = 0; i < t.floors.size(); ++i) t.floors[i].floorId = static_cast<int>(i);
}

// The level controller's choice of the hero's tower and the tower under attack.
void PickTowers(BoardState& s, bool towerChanged) {
  for (int i = static_cast<int>(s.towers.size()) - 1; i >= 0; --i)
    if (!HoldsHero(s.towers[i], s.heroFloor) && EmptyTower(s.towers[i])) s.towers.erase(s.towers.begin() + i);
  s.playerTower = s.towers.empty() ? -1 : s.towers.front().towerId;
  s.targetTower = -1;
  for (const TowerState& t : s.towers)
    if (!EmptyTower(t) && !HoldsHero(t, s.heroFloor)) {
      s.targetTower = t.towerId;
      break;
    }
  s.towerChanged = towerChanged;
}

Event Told(Event::Kind kind, int piece = -1) {
  Event e;
  e.kind = kind;
  e.piece = piece;
  return e;
}

Event At(Event::Kind kind, int tower, int floor) {
  Event e = Told(kind);
  e.tower = tower;
  e.floor = floor;
  return e;
}

Event Faced(Event::Kind kind, int piece, bool heroWins) {
  Event e = Told(kind, piece);
  e.heroWins = heroWins;
  return e;
}

Event Changed(Event::Kind kind, int piece, int before, int after, const std::string& text) {
  Event e = Told(kind, piece);
  e.before = before;
  e.after = after;
  e.text = text;
  return e;
}

// One drop and all that follows it, in the order the game plays it, told as events. Once the
// level is won or lost nothing else counts.
class Turn {
 public:
  Turn(BoardState& state, std::vector<Event>& events) : s_(state), events_(events) {}

  void Drop(int towerId, int floorId) {
    TowerState* tower = TowerById(towerId);
    FloorState* landing = nullptr;
    if (tower)
      for (FloorState& f : tower->floors)
        if (f.floorId == floorId) {
          landing = &f;
          break;
        }
    if (!landing) throw std::invalid_argument("no floor " + Move{towerId, floorId}.ToString() + " is in play");
    if (Rules::TakesDrop(s_, towerId)) {
      Tell(At(Event::Kind::Land, towerId, floorId));
      Land(landing->uid);
    } else {
      EndTurn();  // passed over as empty space: the turn just ends
    }
    if (!Over() && bossPending_) {
      bossPending_ = false;
      FightBoss();
    }
    Settle();
  }

  // The camera has reached the boss's tower.
  void ArriveAtBoss() {
    canDrag_ = true;  // the hero was free; a fight takes it up
    FightBoss();
    Settle();
  }

 private:
  bool Over() const { return s_.status == Status::Won || lost_; }
  // A level ends once: whichever of the win and the hero's death comes first.
  // `by` is the rescue whose freeing wins, -1 for the towers all cleared.
  void Win(int by = -1) {
    if (Over()) return;
    s_.status = Status::Won;
    Tell(Told(Event::Kind::Won, by));
  }
  void Settle() {
    if (s_.status != Status::Won) s_.status = lost_ ? Status::Lost : canDrag_ ? Status::Ready : Status::Busy;
  }
  // `cause` is the piece that ended the hero, -1 for none.
  void Lose(int cause) {
    if (Over()) return;
    lost_ = true;
    Tell(Told(Event::Kind::Lost, cause));
  }
  void EndTurn() {
    canDrag_ = true;
    Tell(Told(Event::Kind::EndTurn));
  }
  void Tell(Event e) { events_.push_back(std::move(e)); }
  const Piece& P(int index) const { return s_.piece(index); }

  TowerState* TowerById(int towerId) {
    for (TowerState& t : s_.towers)
      if (t.towerId == towerId) return &t;
    return nullptr;
  }
  FloorState* FloorByUid(int uid, TowerState** owner = nullptr) {
    for (TowerState& t : s_.towers)
      for (FloorState& f : t.floors)
        if (f.uid == uid) {
          if (owner) *owner = &t;
          return &f;
        }
    return nullptr;
  }
  FloorState* HeroFloor() { return FloorByUid(s_.heroFloor); }

  bool CanAttack(int enemy) const { return Beats(s_.power, P(enemy).stat); }
  // Once the level has ended the power no longer changes. A change of power never kills by
  // itself: a pick-up checks what it left, and so does the turn check.
  void ApplyText(Event::Kind kind, int piece, const std::string& text) {
    if (Over()) return;
    const int before = s_.power;
    s_.power = GameUtils::ApplyStat(s_.power, text);
    Tell(Changed(kind, piece, before, s_.power, text));
  }
  // A pick-up that leaves the hero at 0 or below kills it at once, before the object is done.
  bool PickUpKills(int piece) {
    if (Rules::PickUpKills(s_.power)) Lose(piece);
    return Over();
  }
  void Fight(int enemy, bool heroWins) { Tell(Faced(Event::Kind::Fight, enemy, heroWins)); }

  // The release: the floor hand-over, then the first landing case that matches.
  void Land(int uid) {
    if (uid != s_.heroFloor) {
      s_.heroFloor = uid;
      if (!s_.rewardLevel) UpdateChange(uid);
    }
    FloorState* f = HeroFloor();
    if (OpensAllAtOnce(f->items.size())) {
      AllItemDone(uid);
      return;
    }
    if (!f->items.empty()) {
      int item = f->items.back();
      if (Guarded(P(item).AsItem(), !f->enemies.empty())) {
        FaceEnemy(f->enemies.front());
        return;
      }
      TakeItem(item);
      return;
    }
    if (!f->weapons.empty()) {
      int weapon = f->weapons.front();
      s_.weaponId = P(weapon).AsWeapon();
      ApplyText(Event::Kind::PickUp, weapon, P(weapon).text);
      if (PickUpKills(weapon)) return;
      Done(weapon, false);
      return;
    }
    if (!f->enemies.empty()) {
      // An archer the hero can beat shoots, is dodged and then struck: the same end.
      FaceEnemy(f->enemies.front());
      return;
    }
    EndTurn();
  }

  // The landing's fight: the hero's blow if it beats the enemy, else the enemy's.
  void FaceEnemy(int enemy) {
    target_ = enemy;
    const bool heroWins = CanAttack(enemy);
    Fight(enemy, heroWins);
    if (heroWins)
      Kill(enemy);
    else
      StrikeBack(enemy);
  }

  // A floor of the tower under attack moves to the hero's tower when one is empty; never the
  // floor the hero is landing on.
  void UpdateChange(int landingUid) {
    TowerState* target = TowerById(s_.targetTower);
    TowerState* player = TowerById(s_.playerTower);
    if (!target || !player) return;
    if (target->floors.size() < 2) return;
    auto empty = std::find_if(target->floors.begin(), target->floors.end(),
                              [&](const FloorState& f) { return f.EmptyFloor() && f.uid != landingUid; });
    if (empty == target->floors.end()) return;
    Tell(At(Event::Kind::HandOver, target->towerId, empty->floorId));
    target->floors.erase(empty);
    Sort(*target);
    player = TowerById(s_.playerTower);
    FloorState added;
    added.uid = s_.nextFloorUid++;
    player->floors.insert(player->floors.begin(), std::move(added));
    Sort(*player);
  }

  // Direct pick-ups on landing. A hero left at 0 or below dies before the item is done, so
  // that item can no longer win the level. A worker is done at once, and its turn check
  // decides first (it may win the level); the power the landing then looks at is the one the
  // worker was reached with, as the arrows of that turn check land later.
  void TakeItem(int item) {
    using Data::ItemId;
    const Piece& p = P(item);
    const ItemId id = p.AsItem();
    if (id == ItemId::Worker) {
      const bool powerGone = Rules::PickUpKills(s_.power);
      Tell(Told(Event::Kind::Rescue, item));
      Done(item, false);
      if (powerGone) Lose(item);
      return;
    }
    if (id == ItemId::Potion || id == ItemId::Trap || id == ItemId::Gem || id == ItemId::LevelUp)
      ApplyText(Event::Kind::PickUp, item, p.text);
    if (PickUpKills(item)) return;
    if (Data::IsRescue(id)) Tell(Told(Event::Kind::Rescue, item));
    if (id == ItemId::Potion || id == ItemId::Gem || id == ItemId::LevelUp) Done(item, false);
    if (id == ItemId::Trap || id == ItemId::Princess) Done(item, false);
    if (id == ItemId::Chest) DoneThenWin(item);
  }

  // The hero's blow lands and the enemy's text is taken in; its hiding continues the turn.
  void Kill(int enemy) {
    ApplyText(Event::Kind::Kill, enemy, P(enemy).text);
    target_ = -1;
    Done(enemy, true);
  }

  // An enemy the hero cannot beat strikes, and the blow at the end of its attack kills the
  // hero. An archer's attack looses an arrow first: it strikes as a plain hit (its volley
  // settings do not apply to a blow), then the blow ends the hero.
  void StrikeBack(int enemy) {
    if (P(enemy).Archer()) Arrow(enemy);
    Lose(enemy);
  }

  void Continue(Continuation next) {
    switch (next) {
      case Continuation::EndTurn:
        EndTurn();
        break;
      case Continuation::AttackIfCan:
        if (target_ >= 0 && CanAttack(target_)) {
          Fight(target_, true);
          Kill(target_);
        } else {
          EndTurn();
        }
        break;
    }
  }

  // An object has finished: its floor and tower forget it, then the hero's turn check.
  void Done(int piece, bool canAttackEnemy, bool check = true) {
    TowerState* tower = nullptr;
    FloorState* f = FloorByUid(P(piece).floor, &tower);
    if (f) {
      Erase(f->baseItems, piece);
      Erase(f->enemies, piece);
      Erase(f->bosses, piece);
      Erase(f->items, piece);
      Erase(f->weapons, piece);
      Tell(Told(Event::Kind::Done, piece));
      TowerCheck(*tower);
    }
    if (Over() || !check) return;
    Check(canAttackEnemy);
  }

  // An emptied tower counts only when it is the one the step counter names, and only while
  // the level is still being played.
  void TowerCheck(TowerState& tower) {
    if (Over() || !EmptyTower(tower) || s_.step != tower.towerId) return;
    Event cleared = At(Event::Kind::TowerCleared, tower.towerId, -1);
    s_.step += 1;
    if (s_.step >= s_.maxTower) {
      Tell(std::move(cleared));
      Win();
      return;
    }
    PickTowers(s_, true);  // `tower` may be gone from the row now
    for (const TowerState& t : s_.towers) cleared.towers.push_back(t.towerId);
    cleared.playerTower = s_.playerTower;
    cleared.targetTower = s_.targetTower;
    Tell(std::move(cleared));
    bossPending_ = true;
  }

  // The hero's turn goes on after every finished object; a hero found below 1 while the
  // level is still to be won dies here.
  void Check(bool canAttackEnemy) {
    if (s_.step >= s_.maxTower) {
      Win();
      return;
    }
    if (TurnCheckKills(s_.power)) {
      Lose(-1);
      return;
    }
    FloorState* f = HeroFloor();
    if (!f) return;
    Continuation continuation = Continuation::EndTurn;
    if (!f->enemies.empty()) {
      target_ = f->enemies.front();
      if (canAttackEnemy) continuation = Continuation::AttackIfCan;
    } else if (const int rescue = RescueBesideHero(); rescue >= 0) {
      DelayedPickup(rescue);
      return;
    }
    CheckBowEnemy(continuation);
  }

  // Right after a tower is cleared the volley is skipped once.
  void CheckBowEnemy(Continuation continuation) {
    if (s_.towerChanged) {
      s_.towerChanged = false;
      Continue(continuation);
      return;
    }
    std::vector<int> shooters = Shooters();
    if (shooters.empty()) {
      Continue(continuation);
      return;
    }
    for (size_t i = 0; i + 1 < shooters.size(); ++i) {
      Arrow(shooters[i]);
      if (Over()) return;  // the volley stops with the hero's death
    }
    int last = shooters.back();
    FloorState* hero = HeroFloor();
    const bool onItsFloor = hero && P(last).floor == hero->uid;
    bool canDodge = Dodges(true, onItsFloor, onItsFloor && hero->enemies.front() == last);
    if (canDodge) {
      // The hero dodges and strikes its own target: the first enemy of its floor, which
      // is this archer.
      Tell(Told(Event::Kind::Dodge, last));
      Kill(target_);
      return;
    }
    Arrow(last);
    if (!Over()) Continue(continuation);
  }

  // The target tower's archers in firing order: those not first on their floor come
  // first, the last found first; then those first on their floor, bottom up.
  std::vector<int> Shooters() {
    std::vector<int> order;
    TowerState* target = TowerById(s_.targetTower);
    if (!target) return order;
    for (const FloorState& f : target->floors)
      for (size_t i = 0; i < f.enemies.size(); ++i) {
        if (!P(f.enemies[i]).Archer()) continue;
        if (i != 0)
          order.insert(order.begin(), f.enemies[i]);
        else
          order.push_back(f.enemies[i]);
      }
    return order;
  }

  void Arrow(int archer) { ApplyText(Event::Kind::Arrow, archer, ArrowText(P(archer).text)); }

  // A worker, princess or chest reached from the turn check: the hero runs to it and the
  // level ends once it is done, before any arrow of the turn check it raises can land.
  void DelayedPickup(int item) {
    Tell(Told(Event::Kind::Rescue, item));
    DoneThenWin(item);
  }

  // A rescue that wins once it is done (a chest, or one reached after its guard). The turn
  // check in between still runs: a volley it would start lands after the win, and a rescue it
  // finds beside the hero is run to and freed after the win (nothing of it counts but the
  // freeing).
  void DoneThenWin(int item) {
    Done(item, false, false);
    const int next = Over() ? -1 : RescueBesideHero();
    if (next >= 0) Tell(Told(Event::Kind::Rescue, next));
    Win(item);
    if (next >= 0) Done(next, false, false);
  }

  // The rescue the turn check would run to: the last item of the hero's floor, when no enemy
  // is left there and it is a worker, princess or chest; -1 otherwise.
  int RescueBesideHero() {
    const FloorState* f = HeroFloor();
    if (!f || !f->enemies.empty() || f->items.empty() || !P(f->items.back()).Rescue()) return -1;
    return f->items.back();
  }

  // A floor of more than two items opens all of them at once; none applies its value.
  void AllItemDone(int uid) {
    TowerState* tower = nullptr;
    FloorState* f = FloorByUid(uid, &tower);
    Tell(At(Event::Kind::OpenAll, tower->towerId, f->floorId));
    EndTurn();
    f->items.clear();
    f->baseItems.clear();
    TowerCheck(*tower);
  }

  // The camera has reached the boss tower: the fight runs without a drag.
  void FightBoss() {
    TowerState* target = TowerById(s_.targetTower);
    if (!target || !target->bossTower || target->floors.empty()) return;
    const FloorState& floor0 = target->floors.front();
    if (floor0.bosses.empty()) return;
    int boss = floor0.bosses.front();
    target_ = boss;
    canDrag_ = false;
    const bool heroWins = CanAttack(boss);
    Tell(Faced(Event::Kind::BossFight, boss, heroWins));
    if (!heroWins) {
      // A boss drawn with the archer's look is an archer: its strike looses an arrow first.
      if (P(boss).Archer()) Arrow(boss);
      Lose(boss);
      return;
    }
    ApplyText(Event::Kind::Kill, boss, P(boss).text);
    Done(boss, false);
  }

  BoardState& s_;
  std::vector<Event>& events_;
  int target_ = -1;  // the hero's opponent
  bool canDrag_ = false;
  bool lost_ = false;  // the hero's death has started
  bool bossPending_ = false;
};

FloorState& FloorFor(TowerState& tower, int floorId, int& nextUid) {
  for (FloorState& f : tower.floors)
    if (f.floorId == floorId) return f;
  FloorState f;
  f.uid = nextUid++;
  f.floorId = floorId;
  tower.floors.push_back(std::move(f));
  return tower.floors.back();
}

template <class Id>
int AddPiece(std::vector<Piece>& pieces, Data::ItemKind kind, int id, const Data::Placement<Id>& s, int floorUid) {
  Piece p;
  p.kind = kind;
  p.id = id;
  p.look = kind == Data::ItemKind::Enemy ? s.Weapon : Data::WeaponId::Fists;
  p.text = s.Dame;
  p.stat = GameUtils::Stat(s.Dame);
  p.floor = floorUid;
  pieces.push_back(std::move(p));
  return static_cast<int>(pieces.size()) - 1;
}

}  // namespace

BoardState StartState(const Data::LevelInfo& info) {
  auto pieces = std::make_shared<std::vector<Piece>>();
  BoardState s;
  int maxTower = 0;
  for (const auto& e : info.enemies) maxTower = std::max(maxTower, e.Tower);
  for (const auto& i : info.item) maxTower = std::max(maxTower, i.Tower);
  const int count = maxTower + 1 + (info.boss.empty() ? 0 : 1);
  for (int i = 0; i < count; ++i) s.towers.push_back(TowerState{i, false, {}});
  s.maxTower = count;

  FloorState heroFloor;
  heroFloor.uid = s.nextFloorUid++;
  s.towers[0].floors.push_back(heroFloor);
  s.heroFloor = heroFloor.uid;
  s.power = GameUtils::Stat(info.player.at(0).Dame);

  for (const auto& e : info.enemies) {
    FloorState& f = FloorFor(s.towers.at(e.Tower), e.Floor, s.nextFloorUid);
    int k = AddPiece(*pieces, Data::ItemKind::Enemy, Data::Index(e.id), e, f.uid);
    f.enemies.push_back(k);
    f.baseItems.insert(f.baseItems.begin(), k);
  }
  if (!info.boss.empty()) {
    TowerState& last = s.towers.back();
    last.bossTower = true;
    FloorState f;
    f.uid = s.nextFloorUid++;
    int k = AddPiece(*pieces, Data::ItemKind::Boss, Data::Index(Data::BossLook(info.boss[0].id)), info.boss[0], f.uid);
    f.bosses.push_back(k);
    f.baseItems.push_back(k);
    last.floors.push_back(std::move(f));
  }
  for (const auto& w : info.weapon) {
    FloorState& f = FloorFor(s.towers.at(w.Tower), w.Floor, s.nextFloorUid);
    int k = AddPiece(*pieces, Data::ItemKind::Weapon, Data::Index(w.id), w, f.uid);
    f.weapons.push_back(k);
    f.baseItems.push_back(k);
  }
  for (const auto& i : info.item) {
    FloorState& f = FloorFor(s.towers.at(i.Tower), i.Floor, s.nextFloorUid);
    int k = AddPiece(*pieces, Data::ItemKind::Item, Data::Index(i.id), i, f.uid);
    if (Data::IsRescue(i.id)) {
      f.baseItems.insert(f.baseItems.begin(), k);
      f.items.insert(f.items.begin(), k);
    } else {
      f.baseItems.push_back(k);
      f.items.push_back(k);
    }
  }
  s.rewardLevel = info.RewardLevel();
  for (TowerState& t : s.towers)
    if (!t.bossTower)
      std::stable_sort(t.floors.begin(), t.floors.end(),
                       [](const FloorState& a, const FloorState& b) { return a.floorId < b.floorId; });
  s.pieces = std::move(pieces);
  PickTowers(s, false);
  return s;
}

std::vector<Move> CandidateMoves(const BoardState& state) {
  std::vector<Move> moves;
  auto add = [&](int towerId) {
    const TowerState* t = state.Tower(towerId);
    if (!t) return;
    for (const FloorState& f : t->floors) {
      Move m{towerId, f.floorId};
      if (std::find(moves.begin(), moves.end(), m) == moves.end()) moves.push_back(m);
    }
  };
  add(state.targetTower);
  add(state.playerTower);
  add(state.HeroPlace().towerId);
  return moves;
}

bool Consumes(const BoardState& state, const Move& move) {
  const FloorState* f = state.Floor(move.towerId, move.floorId);
  return f && f->Actionable();
}

namespace {
void RequireReady(const BoardState& state) {
  if (state.status != Status::Ready)
    throw std::invalid_argument(std::string("the level is ") + StatusName(state.status) + "; no drop is taken");
}
}  // namespace

bool TakesDrop(const BoardState& s, int towerId) {
  return towerId == s.targetTower || towerId == s.playerTower || towerId == s.HeroPlace().towerId;
}

Outcome MeetBoss(BoardState& state) {
  RequireReady(state);
  Outcome out;
  Turn(state, out.events).ArriveAtBoss();
  out.power = state.power;
  out.status = state.status;
  return out;
}

Outcome Miss(BoardState& state) {
  RequireReady(state);
  return {state.power, state.status, {Event{}}};
}

Outcome Apply(BoardState& state, int towerId, int floorId) {
  RequireReady(state);
  Outcome out;
  Turn(state, out.events).Drop(towerId, floorId);
  out.power = state.power;
  out.status = state.status;
  return out;
}

std::string Key(const BoardState& s) {
  std::string key;
  auto put = [&](int v) {
    key += std::to_string(v);
    key += ',';
  };
  put(s.power);
  put(s.step);
  put(s.towerChanged);
  put(s.playerTower);
  put(s.targetTower);
  put(static_cast<int>(s.status));
  put(s.HeroPlace().towerId);
  for (const TowerState& t : s.towers) {
    key += 'T';
    put(t.towerId);
    // A floor whose objects left only its list of anchors makes the order of empty floors
    // matter to which floor is handed over next; keep them all then.
    bool odd =
        std::any_of(t.floors.begin(), t.floors.end(), [](const FloorState& f) { return f.EmptyFloor() && !f.Blank(); });
    for (const FloorState& f : t.floors) {
      if (f.Blank() && !odd) continue;
      key += f.uid == s.heroFloor ? 'H' : 'F';
      for (const auto* list : {&f.baseItems, &f.enemies, &f.bosses, &f.items, &f.weapons}) {
        for (int k : *list) put(k);
        key += '|';
      }
    }
  }
  return key;
}

}  // namespace Rules
