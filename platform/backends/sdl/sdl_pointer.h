// Mouse and finger events as pointer input: window points mapped onto the letterboxed game
// screen, each event named by its source (the mouse or its finger). A press must start
// inside the game area, and the mouse events SDL makes up from touches are dropped so a
// finger never counts twice; which source drives the pointer the input system decides.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/engine/input.h"
#include "platform/engine/letterbox.h"

namespace Engine {

class SdlPointer {
 public:
  std::optional<PointerInput> Translate(const SDL_Event& event, const ScreenMapping& mapping) const;
};

}  // namespace Engine
