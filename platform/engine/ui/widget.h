// The rectangle of a UI element: a size in reference pixels around its centre. Its place
// is the object's local position, in reference pixels from the parent's centre, y up.
// Scales along the parent chain apply; rotation does not, so rectangles stay axis-aligned.
#pragma once

#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace Engine {

class UiCanvas;

// The least a control takes presses over each way, in reference pixels: 44 CSS pixels on a
// 360-pixel-wide phone.
constexpr float kMinTouchSize = 132;

// A widget is also the pointer handler of last resort: a raycast target with no
// interactive element on it or above it takes the press and does nothing with it, so
// the press does not fall through to whatever lies below.
class Widget : public Component, public PointerHandler {
 public:
  Vec2 size{100, 100};  // width, height
  // Blocks the pointer even without an interactive element (buttons, toggles and drag
  // items are targets anyway).
  bool raycastTarget = false;

  UiCanvas* canvas() const;
  // In the canvas's reference pixels (origin at the canvas centre).
  Vec2 CanvasCenter() const;
  Vec2 CanvasScale() const;
  Rect CanvasRect() const;
  // In screen pixels, origin at the lower left (outside any canvas: the reference rectangle).
  Rect ScreenRect() const;
  // Where a control on this widget takes presses and clicks: ScreenRect, grown around its
  // centre to at least kMinTouchSize each way, as fingertips are broad.
  Rect TouchRect() const;

  // A press that only landed here does not keep other fingers from the pointer.
  bool KeepsPointer() const override { return false; }
};

// Points between an object's local space (where its children's positions live) and the
// reference space of its canvas.
Vec2 LocalToCanvas(const Object& space, Vec2 local);
Vec2 CanvasToLocal(const Object& space, Vec2 canvasPoint);

}  // namespace Engine
