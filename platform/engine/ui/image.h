// A sprite widget: a named drawing from the sprite library, tinted, optionally kept at its
// own aspect, and partly shown through a fill amount (loading bars, timers).
#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/shape.h"
#include "platform/engine/tween.h"

namespace Engine {

enum class FillMethod {
  Horizontal,  // shown from the left edge to fillAmount of the width
  Radial360,   // shown as a clockwise sweep from the top through fillAmount of a turn
};

class Image : public Component, public FillTarget, public ColorTarget {
 public:
  std::string sprite;  // name in the world's SpriteLibrary; empty draws nothing
  Color color;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;  // fit the drawing's own aspect inside the widget, centred

  float GetFillAmount() const override { return fillAmount_; }
  void SetFillAmount(float amount) override;  // clamped to 0..1
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  // The drawing named by `sprite`, or nullptr.
  const Drawing* drawing() const;
  // Sizes the widget on this object to the drawing's native size. False (and nothing
  // changed) without a drawing or a widget.
  bool SetNativeSize();
  // Where the drawing goes inside the widget's rectangle (any space: reference or screen).
  Rect ContentRect(Rect widgetRect) const;
  // The part of the content shown at the current fill: a horizontal fill clips the right
  // side; a radial fill keeps the whole rectangle and leaves the sweep to the renderer.
  Rect VisibleRect(Rect widgetRect) const;

 private:
  float fillAmount_ = 1;
};

}  // namespace Engine
