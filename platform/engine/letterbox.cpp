/*
 * Fits the game's area into a drawable and converts window points into it. ScreenMapping::For
 * stores the sizes and the fitted box, which the point conversions then read, so a resize needs a
 * new mapping.
 */
#include "platform/engine/letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight) {
  Letterbox box;
  // The box stays 0 by 0 and contains no point.
  if (drawableWidth <= 0 || drawableHeight <= 0) return box;
  const long w = drawableWidth, h = drawableHeight;
  box.width = drawableWidth;
  box.height = drawableHeight;
  // Integer products decide which side gets the bands, so a drawable of either limit has none.
  if (w * kWidestAspectHeight > h * kWidestAspectWidth) {
    // Example: 1920x1080 is too wide (7680 > 3240), so the width becomes 810 and x 555. At
    // 1080x2700 the other branch gives height 2520 and y 90.
    box.width = std::max(
        1, static_cast<int>(std::lround(drawableHeight * double(kWidestAspectWidth) / kWidestAspectHeight)));
  } else if (w * kTallestAspectHeight < h * kTallestAspectWidth) {
    box.height = std::max(
        1, static_cast<int>(std::lround(drawableWidth * double(kTallestAspectHeight) / kTallestAspectWidth)));
  }
  box.x = (drawableWidth - box.width) / 2;
  box.y = (drawableHeight - box.height) / 2;
  return box;
}

// The right and bottom edges are outside, so a box of width 810 at x = 555 ends before 1365.
bool Letterbox::Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

Vec2 Letterbox::ToScreen(Vec2 p) const { return {p.x - x, height - (p.y - y)}; }

ScreenMapping ScreenMapping::For(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  ScreenMapping m;
  // At least 1 each, so WindowToDrawable never divides by zero.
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
