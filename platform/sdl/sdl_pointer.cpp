/*
 * Turns raw SDL events into pointer input while tracking which source holds the pointer. A press
 * takes hold through Press, later moves and releases are checked against the holder, and the
 * matching release frees it for either source. Moves and releases are not tested against the game
 * area, so a drag may leave it and still end properly.
 */
#include "platform/sdl/sdl_pointer.h"

namespace Engine {

std::optional<PointerInput> SdlPointer::Press(Holder who, Vec2 window, const ScreenMapping& mapping) {
  if (holder_ != Holder::None || !mapping.InGame(window)) return std::nullopt;
  holder_ = who;
  return PointerInput{PointerAction::Press, mapping.FromWindow(window)};
}

std::optional<PointerInput> SdlPointer::Translate(const SDL_Event& e, const ScreenMapping& mapping) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      return Press(Holder::Mouse, {float(e.button.x), float(e.button.y)}, mapping);
    case SDL_MOUSEMOTION:
      // With nothing held the mouse still reports moves, so hovering works; only a holding finger
      // silences it.
      if (e.motion.which == SDL_TOUCH_MOUSEID || holder_ == Holder::Finger) break;
      return PointerInput{PointerAction::Move, mapping.FromWindow({float(e.motion.x), float(e.motion.y)})};
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || holder_ != Holder::Mouse) break;
      holder_ = Holder::None;
      return PointerInput{PointerAction::Release, mapping.FromWindow({float(e.button.x), float(e.button.y)})};
    case SDL_FINGERDOWN: {
      // SDL gives finger positions as fractions of the window, while Press wants window points:
      // 0.5 across an 800 wide window becomes 400.
      auto input =
          Press(Holder::Finger, {e.tfinger.x * mapping.windowWidth, e.tfinger.y * mapping.windowHeight}, mapping);
      // Remembered only when the press was accepted, so a second finger cannot replace the one
      // holding.
      if (input) finger_ = e.tfinger.fingerId;
      return input;
    }
    case SDL_FINGERMOTION:
      if (holder_ != Holder::Finger || e.tfinger.fingerId != finger_) break;
      return PointerInput{PointerAction::Move, mapping.FromNormalized({e.tfinger.x, e.tfinger.y})};
    case SDL_FINGERUP:
      if (holder_ != Holder::Finger || e.tfinger.fingerId != finger_) break;
      holder_ = Holder::None;
      return PointerInput{PointerAction::Release, mapping.FromNormalized({e.tfinger.x, e.tfinger.y})};
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace Engine
