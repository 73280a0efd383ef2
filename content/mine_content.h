// The mine panel as the home scene holds it: six slots (gold, gold, gold, diamond, ruby,
// ruby), the worker and princess templates with their rigs and digging sound, the pool,
// the counters, play and home, the effects and the tutorial hand.
#pragma once

#include <memory>
#include <vector>

#include "mine/mine_info.h"
#include "platform/engine/audio.h"
#include "platform/engine/object.h"

namespace Mines {
class PanelMine;
}

namespace Content {

// The slot list, in screen order.
std::vector<Mines::MineInfo> MineSlots();
// A pick-axe strike on rock, one strike per loop, in time with the digging animation.
std::shared_ptr<Engine::AudioClip> DiggingSound();
// Builds the panel hidden under `parent` (a UI canvas); `home` is the home screen's panel,
// shown again when the mine closes.
Mines::PanelMine* BuildMinePanel(Engine::Object& parent, Engine::Object& home);

}  // namespace Content
