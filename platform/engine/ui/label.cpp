/*
 * Finds the font size at which a label's estimated text extent fits its box.
 */
#include "platform/engine/ui/label.h"

#include <algorithm>

namespace Engine {

float Label::FittedFontSize(Vec2 box) const {
  if (!shrinkToFit || text.empty() || fontSize <= 0) return fontSize;
  TextStyle style;
  style.fontSize = fontSize;
  style.outlineColor = outlineColor;
  style.outlineWidth = outlineWidth;
  const Vec2 extent = EstimateTextExtent(text, style);
  float scale = 1;
  // The tighter axis wins: text 400 wide in a 300 box scales by 0.75, so size 48 becomes 36.
  if (extent.x > box.x && extent.x > 0) scale = std::min(scale, box.x / extent.x);
  if (extent.y > box.y && extent.y > 0) scale = std::min(scale, box.y / extent.y);
  return fontSize * scale;
}

}  // namespace Engine
