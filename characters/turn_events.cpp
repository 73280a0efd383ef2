/*
 * Walks the told events with a single cursor, next_. The lookups pass over markers without moving
 * it, so peeking can be repeated freely; only TakeAt moves it on. Begin replaces both the board
 * and the events, so an event pointer handed out earlier must not be kept across it.
 */
#include "characters/turn_events.h"

#include "platform/engine/log.h"

namespace Character {

using Kind = Rules::Event::Kind;

namespace {
// What the board marks without playing it: an object done and the turn's end come about on
// the board by themselves as it plays the rest.
bool Marker(Kind kind) { return kind == Kind::Done || kind == Kind::EndTurn; }
}  // namespace

// The old events are checked before they are replaced; leftover markers alone raise no warning.
void TurnEvents::Begin(Item::RulesBoard board, Rules::Outcome outcome) {
  if (Next()) Engine::Log::Warning("The board moved on before these events were played: " + Pending());
  board_ = std::move(board);
  events_ = std::move(outcome.events);
  next_ = 0;
}

// Gives events_.size() when only markers are left. With Done, EndTurn, Arrow and next_ at 0 it
// gives 2.
size_t TurnEvents::NextAt() const {
  size_t at = next_;
  while (at < events_.size() && Marker(events_[at].kind)) ++at;
  return at;
}

const Rules::Event* TurnEvents::Next() const {
  const size_t at = NextAt();
  return at < events_.size() ? &events_[at] : nullptr;
}

const Rules::Event* TurnEvents::NextAny(Kind kind) const {
  const Rules::Event* e = Next();
  return e && e->kind == kind ? e : nullptr;
}

const Rules::Event* TurnEvents::Next(Kind kind, const Item::BaseItem* object) const {
  const Rules::Event* e = NextAny(kind);
  if (!e) return nullptr;
  const int piece = board_.PieceOf(object);
  // A real object with a negative piece stops here, since it could otherwise match an event about
  // no object.
  if (object && piece < 0) return nullptr;
  return e->piece == piece ? e : nullptr;
}

// `e` must point into events_, as its index comes from pointer subtraction. Taking index 2 sets
// next_ to 3, which also uses up any markers before it; null leaves the cursor alone.
const Rules::Event* TurnEvents::TakeAt(const Rules::Event* e) {
  if (e) next_ = static_cast<size_t>(e - events_.data()) + 1;
  return e;
}

const Rules::Event* TurnEvents::TakeIf(Kind kind, const Item::BaseItem* object) {
  return TakeAt(Next(kind, object));
}

const Rules::Event* TurnEvents::TakeAny(Kind kind) { return TakeAt(NextAny(kind)); }

const Rules::Event* TurnEvents::Take(Kind kind, const Item::BaseItem* object) {
  if (const Rules::Event* e = TakeIf(kind, object)) return e;
  // The cursor has not moved, so the event the rules do tell next is still on offer.
  ++disagreements_;
  Engine::Log::Error(std::string("The board played a ") + Rules::KindName(kind) +
                     " the rules did not tell; they tell next: " + (Next() ? Pending() : std::string("nothing")));
  return nullptr;
}

// Only looks ahead, taking nothing. Arrow, Done, Arrow, Dodge gives three archers with
// `lastDodged` true; whatever follows the dodge belongs to a later step.
std::vector<Item::BaseItem*> TurnEvents::Volley(bool& lastDodged) const {
  std::vector<Item::BaseItem*> archers;
  lastDodged = false;
  for (size_t at = NextAt(); at < events_.size(); ++at) {
    const Rules::Event& e = events_[at];
    if (Marker(e.kind)) continue;
    if (e.kind != Kind::Arrow && e.kind != Kind::Dodge) break;
    archers.push_back(board_.Object(e.piece));
    if (e.kind == Kind::Dodge) {
      lastDodged = true;
      break;
    }
  }
  return archers;
}

std::string TurnEvents::Pending() const {
  return Rules::ToString(std::vector<Rules::Event>(events_.begin() + static_cast<long>(next_), events_.end()));
}

}  // namespace Character
