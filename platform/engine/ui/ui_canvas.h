// A root of screen-space UI: its widgets are laid out in reference pixels (1080x1920,
// origin at the centre, y up) and the whole is scaled to fit the screen and centred.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace Engine {

constexpr Vec2 kReferenceResolution{1080, 1920};

// How the reference area lands on a screen: uniform scale, the whole area on screen, centred.
// A screen of another shape shows more than the reference area on two sides: what covers the
// screen or keeps to its edges (ScreenAnchor) reaches there.
struct CanvasFit {
  float scale = 1;
  Vec2 center;  // screen pixels of the reference origin
  Vec2 screenSize;  // in pixels

  static CanvasFit ForScreen(int screenWidth, int screenHeight);
  Vec2 ReferenceToScreen(Vec2 reference) const { return center + reference * scale; }
  Vec2 ScreenToReference(Vec2 screen) const;
  // The reference area on screen.
  Rect ScreenArea() const;
  // The whole screen in reference pixels (around the reference area).
  Rect VisibleReference() const;
  // The screen less the insets (screen pixels from each edge), in reference pixels.
  Rect SafeReference(const World::Insets& insets) const;
};

class UiCanvas : public Component {
 public:
  // Canvases draw in ascending order; the one drawn last is on top and gets the pointer first.
  int sortOrder = 0;

  CanvasFit fit() const;
  Vec2 ReferenceToScreen(Vec2 reference) const { return fit().ReferenceToScreen(reference); }
  Vec2 ScreenToReference(Vec2 screen) const { return fit().ScreenToReference(screen); }

  // The canvas an object's UI belongs to: the nearest one on it or above it.
  static UiCanvas* Of(const Object& object);

 protected:
  // A world with UI routes presses to it first.
  void Awake() override;
};

}  // namespace Engine
