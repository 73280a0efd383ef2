#include "characters/turn_events.h"

#include "platform/engine/log.h"

namespace Character {

void TurnEvents::Begin(Item::RulesBoard board, Rules::Outcome outcome) {
  if (next_ < events_.size())
    Engine::Log::Warning("The board moved on before these events were played: " + Pending());
  board_ = std::move(board);
  events_ = std::move(outcome.events);
  next_ = 0;
}

size_t TurnEvents::Find(Rules::Event::Kind kind, const Item::BaseItem* object) const {
  const int piece = board_.PieceOf(object);
  if (object && piece < 0) return events_.size();
  for (size_t i = next_; i < events_.size(); ++i)
    if (events_[i].kind == kind && events_[i].piece == piece) return i;
  return events_.size();
}

bool TurnEvents::Holds(Rules::Event::Kind kind, const Item::BaseItem* object) const {
  return Find(kind, object) < events_.size();
}

const Rules::Event* TurnEvents::Take(Rules::Event::Kind kind, const Item::BaseItem* object) {
  const size_t at = Find(kind, object);
  if (at == events_.size()) {
    ++disagreements_;
    Engine::Log::Error(std::string("The rules told no ") + Rules::KindName(kind) +
                         " here; still to come: " + (Pending().empty() ? "nothing" : Pending()));
    return nullptr;
  }
  next_ = at + 1;
  return &events_[at];
}

std::string TurnEvents::Pending() const {
  return Rules::ToString(std::vector<Rules::Event>(events_.begin() + static_cast<long>(next_), events_.end()));
}

}  // namespace Character
