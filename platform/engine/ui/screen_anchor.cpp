/*
 * Recomputes an element's position, or its size when covering, from the layout recorded on waking.
 * Apply needs that record, so Awake has to run first.
 */
#include "platform/engine/ui/screen_anchor.h"

#include <algorithm>

#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

namespace Engine {

void ScreenAnchor::Awake() {
  laidOut_ = transform().localPosition();
  if (const Widget* w = GetComponent<Widget>()) laidOutSize_ = w->size;
}

void ScreenAnchor::Apply() {
  const UiCanvas* canvas = UiCanvas::Of(gameObject());
  if (!canvas) return;
  const CanvasFit fit = canvas->fit();
  const Vec2 half = kReferenceResolution * 0.5f;
  // Starts from the recorded position, not the current one, so repeated calls do not add up.
  Vec3 at = laidOut_;
  if (cover) {
    Widget* w = GetComponent<Widget>();
    Rect visible = fit.VisibleReference();
    if (w && laidOutSize_.x > 0 && laidOutSize_.y > 0) {
      // A 1080x1920 widget on a 1080x2400 view grows by 1.25 to 1350x2400; the 1.0 keeps it from
      // shrinking.
      float grow = std::max({1.0f, visible.w / laidOutSize_.x, visible.h / laidOutSize_.y});
      Vec2 size = laidOutSize_ * grow;
      if (!(w->size == size)) w->size = size;
    }
  } else {
    const Rect safe = fit.SafeReference(world().safeInsets());
    // How far each edge of the safe area lies beyond the reference area's (inside it: negative).
    if (edge.x > 0) at.x += safe.x + safe.w - half.x;
    if (edge.x < 0) at.x += safe.x + half.x;
    if (edge.y > 0) at.y += safe.y + safe.h - half.y;
    if (edge.y < 0) at.y += safe.y + half.y;
  }
  // Writes only on a difference, as this runs after every update.
  if (!(transform().localPosition() == at)) transform().setLocalPosition(at);
}

}  // namespace Engine
