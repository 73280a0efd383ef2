// The rules of a level as a discrete model: the board as the hero sees it between drags,
// and what one drop does once every fight, pick-up, arrow and tower change has run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/level_data.h"

namespace Rules {

// Where a level stands after a drop. Busy: the hero can no longer be dragged, yet the
// level is neither won nor lost, and nothing more happens: a lock. No drop leads there;
// it is kept so that a fault shows as what it is.
enum class Status { Ready, Won, Lost, Busy };

const char* StatusName(Status status);

// One object placed by the level data; it never changes during play.
struct Piece {
  Data::ItemKind kind = Data::ItemKind::Enemy;
  int id = 0;                                   // the number of what it is, read by its kind below
  Data::WeaponId look = Data::WeaponId::Fists;  // what an enemy carries; Fists otherwise
  std::string text;
  int stat = 0;   // the number of the text
  int floor = 0;  // uid of the floor it stands on

  Data::EnemyId AsEnemy() const { return static_cast<Data::EnemyId>(id); }  // an enemy's or a boss's look
  Data::ItemId AsItem() const { return static_cast<Data::ItemId>(id); }
  Data::WeaponId AsWeapon() const { return static_cast<Data::WeaponId>(id); }
  // An archer's strike looses an arrow first, a boss wearing the archer's look too.
  bool Archer() const {
    return (kind == Data::ItemKind::Enemy || kind == Data::ItemKind::Boss) && Data::IsArcher(AsEnemy());
  }
  bool Rescue() const { return kind == Data::ItemKind::Item && Data::IsRescue(AsItem()); }
};

// A floor in play. The lists hold indices into the level's pieces, in the board's orders.
struct FloorState {
  int uid = 0;                 // the model's own name, stable for the whole level
  int floorId = 0;             // the board's name at this moment
  std::vector<int> baseItems;  // anchor order; empty means the floor counts as empty
  std::vector<int> enemies;
  std::vector<int> bosses;
  std::vector<int> items;
  std::vector<int> weapons;

  bool EmptyFloor() const { return baseItems.empty(); }
  // Something a landing acts on: a boss is fought only from the camera's arrival.
  bool Actionable() const { return !enemies.empty() || !items.empty() || !weapons.empty(); }
  // Nothing at all is left here.
  bool Blank() const { return baseItems.empty() && !Actionable(); }
};

struct TowerState {
  int towerId = 0;
  bool bossTower = false;
  std::vector<FloorState> floors;  // bottom first
};

// How the hero's turn goes on once the last arrow of a volley has hit.
enum class Continuation : unsigned char {
  EndTurn,      // the hero may be dragged again
  AttackIfCan,  // the hero strikes its target if it can, else may be dragged again
};

// A drop of the hero on a floor, named as the board names it when the drop is made.
struct Move {
  int towerId = 0;
  int floorId = 0;

  bool operator==(const Move&) const = default;
  std::string ToString() const;  // "T:F"
};

// The whole board between two drags.
struct BoardState {
  std::shared_ptr<const std::vector<Piece>> pieces;
  std::vector<TowerState> towers;  // the towers still in play, in row order
  int maxTower = 0;                // the number of towers the level was built with
  bool rewardLevel = false;
  int power = 0;
  Data::WeaponId weaponId = Data::WeaponId::Fists;
  int heroFloor = -1;  // uid of the floor the hero stands on; -1 once it has been taken away
  int step = 1;
  bool towerChanged = false;
  int playerTower = -1;  // towerId, -1 for none
  int targetTower = -1;
  int nextFloorUid = 0;
  Status status = Status::Ready;

  const Piece& piece(int index) const { return (*pieces)[index]; }
  const TowerState* Tower(int towerId) const;
  const FloorState* Floor(int towerId, int floorId) const;
  // The tower and floor the hero stands on, as the board names them; {-1, -1} when hidden.
  Move HeroPlace() const;
};

// One thing a drop makes happen, in the order it happens. The game plays these one after
// another, each waiting for its animation; the solver and the checker read only the outcome.
struct Event {
  enum class Kind : unsigned char {
    Land,          // the hero stands on floor `floor` of tower `tower`, as named at the drop
    HandOver,      // floor `floor` of tower `tower` (the one under attack) moved to the hero's tower
    OpenAll,       // the floor the hero stands on opened all its items at once
    Fight,         // the hero and `piece` face each other; `heroWins` says who strikes
    Kill,          // the hero's blow lands on `piece` and takes in its text: power `before` -> `after`
    PickUp,        // item or weapon `piece` is taken in: power `before` -> `after`
    Rescue,        // worker, princess or chest `piece` is freed
    Arrow,         // archer `piece`'s arrow lands on the hero: power `before` -> `after`
    Dodge,         // the hero dodges the last shot of the volley, from `piece`, and strikes it
    Done,          // `piece` has finished and left its floor
    TowerCleared,  // tower `tower` was emptied in its turn; unless that won, `towers` are those
                   // left in play, `playerTower` the hero's and `targetTower` the one attacked
    BossFight,     // the camera has reached boss `piece`; `heroWins` says who strikes
    EndTurn,       // the hero may be dragged again
    Won,   // `piece` is the rescue whose freeing wins, -1 for the towers all cleared
    Lost,  // `piece` is what ended the hero; -1 for the turn check finding it without power
  };
  Kind kind = Kind::EndTurn;
  int piece = -1;
  int tower = -1;
  int floor = -1;
  int before = 0;
  int after = 0;
  std::string text;  // the stat text applied (a change of power)
  bool heroWins = false;
  std::vector<int> towers;
  int playerTower = -1;
  int targetTower = -1;

  // A change of the hero's power.
  bool ChangesPower() const { return kind == Kind::Kill || kind == Kind::PickUp || kind == Kind::Arrow; }
  bool operator==(const Event&) const = default;
};

const char* KindName(Event::Kind kind);
// "kill 3 +5 10->15", "won", "hand-over 1:0": for logs and test messages.
std::string ToString(const Event& event);
std::string ToString(const std::vector<Event>& events);

struct Outcome {
  int power = 0;
  Status status = Status::Ready;
  std::vector<Event> events;  // what the drop made happen, in order
};

// The board right after the level is built and the first target is chosen. Throws
// StatParseError for a text that does not read and std::out_of_range for a placement the
// build could not make, as the level build would stop there.
BoardState StartState(const Data::LevelInfo& info);

// The floors a player sees and can drop on: the target tower's, then the hero's tower's,
// bottom first.
std::vector<Move> CandidateMoves(const BoardState& state);

// Whether a drop on this floor can change anything but the floors' places.
bool Consumes(const BoardState& state, const Move& move);

// Whether a floor of tower `towerId` takes the hero: the tower under attack's and the hero's own.
bool TakesDrop(const BoardState& state, int towerId);

// A release over no floor that takes the drop (empty space, or a floor of a tower that is
// neither under attack nor the hero's): the turn ends and nothing else changes. Throws
// std::invalid_argument when the level is over.
Outcome Miss(BoardState& state);

// Drops the hero on floor `floorId` of tower `towerId` (any tower in play) and runs every
// consequence; a floor of a tower that does not take drops counts as a Miss. Throws
// std::invalid_argument when the level is over or no such floor is in
// play.
Outcome Apply(BoardState& state, int towerId, int floorId);

// The camera has reached the boss's tower: the boss fight, which runs without a drag (Apply
// runs it at the end of the drop that cleared the tower before). Nothing when the tower under
// attack holds no boss. Throws std::invalid_argument when the level is over.
Outcome MeetBoss(BoardState& state);

// A text equal for boards whose futures are the same: empty floors, whose places only
// rename floors, are left out.
std::string Key(const BoardState& state);

}  // namespace Rules
