/*
 * Turns vector shapes into triangles and works out the pixel size and placement of text. Both
 * shape paths start from LocalContour, which gives an outline in the shape's own units with curves
 * cut finely enough for a given stretch. Tessellate maps that outline to pixels and returns
 * hard-edged fill and outline lists, while TessellateSmooth only scales it and builds an indexed
 * mesh whose edges fade to clear. Repeated points are removed once the outline is in pixels,
 * because the corner arithmetic needs a direction for each edge. No state is kept between calls.
 */
#include "platform/engine/tessellator.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180;
constexpr int kMaxSegments = 256;
// Points closer than this (pixels) are one point.
constexpr float kSamePoint = 1e-3f;
// Longest miter, in half widths, before a sharp corner is cut short.
constexpr float kMiterLimit = 4;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 v) { return std::sqrt(Dot(v, v)); }
// A zero vector stays zero instead of dividing by zero.
Vec2 Normalized(Vec2 v) {
  float l = Length(v);
  return l > 0 ? v * (1 / l) : Vec2{};
}

// Shoelace sum over the edges, starting with the closing one from last to first. It is positive
// when the corners run counter-clockwise with y up, and callers use the sign to accept either
// winding.
float SignedArea(const std::vector<Vec2>& p) {
  float area = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += Cross(p[j], p[i]);
  return area * 0.5f;
}

// Points of an elliptic arc about `c`, `from` to `to` degrees, both ends included.
void AppendArc(std::vector<Vec2>& out, Vec2 c, float rx, float ry, float from, float to, int segments) {
  for (int i = 0; i <= segments; ++i) {
    float t = (from + (to - from) * i / segments) * kDegToRad;
    out.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
  }
}

// Each point is compared with the last one kept, not with its neighbour, so a run of tiny steps
// cannot slip through whole. The second loop does the same across the closing edge, since contours
// do not store their first point twice.
void RemoveRepeats(std::vector<Vec2>& p) {
  std::vector<Vec2> kept;
  kept.reserve(p.size());
  for (Vec2 v : p)
    if (kept.empty() || Length(v - kept.back()) > kSamePoint) kept.push_back(v);
  while (kept.size() > 1 && Length(kept.front() - kept.back()) <= kSamePoint) kept.pop_back();
  p = std::move(kept);
}

std::vector<Vec2> RectPoints(const Shape& s, float stretch) {
  float hw = std::fabs(s.size.x) * 0.5f, hh = std::fabs(s.size.y) * 0.5f;
  // The radius cannot pass half the shorter side: a 10 by 4 rect with radius 5 gets 2. The arcs on
  // its short sides then meet in one point, and that repeat is left for RemoveRepeats.
  float r = std::clamp(s.cornerRadius, 0.0f, std::min(hw, hh));
  std::vector<Vec2> p;
  if (r <= 0)
    return {{s.center.x + hw, s.center.y - hh},
            {s.center.x + hw, s.center.y + hh},
            {s.center.x - hw, s.center.y + hh},
            {s.center.x - hw, s.center.y - hh}};
  int segments = CurveSegments(r * stretch, 90);
  float ix = hw - r, iy = hh - r;
  AppendArc(p, {s.center.x + ix, s.center.y + iy}, r, r, 0, 90, segments);
  AppendArc(p, {s.center.x - ix, s.center.y + iy}, r, r, 90, 180, segments);
  AppendArc(p, {s.center.x - ix, s.center.y - iy}, r, r, 180, 270, segments);
  AppendArc(p, {s.center.x + ix, s.center.y - iy}, r, r, 270, 360, segments);
  return p;
}

std::vector<Vec2> EllipsePoints(const Shape& s, float stretch) {
  float rx = std::fabs(s.size.x) * 0.5f, ry = std::fabs(s.size.y) * 0.5f;
  if (rx <= 0 || ry <= 0) return {};
  std::vector<Vec2> p;
  // The larger radius sets the cut, so the flatter direction gets at least as many chords as it
  // needs.
  AppendArc(p, s.center, rx, ry, 0, 360, CurveSegments(std::max(rx, ry) * stretch, 360));
  p.pop_back();  // the closing point repeats the first
  return p;
}

// Size.x is the full thickness and the two points are the centres of the round ends. Only the two
// half circles are added; the straight sides are the edges joining them. When the points coincide
// the angle is taken as 0 and the result is a circle.
std::vector<Vec2> CapsulePoints(const Shape& s, float stretch) {
  float r = std::fabs(s.size.x) * 0.5f;
  if (s.points.size() < 2 || r <= 0) return {};
  Vec2 p0 = s.points[0], p1 = s.points[1];
  Vec2 d = p1 - p0;
  float angle = Length(d) > 0 ? std::atan2(d.y, d.x) / kDegToRad : 0;
  int segments = CurveSegments(r * stretch, 180);
  std::vector<Vec2> p;
  AppendArc(p, p1, r, r, angle - 90, angle + 90, segments);
  AppendArc(p, p0, r, r, angle + 90, angle + 270, segments);
  return p;
}

// Rects and ellipses turn about their own centre before the drawing's map applies.
void RotateAbout(std::vector<Vec2>& p, Vec2 c, float degrees) {
  if (degrees == 0) return;
  float cs = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
  for (Vec2& v : p) {
    Vec2 d = v - c;
    v = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
  }
}

// With the triangle's winding as orientation, a point is inside when it lies on the inner side of
// all three edges. Points on an edge count as inside, so they block an ear.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float orientation) {
  return Cross(b - a, p - a) * orientation >= 0 && Cross(c - b, p - b) * orientation >= 0 &&
         Cross(a - c, p - c) * orientation >= 0;
}

}  // namespace

int CurveSegments(float radiusPixels, float sweepDegrees) {
  float sweep = std::fabs(sweepDegrees) * kDegToRad;
  // Fewest chords that still read as a curve: one per 45 degrees.
  int least = std::max(1, static_cast<int>(std::ceil(sweep / (kPi / 4))));
  // Also keeps the acos argument below between 0 and 1 and a zero radius out of the division.
  if (radiusPixels <= kCurveTolerance) return least;
  // A chord spanning an angle s strays from its arc by r * (1 - cos(s / 2)); setting that equal to
  // the tolerance gives the widest step allowed. Larger radii thus get more chords, never fewer
  // than the least: 2 for a quarter turn, 8 for a full one.
  float step = 2 * std::acos(1 - kCurveTolerance / radiusPixels);
  int n = static_cast<int>(std::ceil(sweep / step));
  return std::clamp(n, least, kMaxSegments);
}

// The square root of the area scale, a single factor for lengths under an uneven map: stretching 4
// by 1 gives 2.
float MapScale(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

namespace {

// A shape's outline in its own units, curves cut for `stretch` pixels per unit.
std::vector<Vec2> LocalContour(const Shape& shape, float stretch) {
  std::vector<Vec2> p;
  switch (shape.kind) {
    case ShapeKind::Rect:
      p = RectPoints(shape, stretch);
      RotateAbout(p, shape.center, shape.rotation);
      break;
    case ShapeKind::Ellipse:
      p = EllipsePoints(shape, stretch);
      RotateAbout(p, shape.center, shape.rotation);
      break;
    case ShapeKind::Polygon:
      p = shape.points;
      break;
    case ShapeKind::Capsule:
      p = CapsulePoints(shape, stretch);
      break;
  }
  return p;
}

// Ear clipping over corner numbers, so the same triangles can be laid on a moved copy of
// the corners.
void TriangulateIndices(const std::vector<Vec2>& polygon, std::vector<int>& out) {
  if (polygon.size() < 3) return;
  // Multiplying each turn by this makes a convex corner positive for either winding.
  float orientation = SignedArea(polygon) >= 0 ? 1.0f : -1.0f;
  std::vector<int> rest(polygon.size());
  for (size_t i = 0; i < rest.size(); ++i) rest[i] = static_cast<int>(i);
  // After a normal run three corners remain and the fan adds the last triangle. For a convex
  // square 0, 1, 2, 3 the loop clips 3, 0, 1 and the fan adds 1, 2, 3.
  auto fan = [&] {
    for (size_t i = 1; i + 1 < rest.size(); ++i) out.insert(out.end(), {rest[0], rest[i], rest[i + 1]});
  };
  // Every pass removes one corner or breaks out, so the loop ends.
  while (rest.size() > 3) {
    size_t n = rest.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = polygon[rest[(i + n - 1) % n]], b = polygon[rest[i]], c = polygon[rest[(i + 1) % n]];
      float turn = Cross(b - a, c - b) * orientation;
      if (std::fabs(turn) <= 1e-6f) {  // a straight run: the corner adds no area
        rest.erase(rest.begin() + i);
        clipped = true;
        break;
      }
      if (turn < 0) continue;  // a reflex corner is never an ear
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        Vec2 p = polygon[rest[j]];
        // A corner at the same place as one of the ear's, as where an outline touches itself, must
        // not block the ear.
        if (p == a || p == b || p == c) continue;
        empty = !InsideTriangle(p, a, b, c, orientation);
      }
      if (!empty) continue;
      out.insert(out.end(), {rest[(i + n - 1) % n], rest[i], rest[(i + 1) % n]});
      rest.erase(rest.begin() + i);
      clipped = true;
      break;
    }
    // A self-crossing outline has no ear left: cover what remains as well as a fan can.
    if (!clipped) break;
  }
  fan();
}

}  // namespace

// Curves are cut before mapping, so the largest stretch has to be known up front; repeats are
// removed after it, because their threshold is in pixels. An outline left with fewer than three
// points comes back empty, which Tessellate takes as nothing to draw.
std::vector<Vec2> ShapeContour(const Shape& shape, const Affine2& toPixels) {
  std::vector<Vec2> p = LocalContour(shape, MaxStretch(toPixels));
  for (Vec2& v : p) v = toPixels.Apply(v);
  RemoveRepeats(p);
  if (p.size() < 3) p.clear();
  return p;
}

// A fan from corner 0, giving n - 2 triangles for n corners and none below three. It covers the
// outline exactly only when that is convex; other polygons need Triangulate.
void FillConvex(const std::vector<Vec2>& contour, TriangleList& out) {
  for (size_t i = 1; i + 1 < contour.size(); ++i) {
    out.push_back(contour[0]);
    out.push_back(contour[i]);
    out.push_back(contour[i + 1]);
  }
}

void Triangulate(const std::vector<Vec2>& polygon, TriangleList& out) {
  std::vector<int> corners;
  TriangulateIndices(polygon, corners);
  for (int i : corners) out.push_back(polygon[i]);
}

// Lays a band centred on the outline, half the width to each side, with two triangles per edge.
// Neighbouring edges share the offset points at their corner, so the band has no gaps there.
void StrokeClosed(const std::vector<Vec2>& contour, float width, TriangleList& out) {
  size_t n = contour.size();
  if (n < 2 || width <= 0) return;
  float half = width * 0.5f;
  std::vector<Vec2> outer(n), inner(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = contour[i];
    Vec2 d0 = Normalized(p - contour[(i + n - 1) % n]), d1 = Normalized(contour[(i + 1) % n] - p);
    Vec2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
    Vec2 miter = n0 + n1;
    float reach = half;
    if (Length(miter) < 1e-4f) {
      miter = n1;  // the outline doubles back on itself
    } else {
      miter = Normalized(miter);
      // Moving along the miter by half / cos of the half turn keeps both edges at full width: a
      // right angle gives 1.41 halves. The floor of 1 / kMiterLimit stops a sharp spike at 4
      // halves.
      reach = half / std::max(Dot(miter, n1), 1 / kMiterLimit);
    }
    outer[i] = p + miter * reach;
    inner[i] = p - miter * reach;
  }
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    out.insert(out.end(), {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]});
  }
}

// Cuts each triangle by every edge of the region in turn, keeping the inner side, and fans what is
// left. The region must be convex but may wind either way. With fewer than three region corners
// nothing is added, so an empty region hides everything.
void ClipToConvex(const TriangleList& triangles, const std::vector<Vec2>& region, TriangleList& out) {
  if (region.size() < 3) return;
  float orientation = SignedArea(region) >= 0 ? 1.0f : -1.0f;
  std::vector<Vec2> poly, next;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    poly.assign(triangles.begin() + t, triangles.begin() + t + 3);
    for (size_t e = 0; e < region.size() && !poly.empty(); ++e) {
      Vec2 a = region[e], b = region[(e + 1) % region.size()];
      auto side = [&](Vec2 p) { return Cross(b - a, p - a) * orientation; };
      next.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        float sp = side(p), sq = side(q);
        if (sp >= 0) next.push_back(p);
        // The edge crosses the line, so the crossing point is added. With p at 3 inside and q at
        // -1 outside, it lies 3 / (3 + 1) = 0.75 of the way from p to q.
        if ((sp >= 0) != (sq >= 0)) next.push_back(p + (q - p) * (sp / (sp - sq)));
      }
      poly.swap(next);
    }
    FillConvex(poly, out);
  }
}

// Fill and outline come back as separate lists, each left empty when its colour is fully clear.
// Only polygons can be concave, so the other kinds take the cheaper fan.
ShapeTriangles Tessellate(const Shape& shape, const Affine2& toPixels) {
  ShapeTriangles t;
  std::vector<Vec2> contour = ShapeContour(shape, toPixels);
  if (contour.empty()) return t;
  if (shape.fill.a > 0) {
    if (shape.kind == ShapeKind::Polygon)
      Triangulate(contour, t.fill);
    else
      FillConvex(contour, t.fill);
  }
  if (shape.outline.a > 0 && shape.outlineWidth > 0)
    StrokeClosed(contour, shape.outlineWidth * MapScale(toPixels), t.outline);
  return t;
}

namespace {

// Clamping first keeps values outside 0 to 1 from wrapping in a byte. Coverage scales the alpha
// alone, so a clear ring keeps the shape's colour and a blend toward it fades without shifting
// hue.
Rgba8 ToRgba8(Color c, float coverage = 1) {
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * coverage)};
}

// For each corner, the step that moves it one pixel outward from the edges on both sides
// (longer at corners, up to the miter limit): rings of the contour at any distance follow.
std::vector<Vec2> OutwardSteps(const std::vector<Vec2>& contour) {
  size_t n = contour.size();
  float outward = SignedArea(contour) >= 0 ? -1.0f : 1.0f;  // the left side is inside a counter-clockwise contour
  std::vector<Vec2> steps(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = contour[i];
    Vec2 d0 = Normalized(p - contour[(i + n - 1) % n]), d1 = Normalized(contour[(i + 1) % n] - p);
    Vec2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
    Vec2 miter = n0 + n1;
    float reach = 1;
    if (Length(miter) < 1e-4f) {
      miter = n1;
    } else {
      miter = Normalized(miter);
      reach = 1 / std::max(Dot(miter, n1), 1 / kMiterLimit);
    }
    steps[i] = miter * (reach * outward);
  }
  return steps;
}

// Appends to a mesh shared by all shapes. Ring returns the index of its first vertex, and Band and
// Triangles address vertices relative to it. Rings joined by a band must come from the same
// contour, so that vertex i of one faces vertex i of the other.
class MeshBuilder {
 public:
  explicit MeshBuilder(SmoothMesh& mesh) : mesh_(mesh) {}

  // The contour moved `distance` pixels outward (inward when negative), in one colour.
  int Ring(const std::vector<Vec2>& contour, const std::vector<Vec2>& steps, float distance, Rgba8 color) {
    int first = static_cast<int>(mesh_.positions.size());
    for (size_t i = 0; i < contour.size(); ++i) {
      mesh_.positions.push_back(contour[i] + steps[i] * distance);
      mesh_.colors.push_back(color);
    }
    return first;
  }
  // The strip between two rings of the same contour.
  void Band(int a, int b, int n) {
    for (int i = 0; i < n; ++i) {
      int j = (i + 1) % n;
      mesh_.indices.insert(mesh_.indices.end(), {a + i, a + j, b + j, a + i, b + j, b + i});
    }
  }
  void Triangles(int ring, const std::vector<int>& corners) {
    for (int c : corners) mesh_.indices.push_back(ring + c);
  }

 private:
  SmoothMesh& mesh_;
};

// The shorter side of the upright bounding box. It reads the first point unconditionally, so the
// contour must not be empty.
float SmallerExtent(const std::vector<Vec2>& p) {
  Vec2 lo = p[0], hi = p[0];
  for (Vec2 v : p) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
  return std::min(hi.x - lo.x, hi.y - lo.y);
}

// The outline is cut for curveStretch but scaled by pixelsPerUnit, so the mesh can carry finer
// curves than its own scale asks for. From the scaling on, distances, widths and the feather are
// all in pixels.
void AddSmoothShape(const Shape& shape, float pixelsPerUnit, float curveStretch, float feather, SmoothMesh& mesh) {
  std::vector<Vec2> contour = LocalContour(shape, curveStretch);
  for (Vec2& v : contour) v = v * pixelsPerUnit;
  RemoveRepeats(contour);
  if (contour.size() < 3) return;
  const int n = static_cast<int>(contour.size());
  std::vector<Vec2> steps = OutwardSteps(contour);
  MeshBuilder build(mesh);
  const float half = feather * 0.5f;
  if (shape.fill.a > 0) {
    // The soft band straddles the true edge; a shape a few pixels across shrinks less, so
    // its inner ring does not turn inside out.
    float inset = std::min(half, SmallerExtent(contour) * 0.25f);
    Rgba8 solid = ToRgba8(shape.fill);
    Rgba8 clear = ToRgba8(shape.fill, 0);
    // With a feather of 1 the solid ring sits 0.5 pixel inside the edge and the clear one 0.5
    // outside, so the colour is at about half strength on the true edge.
    int inner = build.Ring(contour, steps, -inset, solid);
    int outer = build.Ring(contour, steps, half, clear);
    std::vector<int> corners;
    if (shape.kind == ShapeKind::Polygon) {
      // Triangles are found on the true contour and then laid on the inner ring, which has the
      // same corners in the same order.
      TriangulateIndices(contour, corners);
    } else {
      for (int i = 1; i + 1 < n; ++i) corners.insert(corners.end(), {0, i, i + 1});
    }
    build.Triangles(inner, corners);
    build.Band(inner, outer, n);
  }
  float width = shape.outlineWidth * pixelsPerUnit;
  if (shape.outline.a > 0 && width > 0) {
    Rgba8 clear = ToRgba8(shape.outline, 0);
    if (width >= feather) {
      Rgba8 solid = ToRgba8(shape.outline);
      // Each side of the line fades over its own feather. A width of 4 with a feather of 1 puts
      // the rings at 2.5, 1.5, -1.5 and -2.5, solid between the middle two. When width equals
      // feather the middle rings meet at 0, which matches the hairline case below.
      int o2 = build.Ring(contour, steps, width * 0.5f + half, clear);
      int o1 = build.Ring(contour, steps, width * 0.5f - half, solid);
      int i1 = build.Ring(contour, steps, -(width * 0.5f - half), solid);
      int i2 = build.Ring(contour, steps, -(width * 0.5f + half), clear);
      build.Band(o2, o1, n);
      build.Band(o1, i1, n);
      build.Band(i1, i2, n);
    } else {
      // A hairline covers its pixels only in part: it is drawn wider and fainter, with as
      // much ink across it as the true line has.
      float reach = width * 0.5f + half;
      // A width of 0.5 with a feather of 1 reaches 0.75 to each side at 0.5 / 0.75 = 0.67 strength
      // in the centre. The fade to clear on both sides makes the total 0.67 * 0.75 = 0.5, the true
      // width.
      int centre = build.Ring(contour, steps, 0, ToRgba8(shape.outline, width / reach));
      int out = build.Ring(contour, steps, reach, clear);
      int in = build.Ring(contour, steps, -reach, clear);
      build.Band(out, centre, n);
      build.Band(centre, in, n);
    }
  }
}

}  // namespace

// Shapes are appended in list order, so later ones come later in the index list and draw over
// earlier ones when it is drawn in order. A scale of zero or less gives an empty mesh.
SmoothMesh TessellateSmooth(const std::vector<Shape>& shapes, float pixelsPerUnit, float curveStretch, float feather) {
  SmoothMesh mesh;
  if (pixelsPerUnit <= 0) return mesh;
  for (const Shape& shape : shapes) AddSmoothShape(shape, pixelsPerUnit, curveStretch, feather, mesh);
  return mesh;
}

// The longer image of the two unit axes, so that curves stay smooth in the more stretched
// direction: 4 by 1 gives 4, where MapScale gives 2.
float MaxStretch(const Affine2& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

// Puts scales on a logarithmic ladder: scale 1 is step 0 and each doubling adds kStepsPerOctave.
// The floor keeps the logarithm finite for zero and negative scales.
int ScaleStep(float pixelsPerUnit) {
  return static_cast<int>(std::lround(std::log2(std::max(pixelsPerUnit, 1e-6f)) * kStepsPerOctave));
}

// Splits the overall opacity from the colours: fade is the stronger of the two alphas and both are
// divided by it. A fill at 0.5 with an outline at 0.25 gives fade 0.5, fill alpha 1 and outline
// alpha 0.5. Text with nothing visible, or that rounds to zero pixels, has no look.
std::optional<TextLook> LookOfText(const TextStyle& style, const Affine2& toPixels, int maxPixels) {
  if (style.fontSize <= 0) return std::nullopt;
  const bool outlined = style.outlineColor.a > 0 && style.outlineWidth > 0;
  TextLook look;
  look.fade = std::max(style.color.a, outlined ? style.outlineColor.a : 0.0f);
  if (look.fade <= 0) return std::nullopt;
  const float pixelsPerUnit = std::hypot(toPixels.c, toPixels.d);  // vertical stretch: font sizes are heights
  look.pixels = std::min(static_cast<int>(std::lround(style.fontSize * pixelsPerUnit)), maxPixels);
  if (look.pixels <= 0) return std::nullopt;
  look.fill = style.color;
  look.fill.a /= look.fade;
  if (outlined) {
    // A visible outline gets at least one pixel, so a thin one does not round away at small
    // scales.
    look.outlinePixels = std::max(1, static_cast<int>(std::lround(style.outlineWidth * pixelsPerUnit)));
    look.outline = style.outlineColor;
    look.outline.a /= look.fade;
  }
  return look;
}

void TextQuad(const Affine2& m, float fontSize, float pixelSize, int width, int height, TextAlignment alignment,
              Vec2 corners[4]) {
  // Width and height are in texels: a font size of 20 drawn at 40 pixels makes a texel 0.5 units,
  // so 100 texels span 50 units. The quad is centred on the origin vertically, and alignment says
  // which of its sides or its middle sits at x = 0.
  float unitsPerTexel = fontSize / pixelSize;
  float w = width * unitsPerTexel, h = height * unitsPerTexel;
  float left = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Right ? -w : -w * 0.5f;
  corners[0] = m.Apply({left, h * 0.5f});
  corners[1] = m.Apply({left + w, h * 0.5f});
  corners[2] = m.Apply({left + w, -h * 0.5f});
  corners[3] = m.Apply({left, -h * 0.5f});
  // True when the map has no turn or skew and only flips y, so that up in text units is up on a
  // screen whose y runs down.
  bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0;
  if (upright && std::fabs(m.a + m.d) < 1e-4f * m.a) {
    // With equal scale on both axes the quad starts on a whole pixel and takes one pixel per
    // texel, so the text is not blurred by resampling. Other maps keep the exact corners above.
    Vec2 topLeft{std::round(corners[0].x), std::round(corners[0].y)};
    float tw = static_cast<float>(width), th = static_cast<float>(height);
    corners[0] = topLeft;
    corners[1] = {topLeft.x + tw, topLeft.y};
    corners[2] = {topLeft.x + tw, topLeft.y + th};
    corners[3] = {topLeft.x, topLeft.y + th};
  }
}

}  // namespace Engine
