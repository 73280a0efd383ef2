// The events the rules model told for the drop in play, taken one after another as the board
// plays them: the board's animations only say when each lands (a number changing on screen,
// a sound), the events say what it is. The board decides nothing of the rules itself: which
// landing case, who wins a fight, which archers shoot, who dodges, when the hero dies and when
// the level is won all come from here.
#pragma once

#include <string>
#include <vector>

#include "board/rules_board.h"

namespace Character {

class TurnEvents {
 public:
  // The model's events for `outcome`, the drop read from `board`. Events of the turn before
  // still waiting are given up (logged): the board has moved on from them.
  void Begin(Item::RulesBoard board, Rules::Outcome outcome);

  // The next event the board is to play, passing over those it only marks (an object done, the
  // turn's end); null when none is left.
  const Rules::Event* Next() const;
  // The next event when it is of `kind` about `object` (about no object when null), else
  // null. The `Any` forms take any object.
  const Rules::Event* Next(Rules::Event::Kind kind, const Item::BaseItem* object) const;
  const Rules::Event* NextAny(Rules::Event::Kind kind) const;
  // The same, taken: it is not handed out again. `Take` is for what the board must find
  // there; when it is not, the board and the rules are out of step, which is logged and
  // counted.
  const Rules::Event* Take(Rules::Event::Kind kind, const Item::BaseItem* object);
  const Rules::Event* TakeIf(Rules::Event::Kind kind, const Item::BaseItem* object);
  const Rules::Event* TakeAny(Rules::Event::Kind kind);
  // The archers of the volley that comes next, in the order they shoot (the last one dodged
  // when `lastDodged`); none when no volley comes.
  std::vector<Item::BaseItem*> Volley(bool& lastDodged) const;

  // The object an event is about.
  Item::BaseItem* ObjectOf(const Rules::Event& event) const { return board_.Object(event.piece); }
  // The events still to come, as the model writes them.
  std::string Pending() const;
  // How often the board asked for an event the rules had not told: the two out of step.
  int Disagreements() const { return disagreements_; }

 private:
  size_t NextAt() const;
  const Rules::Event* TakeAt(const Rules::Event* e);
  Item::RulesBoard board_;
  std::vector<Rules::Event> events_;
  size_t next_ = 0;
  int disagreements_ = 0;
};

}  // namespace Character
