/*
 * Fits the largest centred 9:16 area into a drawable and maps points onto it. ScreenMapping::For
 * computes the box once from the sizes it is given, so a resized window needs a new mapping.
 */
#include "platform/letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight) {
  Letterbox box;
  // The empty box returned here contains no point.
  if (drawableWidth <= 0 || drawableHeight <= 0) return box;
  // Integer products decide which side gets the bands, so an exact 9:16 drawable has none.
  if (static_cast<long>(drawableWidth) * kGameAspectHeight > static_cast<long>(drawableHeight) * kGameAspectWidth) {
    box.height = drawableHeight;
    // For 1920x1080, 30720 > 9720, so the height stays 1080, the width is 607.5 rounded to 608,
    // and x becomes 656.
    box.width =
        std::max(1, static_cast<int>(std::lround(drawableHeight * double(kGameAspectWidth) / kGameAspectHeight)));
  } else {
    box.width = drawableWidth;
    box.height =
        std::max(1, static_cast<int>(std::lround(drawableWidth * double(kGameAspectHeight) / kGameAspectWidth)));
  }
  box.x = (drawableWidth - box.width) / 2;
  box.y = (drawableHeight - box.height) / 2;
  return box;
}

bool Letterbox::Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

// The box's top edge (p.y == y) maps to height, because the game's y runs up.
Vec2 Letterbox::ToScreen(Vec2 p) const { return {p.x - x, height - (p.y - y)}; }

ScreenMapping ScreenMapping::For(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  ScreenMapping m;
  // At least 1, because WindowToDrawable divides by the window size.
  m.windowWidth = std::max(1, windowWidth);
  m.windowHeight = std::max(1, windowHeight);
  m.drawableWidth = std::max(1, drawableWidth);
  m.drawableHeight = std::max(1, drawableHeight);
  m.box = Letterbox::Fit(m.drawableWidth, m.drawableHeight);
  return m;
}

Vec2 ScreenMapping::WindowToDrawable(Vec2 window) const {
  return {window.x * drawableWidth / windowWidth, window.y * drawableHeight / windowHeight};
}

}  // namespace Engine
