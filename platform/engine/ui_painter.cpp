/*
 * Paints the collected UI elements in list order, so later ones cover earlier ones. Element
 * rectangles come in screen pixels with y up; each painter maps its own content to that space, and
 * the view carries it on to the target's pixels. Each painter sets the view for itself, while
 * PaintImage also takes its clip away again so that later parts are not cut. Image, label and
 * skeleton colours are multiplied by the element's tint and faded by its alpha.
 */
#include "platform/engine/ui_painter.h"

#include <cmath>
#include <vector>

#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/ui_particle_effect.h"
#include "platform/engine/ui/ui_skeleton.h"
#include "platform/engine/ui/ui_tree.h"
#include "platform/engine/ui/widget.h"

namespace Engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Clip regions are given in target pixels, not through the view, so the corners are mapped here.
// They go around the rectangle in order, which keeps the polygon convex.
std::vector<Vec2> RectRegion(Rect r, const Affine2& toPixels) {
  return {toPixels.Apply({r.x, r.y}), toPixels.Apply({r.x + r.w, r.y}), toPixels.Apply({r.x + r.w, r.y + r.h}),
          toPixels.Apply({r.x, r.y + r.h})};
}

// The shown part of a radial fill as convex wedges of at most a quarter turn each,
// sweeping clockwise from the top; each reaches well past the rectangle's corners.
std::vector<std::vector<Vec2>> RadialRegions(Rect r, float amount, const Affine2& toPixels) {
  Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  // The full diagonal, twice the distance from centre to corner. The straight edges between points
  // cut inside the circle, but not that far: for 30 by 40 the reach is 50, the edges stay at least
  // 46 away and the corners lie at 25.
  float reach = std::hypot(r.w, r.h);
  auto at = [&](float degrees) {
    float t = degrees * kDegToRad;
    return toPixels.Apply({c.x + reach * std::cos(t), c.y + reach * std::sin(t)});
  };
  float sweep = 360 * amount;
  // An amount of 0.6 sweeps 216 degrees in 3 pieces of 72: from 90 to 18, to -54, to -126. One
  // region for the whole sweep would not be convex.
  int pieces = static_cast<int>(std::ceil(sweep / 90));
  std::vector<std::vector<Vec2>> regions;
  for (int i = 0; i < pieces; ++i) {
    float from = 90 - sweep * i / pieces, to = 90 - sweep * (i + 1) / pieces;
    regions.push_back({toPixels.Apply(c), at(from), at((from + to) * 0.5f), at(to)});
  }
  return regions;
}

void PaintImage(const UiElement& e, UiPaintCanvas& canvas, const Affine2& screenToPixels) {
  const Image& image = *e.image;
  const Drawing* d = image.drawing();
  // The native size is divided by below, so an empty drawing has to stop here.
  if (!d || d->nativeSize.x <= 0 || d->nativeSize.y <= 0) return;
  float amount = image.GetFillAmount();
  if (amount <= 0) return;
  // Drawings have their pivot at the centre of their native box.
  Rect content = image.ContentRect(e.screenRect);
  // Scales about the centre: a 50 by 20 drawing in a 100 by 40 content box at (10, 10) is doubled
  // and centred on (60, 30).
  Affine2 toScreen{content.w / d->nativeSize.x, 0, 0, content.h / d->nativeSize.y, content.x + content.w * 0.5f,
                   content.y + content.h * 0.5f};
  Color tint = Faded(Multiply(image.color, e.tint), e.alpha);
  canvas.SetView(screenToPixels);
  if (amount >= 1) {
    canvas.DrawShapes(d->shapes, toScreen, tint);
  } else if (image.fillMethod == FillMethod::Horizontal) {
    canvas.SetClip(RectRegion(image.VisibleRect(e.screenRect), screenToPixels));
    canvas.DrawShapes(d->shapes, toScreen, tint);
  } else {
    // The whole drawing is drawn once per wedge, since a clip holds a single convex region.
    for (auto& region : RadialRegions(content, amount, screenToPixels)) {
      canvas.SetClip(std::move(region));
      canvas.DrawShapes(d->shapes, toScreen, tint);
    }
  }
  canvas.SetClip({});
}

void PaintLabel(const UiElement& e, UiPaintCanvas& canvas, const Affine2& screenToPixels) {
  const Label& label = *e.label;
  if (label.text.empty()) return;
  TextStyle style;
  const Vec2 box{e.screenRect.w / e.screenScale, e.screenRect.h / e.screenScale};
  // Fitting happens in the label's own reference pixels: a box 300 screen pixels wide at scale 1.5
  // is fitted as 200, and a font size of 20 then becomes 30. At scale zero the box is not finite,
  // so it is not used and the size comes to 0.
  style.fontSize = (e.screenScale > 0 ? label.FittedFontSize(box) : label.fontSize) * e.screenScale;
  style.color = Faded(Multiply(label.color, e.tint), e.alpha);
  style.outlineColor = Faded(Multiply(label.outlineColor, e.tint), e.alpha);
  style.outlineWidth = label.outlineWidth * e.screenScale;
  style.alignment = label.alignment;
  const Rect& r = e.screenRect;
  float x = label.alignment == TextAlignment::Left    ? r.x
            : label.alignment == TextAlignment::Right ? r.x + r.w
                                                      : r.x + r.w * 0.5f;
  canvas.SetView(screenToPixels);
  // The style is already in screen pixels, so the placement keeps a scale of 1.
  canvas.DrawTextIn(label.text, style, Affine2::TRS({x, r.y + r.h * 0.5f}, 0, {1, 1}), label.bold);
}

// The rig's origin at the widget's centre, mirrored with the widget.
void PaintSkeleton(const UiElement& e, UiPaintCanvas& canvas, const Affine2& screenToPixels) {
  UiSkeleton& figure = *e.skeleton;
  if (!figure.HasUiContent()) return;
  const Rect& r = e.screenRect;
  // Only the sign of x is taken from here, since screenScale has lost it. The size on both axes
  // comes from screenScale, so uneven scales do not stretch the rig.
  Vec2 mirror = e.widget->CanvasScale();
  float unit = figure.pixelsPerUnit * e.screenScale;
  Affine2 toScreen{mirror.x < 0 ? -unit : unit, 0, 0, unit, r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  canvas.SetView(screenToPixels);
  figure.ForEachUiSlot(toScreen, [&](const SlotView& s) {
    canvas.DrawShapes(s.data.shapes, s.toSpace, Faded(Multiply(s.tint, e.tint), e.alpha));
  });
}

// Particles live in the canvas's reference pixels (the canvas root's space).
void PaintParticles(const UiElement& e, UiPaintCanvas& canvas, const Affine2& screenToPixels) {
  if (!e.particles->HasUiContent()) return;
  CanvasFit fit = e.canvas->fit();
  Vec2 root = e.canvas->transform().position().xy();
  // Takes the canvas root's position out, so a particle at the root lands on the fit's centre:
  // with scale 2, root x 10 and centre x 100 the offset is 80, and 10 * 2 + 80 = 100.
  Affine2 toScreen{fit.scale, 0, 0, fit.scale, fit.center.x - root.x * fit.scale, fit.center.y - root.y * fit.scale};
  // Draw takes only the canvas, so the map to the screen goes into the view here.
  canvas.SetView(screenToPixels * toScreen);
  e.particles->Draw(canvas);
}

}  // namespace

void PaintUi(World& world, UiPaintCanvas& canvas, const Affine2& screenToPixels) {
  for (const UiElement& e : CollectUi(world)) {
    // Skipped for painting only; hit tests still see a fully faded element.
    if (e.alpha <= 0) continue;
    if (e.image) PaintImage(e, canvas, screenToPixels);
    if (e.label) PaintLabel(e, canvas, screenToPixels);
    if (e.skeleton) PaintSkeleton(e, canvas, screenToPixels);
    if (e.particles) PaintParticles(e, canvas, screenToPixels);
  }
}

}  // namespace Engine
