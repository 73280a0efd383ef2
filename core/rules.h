// The rules a move is decided by, each in one place: the fight, an archer's arrow, a pick-up,
// the hero's death, a floor of many items, a guarded rescue, the dodge and the power reward.
// The rules model (and through it the solver, check-levels and the tests) and the game on the
// board both decide by these; changing one changes both.
#pragma once

#include <cstddef>
#include <string>

#include "core/kinds.h"

namespace Rules {

// A fight is won only with strictly more power: equal power loses.
constexpr bool Beats(int power, int opponentPower) { return power > opponentPower; }

// What an archer's arrow applies to the hero: the archer's text with every "+" made a "-"
// (an archer of +4 takes 4; one of x2 doubles).
std::string ArrowText(std::string archerText);

// A pick-up (an item or a weapon) that leaves the power at 0 or below kills the hero at once,
// before the object is done. So does one reached at 0 or below.
constexpr bool PickUpKills(int powerAfter) { return powerAfter <= 0; }

// The turn check that follows every object done kills a hero below 1 while the level is still
// to be won. An arrow or the power reward never kills by itself: the next landing decides.
constexpr bool TurnCheckKills(int power) { return power < 1; }

// A stat text lowers whatever power takes it (-8, ÷2, ×0): what marks a harmful item.
bool Lowers(const std::string& text);

// The power reward doubles the power, wrapping in 32 bits as all power arithmetic does.
int Doubled(int power);

// A floor of more than two items opens them all at once, none applying its value; the floor
// then counts as empty.
constexpr bool OpensAllAtOnce(std::size_t items) { return items > 2; }

// A worker, princess or chest on a floor that holds an enemy is guarded: the landing fights
// the guard, and the rescue follows the guard's fall.
constexpr bool Guarded(Data::ItemId item, bool floorHoldsAnEnemy) { return Data::IsRescue(item) && floorHoldsAnEnemy; }

// Only the last shot of a volley can be dodged, and only when the hero stands on that archer's
// floor with the archer first among its enemies; the hero then strikes it.
constexpr bool Dodges(bool lastShot, bool heroOnItsFloor, bool firstOnItsFloor) {
  return lastShot && heroOnItsFloor && firstOnItsFloor;
}

}  // namespace Rules
