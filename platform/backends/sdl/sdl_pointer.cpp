/*
 * Turns one SDL event at a time into at most one press, move or release in game coordinates,
 * keeping nothing between calls. Only presses are tested against the game area; moves and releases
 * pass wherever they land, so a drag that leaves the area still reports its release.
 */
#include "platform/backends/sdl/sdl_pointer.h"

namespace Engine {
namespace {

bool LeftButtonOfTheMouse(const SDL_MouseButtonEvent& b) {
  return b.which != SDL_TOUCH_MOUSEID && b.button == SDL_BUTTON_LEFT;
}

}  // namespace

std::optional<PointerInput> SdlPointer::Translate(const SDL_Event& e, const ScreenMapping& mapping) const {
  const PointerSource mouse = PointerSource::Mouse();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      Vec2 at{float(e.button.x), float(e.button.y)};
      if (!LeftButtonOfTheMouse(e.button) || !mapping.InGame(at)) break;
      return PointerInput{PointerAction::Press, mapping.FromWindow(at), mouse};
    }
    case SDL_MOUSEMOTION:
      // No button is tested here, so a mouse that only hovers also gives moves.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      return PointerInput{PointerAction::Move, mapping.FromWindow({float(e.motion.x), float(e.motion.y)}), mouse};
    case SDL_MOUSEBUTTONUP:
      if (!LeftButtonOfTheMouse(e.button)) break;
      return PointerInput{PointerAction::Release, mapping.FromWindow({float(e.button.x), float(e.button.y)}), mouse};
    case SDL_FINGERDOWN: {
      // SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide is
      // 400, the window point InGame tests.
      Vec2 at{e.tfinger.x * mapping.windowWidth, e.tfinger.y * mapping.windowHeight};
      if (!mapping.InGame(at)) break;
      return PointerInput{PointerAction::Press, mapping.FromWindow(at), PointerSource::Finger(e.tfinger.fingerId)};
    }
    case SDL_FINGERMOTION:
      return PointerInput{PointerAction::Move, mapping.FromNormalized({e.tfinger.x, e.tfinger.y}),
                          PointerSource::Finger(e.tfinger.fingerId)};
    case SDL_FINGERUP:
      return PointerInput{PointerAction::Release, mapping.FromNormalized({e.tfinger.x, e.tfinger.y}),
                          PointerSource::Finger(e.tfinger.fingerId)};
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace Engine
