/*
 * Works out which pixels a frame has to redraw, makes the keys kept meshes are found by, and times
 * and draws a frame of a world. For redrawing, the header's ChangedRects calls the helpers in
 * order: CoverRects joins opaque areas, CutByCovers takes them out of each changed box,
 * AddChangedRect gathers the rest into a few rectangles and TakeInDrawnWhole grows those last.
 * Where they take a shortcut, a rectangle ends up larger than needed, not smaller.
 */
#include "platform/engine/frame.h"

#include <functional>

#include "platform/engine/camera.h"

namespace Engine {
namespace {

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Tells a true match from a hash collision, so a Shape field that changes pixels has to be
// compared here and mixed into ContentHash; otherwise a mesh made for the old value would be drawn
// again.
bool SameShape(const Shape& a, const Shape& b) {
  return a.kind == b.kind && a.center == b.center && a.size == b.size && a.cornerRadius == b.cornerRadius &&
         a.rotation == b.rotation && a.points == b.points && SameColor(a.fill, b.fill) &&
         SameColor(a.outline, b.outline) && a.outlineWidth == b.outlineWidth;
}

}  // namespace

uint64_t ContentHash(const std::vector<Shape>& shapes) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](uint32_t w) { h = (h ^ w) * 0x9E3779B97F4A7C15ull; };
  auto addFloat = [&add](float v) {
    uint32_t w;
    std::memcpy(&w, &v, sizeof w);
    add(w);
  };
  auto addColor = [&addFloat](Color c) { addFloat(c.r), addFloat(c.g), addFloat(c.b), addFloat(c.a); };
  for (const Shape& s : shapes) {
    add(static_cast<uint32_t>(s.kind));
    addFloat(s.center.x), addFloat(s.center.y), addFloat(s.size.x), addFloat(s.size.y);
    addFloat(s.cornerRadius), addFloat(s.rotation), addFloat(s.outlineWidth);
    addColor(s.fill), addColor(s.outline);
    for (Vec2 p : s.points) addFloat(p.x), addFloat(p.y);
    add(static_cast<uint32_t>(s.points.size()));
  }
  // The low bits of a product depend only on the low bits of its factors, so the high half is
  // folded in.
  return h ^ (h >> 32);
}

bool SameShapes(const std::vector<Shape>& a, const std::vector<Shape>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameShape);
}

// The root of the determinant's size: a map stretching 2 by 8 gives 4, and so does its mirror
// image, whose determinant is negative.
float AreaScale(const Affine2& map) { return std::sqrt(std::fabs(map.a * map.d - map.b * map.c)); }

MeshKey MeshKey::For(const std::vector<Shape>& shapes, const Affine2& toPixels) {
  // Widths (outlines, the soft edge) follow the map's area scale; curves are cut for its
  // longest axis, so a stretched drawing stays round.
  return {ContentHash(shapes), ScaleStep(AreaScale(toPixels)), ScaleStep(MaxStretch(toPixels))};
}

size_t MeshKeyHash::operator()(const MeshKey& k) const {
  uint64_t h = k.content;
  h ^= std::hash<int>()(k.scale * 4099 + k.stretch) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

bool PixelRect::Overlaps(const PixelRect& o) const { return !Intersection(o).Empty(); }

PixelRect PixelRect::Intersection(const PixelRect& o) const {
  if (Empty() || o.Empty()) return {};
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Rectangles that only touch share no pixel: x from 0 to 10 against 10 to 20 gives x1 == x0, so
  // empty.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
  // An empty rectangle must not count, or its corner would drag the union out to it.
  if (o.Empty()) return *this;
  if (Empty()) return o;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect CallBox(float x0, float y0, float x1, float y1) {
  // Clamped before the cast, as converting a float outside int's range is undefined. Corners at
  // 2.3 and 5.7 give 1 and 7, so a width of 6.
  auto low = [](float p) { return static_cast<int>(std::clamp(std::floor(p), -1e6f, 1e6f)) - 1; };
  auto high = [](float p) { return static_cast<int>(std::clamp(std::ceil(p), -1e6f, 1e6f)) + 1; };
  return {low(x0), low(y0), high(x1) - low(x0), high(y1) - low(y0)};
}

void AddChangedRect(std::vector<PixelRect>& rects, PixelRect r, size_t most) {
  constexpr long kCheapWaste = 32 * 32;  // fewer calls are worth this many pixels
  // The pixels a merge would draw that neither rectangle needs.
  auto waste = [](const PixelRect& a, const PixelRect& b) {
    return a.Union(b).Area() - (a.Area() + b.Area() - a.Intersection(b).Area());
  };
  for (;;) {
    size_t best = rects.size();
    long bestWaste = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
      long w = waste(rects[i], r);
      if (best == rects.size() || w < bestWaste) best = i, bestWaste = w;
    }
    // Two 10 by 10 squares side by side with a gap of 10 have a 30 by 10 union, 100 pixels wasted,
    // so they merge. A full list merges whatever the waste. Each merge takes one entry out, so the
    // loop ends.
    if (best == rects.size() || (bestWaste > kCheapWaste && rects.size() < most)) {
      rects.push_back(r);
      return;
    }
    // Merged, it may now reach another: take it out and add the union again.
    r = rects[best].Union(r);
    rects.erase(rects.begin() + static_cast<long>(best));
  }
}

std::vector<CoverRect> CoverRects(const std::vector<DrawCall>& calls, const std::vector<char>& matched, size_t begin,
                                  size_t end, const PixelRect& area) {
  std::vector<CoverRect> covers;
  end = std::min({end, calls.size(), matched.size()});
  for (size_t k = begin; k < end; ++k) {
    if (!matched[k]) continue;
    const PixelRect c = calls[k].cover.Intersection(area);
    if (c.Empty()) continue;
    // A picture's tiles come row by row: a tile goes on its row's rectangle, and a row,
    // once the next begins, on the rectangle of the rows above it.
    if (!covers.empty()) {
      PixelRect& row = covers.back().rect;
      if (row.y == c.y && row.h == c.h && row.x + row.w == c.x) {
        row.w += c.w;
        continue;
      }
      if (covers.size() >= 2) {
        PixelRect& above = covers[covers.size() - 2].rect;
        if (above.x == row.x && above.w == row.w && above.y + above.h == row.y) {
          above.h += row.h;
          covers.pop_back();
        }
      }
    }
    // `k` is the earliest call in the rectangle and joining keeps it, so CutByCovers uses a cover
    // only when all its tiles come after the box's call.
    covers.push_back({k, c});
  }
  if (covers.size() >= 2) {
    PixelRect &above = covers[covers.size() - 2].rect, &row = covers.back().rect;
    if (above.x == row.x && above.w == row.w && above.y + above.h == row.y) {
      above.h += row.h;
      covers.pop_back();
    }
  }
  return covers;
}

bool CutByCovers(const PixelRect& box, size_t at, const std::vector<CoverRect>& covers, std::vector<PixelRect>& pieces) {
  // Past this many pieces a box is left as cut so far: it only draws more than it needs.
  constexpr size_t kMostPieces = 16;
  const size_t start = pieces.size();
  pieces.push_back(box);
  bool hid = false;
  for (const CoverRect& cover : covers) {
    // Covers starting at or before `at` are passed over, as paint laid down earlier hides nothing
    // above it.
    if (cover.first <= at || !cover.rect.Overlaps(box)) continue;
    const PixelRect& c = cover.rect;
    for (size_t i = start; i < pieces.size();) {
      const PixelRect p = pieces[i];
      const PixelRect in = p.Intersection(c);
      if (in.Empty()) {
        ++i;
        continue;
      }
      // One piece becomes at most four, a gain of three: with 13 pieces a cut is still made, with
      // 14 it stops.
      if (pieces.size() - start + 3 > kMostPieces) return hid;
      hid = true;
      pieces.erase(pieces.begin() + static_cast<long>(i));
      // What is left: the rows above and below the cover, and its rows' parts either side.
      const PixelRect left[4] = {{p.x, p.y, p.w, in.y - p.y},
                                 {p.x, in.y + in.h, p.w, p.y + p.h - (in.y + in.h)},
                                 {p.x, in.y, in.x - p.x, in.h},
                                 {in.x + in.w, in.y, p.x + p.w - (in.x + in.w), in.h}};
      // Stepping `i` past each insertion leaves it on the next piece not yet tried against this
      // cover.
      for (const PixelRect& l : left)
        if (!l.Empty()) pieces.insert(pieces.begin() + static_cast<long>(i++), l);
    }
  }
  return hid;
}

// Passes repeat until one changes nothing, as growing for one picture can reach another already
// passed over. Growth is cut to `area`, so it ends.
void TakeInDrawnWhole(std::vector<PixelRect>& rects, const std::vector<DrawCall>& calls, const PixelRect& area) {
  for (PixelRect& r : rects)
    for (bool grown = true; grown;) {
      grown = false;
      for (const DrawCall& d : calls) {
        if (!d.drawnWhole || !d.box.Overlaps(r)) continue;
        PixelRect u = r.Union(d.box.Intersection(area));
        if (u == r) continue;
        r = u;
        grown = true;
      }
    }
}

double FrameBudget(const World& world) {
  int rate = world.time().targetFrameRate;
  // A rate of 0 or less falls back to 60, about 0.0167 seconds a frame.
  return 1.0 / (rate > 0 ? rate : kDefaultFrameRate);
}

float FrameClock::Tick(const World& world, double nowSeconds) {
  // A negative `last_` means there is no frame to measure from, so the caller's clock must not go
  // below zero.
  double dt = last_ >= 0 ? nowSeconds - last_ : FrameBudget(world);
  last_ = nowSeconds;
  // A clock that steps back gives 0, and a stall of 0.25 seconds gives 0.1.
  return static_cast<float>(std::clamp(dt, 0.0, double(kMaxFrameTime)));
}

Color FrameBackground(World& world) {
  Camera* cam = Camera::main(world);
  return cam ? cam->background : kBandColor;
}

void DrawFrame(World& world, UiPaintCanvas& canvas, const Affine2& screenToTarget) {
  // With no main camera the world is skipped and the UI still drawn. The view has to be set before
  // DrawWorld, which is given no map of its own, while PaintUi takes `screenToTarget` directly.
  if (Camera* cam = Camera::main(world)) {
    canvas.SetView(screenToTarget * WorldToScreen(*cam, world.screenWidth(), world.screenHeight()));
    DrawWorld(world, canvas);
  }
  canvas.BeginUi();
  PaintUi(world, canvas, screenToTarget);
}

}  // namespace Engine
