// Mouse and finger events as the game's one pointer: window points mapped onto the
// letterboxed game screen. A press must start inside the game area; while one source
// (the mouse or a finger) holds the pointer the others are ignored, and the mouse events
// SDL makes up from touches are dropped so a finger never counts twice.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input.h"
#include "platform/letterbox.h"

namespace Engine {

class SdlPointer {
 public:
  std::optional<PointerInput> Translate(const SDL_Event& event, const ScreenMapping& mapping);
  bool held() const { return holder_ != Holder::None; }

 private:
  enum class Holder { None, Mouse, Finger };
  std::optional<PointerInput> Press(Holder who, Vec2 window, const ScreenMapping& mapping);
  Holder holder_ = Holder::None;
  SDL_FingerID finger_ = 0;
};

}  // namespace Engine
