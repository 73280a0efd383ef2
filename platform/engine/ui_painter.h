// Draws the UI toolkit's widgets over the world, every canvas in its sort order: each
// widget's image (its drawing fitted into the widget, cut by its fill), its label, then its UI
// skeleton and UI particle burst, faded by the groups' alpha.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace Engine {

// What the painter draws on: a canvas whose view and clip it sets, whose text may be bold or
// regular. It needs no SDL, so the browser backend paints its UI through it too.
class UiPaintCanvas : public Canvas {
 public:
  // The map from the space DrawShapes and DrawText land in to target pixels, y down.
  virtual void SetView(const Affine2& toPixels) = 0;
  // A convex region in target pixels outside which shapes are not drawn; empty draws everywhere.
  virtual void SetClip(std::vector<Vec2> region) = 0;
  virtual void DrawTextIn(std::string_view utf8, const TextStyle& style, const Affine2& toWorld, bool bold) = 0;
  // What follows in the frame is the UI over the world (a canvas may keep the world's
  // picture under it as a layer of its own).
  virtual void BeginUi() {}
};

// `screenToPixels` maps the game's screen pixels (origin lower left, y up) to the target's.
void PaintUi(World& world, UiPaintCanvas& canvas, const Affine2& screenToPixels);

}  // namespace Engine
