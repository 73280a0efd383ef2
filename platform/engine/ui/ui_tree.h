// The UI as renderers and the pointer see it: every widget of every active canvas in
// draw order, and hit tests that pick the topmost one under a screen point.
//
// Draw order: canvases by ascending sort order (equal orders keep scene order), then each
// canvas's tree depth first, parents before children, later siblings over earlier ones.
// An item being dragged is drawn over the rest of its canvas.
#pragma once

#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace Engine {

class UiCanvas;
class Widget;
class Image;
class Label;
class UiSkeleton;
class UiParticleEffect;

struct UiElement {
  UiCanvas* canvas = nullptr;
  Widget* widget = nullptr;
  // What to draw on the widget, image first; either may be missing.
  const Image* image = nullptr;
  const Label* label = nullptr;
  // Figures and bursts painted with the UI, over the widget's image and label; either may be missing.
  UiSkeleton* skeleton = nullptr;
  const UiParticleEffect* particles = nullptr;
  Rect screenRect;
  // Where it takes presses: its rectangle, grown around its centre for a control smaller than
  // a fingertip (Widget::TouchRect).
  Rect touchRect;
  float screenScale = 1;     // screen pixels per local reference pixel (for font sizes, outlines)
  float alpha = 1;           // the groups' cascaded alpha; graphic colours multiply on top
  Color tint{1, 1, 1, 1};    // the dimmed look of unusable buttons and toggles, cascaded
  bool pressTarget = false;  // takes presses (nothing above it turns raycasts off)
  bool dropTarget = false;   // can receive a dragged item: a press target or a drop container
};

std::vector<UiElement> CollectUi(World& world);

enum class RaycastFor { Press, Drop };

// The topmost widget under a screen point that is a target of the given kind, optionally
// only on one canvas and ignoring one object's subtree; nullptr if none.
Widget* UiRaycast(World& world, Vec2 screen, RaycastFor purpose, const UiCanvas* only = nullptr,
                  const Object* exclude = nullptr);

// Who gets a press at a screen point: the nearest enabled pointer handler on the topmost
// widget or above it within its canvas, else the widget itself (which only blocks).
// Nullptr when no widget is hit, so the press may go to the world.
PointerHandler* UiHitTest(World& world, Vec2 screen);

// Routes the world's presses through UiHitTest (canvases do this when they wake).
void InstallUiHitTest(World& world);

}  // namespace Engine
