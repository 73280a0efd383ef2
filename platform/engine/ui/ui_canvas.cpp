/*
 * Maps between screen pixels and centred reference pixels, and finds the canvas an object belongs
 * to. The fit is computed from the world's screen size at each call, so a resize needs no notice.
 */
#include "platform/engine/ui/ui_canvas.h"

#include <algorithm>

#include "platform/engine/ui/ui_tree.h"
#include "platform/engine/world.h"

namespace Engine {

CanvasFit CanvasFit::ForScreen(int screenWidth, int screenHeight) {
  CanvasFit f;
  // The smaller ratio keeps the whole area visible: a 540x1200 screen gives min(0.5, 0.625) = 0.5,
  // with 120 pixels spare above and below.
  f.scale = std::min(screenWidth / kReferenceResolution.x, screenHeight / kReferenceResolution.y);
  f.center = {screenWidth * 0.5f, screenHeight * 0.5f};
  f.screenSize = {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  return f;
}

Rect CanvasFit::VisibleReference() const { return SafeReference({}); }

Rect CanvasFit::SafeReference(const World::Insets& insets) const {
  Vec2 lowerLeft = ScreenToReference({insets.left, insets.bottom});
  Vec2 upperRight = ScreenToReference({screenSize.x - insets.right, screenSize.y - insets.top});
  // Insets larger than the screen give a zero size, not a negative one.
  return {lowerLeft.x, lowerLeft.y, std::max(0.0f, upperRight.x - lowerLeft.x), std::max(0.0f, upperRight.y - lowerLeft.y)};
}

Vec2 CanvasFit::ScreenToReference(Vec2 screen) const {
  // A screen with a zero side has scale 0, which cannot be divided by.
  if (scale == 0) return {};
  Vec2 d = screen - center;
  return {d.x / scale, d.y / scale};
}

Rect CanvasFit::ScreenArea() const {
  Vec2 size = kReferenceResolution * scale;
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

void UiCanvas::Awake() { InstallUiHitTest(world()); }

CanvasFit UiCanvas::fit() const { return CanvasFit::ForScreen(world().screenWidth(), world().screenHeight()); }

UiCanvas* UiCanvas::Of(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<UiCanvas>()) return c;
  return nullptr;
}

}  // namespace Engine
