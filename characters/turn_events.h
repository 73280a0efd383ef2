// The events the rules model told for the drop in play, taken one after another as the board
// plays them: the board's animations only say when each lands (a number changing on screen,
// a sound), the events say what it is.
#pragma once

#include <string>

#include "board/rules_board.h"

namespace Character {

class TurnEvents {
 public:
  // The model's events for `outcome`, the drop read from `board`. Events of the turn before
  // still waiting are given up (logged): the board has moved on from them.
  void Begin(Item::RulesBoard board, Rules::Outcome outcome);
  // The next event of `kind` about `object` (about no object when null), passing over events
  // of other kinds before it; null, with a warning naming what was looked for, when the events
  // do not hold one. Taken events are not handed out again.
  const Rules::Event* Take(Rules::Event::Kind kind, const Item::BaseItem* object);
  // Whether the next event of `kind` (about `object`) is still to come, without taking it.
  bool Holds(Rules::Event::Kind kind, const Item::BaseItem* object) const;
  // The object an event is about.
  Item::BaseItem* ObjectOf(const Rules::Event& event) const { return board_.Object(event.piece); }
  const Item::RulesBoard& board() const { return board_; }
  // The events still to come, as the model writes them.
  std::string Pending() const;
  // How often the board asked for an event the rules had not told: the two out of step.
  int Disagreements() const { return disagreements_; }

 private:
  size_t Find(Rules::Event::Kind kind, const Item::BaseItem* object) const;
  Item::RulesBoard board_;
  std::vector<Rules::Event> events_;
  size_t next_ = 0;
  int disagreements_ = 0;
};

}  // namespace Character
