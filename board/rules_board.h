// The board in play as the rules model sees it: read at a drop, so the model decides the drop
// from what the board holds now, with the objects its pieces and floors stand for.
#pragma once

#include <vector>

#include "core/level_model.h"
#include "platform/engine/object.h"

namespace Item {

class BaseItem;
class LevelController;

struct RulesBoard {
  Rules::BoardState state;
  std::vector<Engine::Ref<BaseItem>> objects;  // what each piece is on the board

  // The piece `object` is, -1 for none.
  int PieceOf(const BaseItem* object) const;
  BaseItem* Object(int piece) const;
};

// Reads the towers in play, their floors and objects, and the hero (on the floor that holds
// it) with the step count and whether the towers have just moved on.
RulesBoard ReadBoard(const LevelController& level, const BaseItem& hero, int step, bool towerChanged);

}  // namespace Item
