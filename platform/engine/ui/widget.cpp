/*
 * Turns a widget's size and its chain of local positions and scales into rectangles, first in
 * reference pixels, then on the screen. The walks up the parents stop below the object that
 * carries a UiCanvas, so the canvas root's own position and scale do not count. Nothing is cached.
 */
#include "platform/engine/ui/widget.h"

#include <cmath>
#include <vector>

#include "platform/engine/ui/ui_canvas.h"

namespace Engine {
namespace {

bool IsCanvasRoot(const Object& o) { return o.GetComponent<UiCanvas>() != nullptr; }

Vec2 ScaleOf(const Object& o) {
  Vec3 s = o.transform().localScale();
  return {s.x, s.y};
}

// A zero scale has no inverse; the point collapses to 0 on that axis instead of becoming infinite.
float SafeDivide(float a, float b) { return b == 0 ? 0.0f : a / b; }

}  // namespace

Vec2 LocalToCanvas(const Object& space, Vec2 local) {
  Vec2 p = local;
  for (const Object* o = &space; o && !IsCanvasRoot(*o); o = o->parent()) {
    Vec2 s = ScaleOf(*o);
    // Scale first, then move: x = 10 in an object at 5 with scale 2 becomes 25 in its parent.
    p = o->transform().localPosition().xy() + Vec2{p.x * s.x, p.y * s.y};
  }
  return p;
}

Vec2 CanvasToLocal(const Object& space, Vec2 canvasPoint) {
  std::vector<const Object*> chain;  // from `space` up to just below the canvas
  for (const Object* o = &space; o && !IsCanvasRoot(*o); o = o->parent()) chain.push_back(o);
  Vec2 p = canvasPoint;
  // Undoes LocalToCanvas from the outermost object inwards, so 25 goes back to (25 - 5) / 2 = 10.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Vec2 s = ScaleOf(**it);
    Vec2 d = p - (*it)->transform().localPosition().xy();
    p = {SafeDivide(d.x, s.x), SafeDivide(d.y, s.y)};
  }
  return p;
}

UiCanvas* Widget::canvas() const { return UiCanvas::Of(gameObject()); }

Vec2 Widget::CanvasCenter() const { return LocalToCanvas(gameObject(), {0, 0}); }

Vec2 Widget::CanvasScale() const {
  Vec2 scale{1, 1};
  for (const Object* o = &gameObject(); o && !IsCanvasRoot(*o); o = o->parent()) {
    Vec2 s = ScaleOf(*o);
    scale = {scale.x * s.x, scale.y * s.y};
  }
  return scale;
}

Rect Widget::CanvasRect() const {
  Vec2 c = CanvasCenter();
  Vec2 s = CanvasScale();
  // A mirrored widget (negative scale) still covers the same area.
  float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

Rect Widget::ScreenRect() const {
  Rect r = CanvasRect();
  UiCanvas* c = canvas();
  if (!c) return r;
  CanvasFit fit = c->fit();
  Vec2 lowerLeft = fit.ReferenceToScreen({r.x, r.y});
  return {lowerLeft.x, lowerLeft.y, r.w * fit.scale, r.h * fit.scale};
}

Rect Widget::TouchRect() const {
  Rect t = ScreenRect();
  UiCanvas* c = canvas();
  const float least = kMinTouchSize * (c ? c->fit().scale : 1.0f);
  // A width of 100 against a least of 132 moves the left edge by 16 and leaves the centre in
  // place.
  if (t.w < least) t = {t.x - (least - t.w) * 0.5f, t.y, least, t.h};
  if (t.h < least) t = {t.x, t.y - (least - t.h) * 0.5f, t.w, least};
  return t;
}

}  // namespace Engine
