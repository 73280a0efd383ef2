// Draws the UI toolkit's widgets over the world, every canvas in its sort order: each
// widget's image (its drawing fitted into the widget, cut by its fill), its label, then its UI
// skeleton and UI particle burst, faded by the groups' alpha.
#pragma once

#include "platform/render.h"
#include "platform/world.h"

namespace Engine {

class SdlCanvas;

// `screenToPixels` maps the game's screen pixels (origin lower left, y up) to the target's.
void PaintUi(World& world, SdlCanvas& canvas, const Affine2& screenToPixels);

}  // namespace Engine
