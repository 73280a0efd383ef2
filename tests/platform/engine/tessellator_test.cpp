#include "platform/engine/tessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

using namespace Engine;

namespace {

constexpr float kPi = 3.14159265358979f;

float Area(const TriangleList& t) {
  float area = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec2 a = t[i], b = t[i + 1], c = t[i + 2];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

Shape Make(ShapeKind kind, Vec2 center, Vec2 size, float cornerRadius = 0, std::vector<Vec2> points = {}) {
  Shape s;
  s.kind = kind;
  s.center = center;
  s.size = size;
  s.cornerRadius = cornerRadius;
  s.points = std::move(points);
  return s;
}

struct AreaCase {
  const char* name;
  Shape shape;
  Affine2 toPixels;
  float area;        // covered pixels, exact for the true shape
  float curvedEdge;  // pixels of its outline that are curves, where chords cut a little off
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class FillAreaTest : public testing::TestWithParam<AreaCase> {};

// Triangles that cover the shape once, no more and no less, within the curve tolerance.
TEST_P(FillAreaTest, TrianglesCoverTheShapeOnce) {
  const AreaCase& c = GetParam();
  ShapeTriangles t = Tessellate(c.shape, c.toPixels);
  // Chords stray at most the tolerance inward from a curve, so the area lost is below the
  // curved edge's length times it; straight shapes come out exact.
  EXPECT_NEAR(Area(t.fill), c.area, c.curvedEdge * kCurveTolerance + 0.01f) << c.name;
  EXPECT_TRUE(t.outline.empty());
}

const Affine2 kTenPixelsPerUnit{10, 0, 0, -10, 100, 100};

INSTANTIATE_TEST_SUITE_P(
    Shapes, FillAreaTest,
    testing::Values(
        AreaCase{"rect", Make(ShapeKind::Rect, {1, 1}, {4, 2}), kTenPixelsPerUnit, 800, 0},
        AreaCase{"rounded rect", Make(ShapeKind::Rect, {0, 0}, {4, 2}, 0.5f), kTenPixelsPerUnit, 800 - (4 - kPi) * 25,
                 2 * kPi * 5},
        AreaCase{"pill: radius over half the height", Make(ShapeKind::Rect, {0, 0}, {4, 2}, 5), kTenPixelsPerUnit,
                 200 * 2 + kPi * 100, 2 * kPi * 10},
        AreaCase{"ellipse", Make(ShapeKind::Ellipse, {0, 0}, {6, 2}), kTenPixelsPerUnit, kPi * 30 * 10, 134},
        AreaCase{"capsule", Make(ShapeKind::Capsule, {}, {1, 0}, 0, {{0, 0}, {3, 4}}), kTenPixelsPerUnit,
                 50 * 10 + kPi * 25, 2 * kPi * 5},
        AreaCase{"concave L polygon",
                 Make(ShapeKind::Polygon, {}, {}, 0, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}),
                 kTenPixelsPerUnit, 500, 0},
        AreaCase{"concave arrow wound the other way",
                 Make(ShapeKind::Polygon, {}, {}, 0, {{2, 4}, {4, 0}, {2, 1}, {0, 0}}), kTenPixelsPerUnit, 600, 0},
        AreaCase{"rotated rect keeps its area",
                 [] {
                   Shape s = Make(ShapeKind::Rect, {0, 0}, {4, 2});
                   s.rotation = 30;
                   return s;
                 }(),
                 kTenPixelsPerUnit, 800, 0}),
    [](const testing::TestParamInfo<AreaCase>& test) { return "Shape" + std::to_string(test.index); });

TEST(TessellatorTest, CurvesGetMoreChordsWhenDrawnLarger) {
  EXPECT_LT(CurveSegments(4, 360), CurveSegments(40, 360));
  EXPECT_LT(CurveSegments(40, 360), CurveSegments(400, 360));
  // At the tolerance the chords stay within a fifth of a pixel of a 100-pixel circle.
  int n = CurveSegments(100, 360);
  EXPECT_LE(100 * (1 - std::cos(kPi / n)), kCurveTolerance + 1e-4f);
  EXPECT_GE(CurveSegments(0.01f, 360), 8);  // a dot is still round-ish
}

TEST(TessellatorTest, OutlineIsABandOfItsWidthAroundTheContour) {
  Shape s = Make(ShapeKind::Rect, {0, 0}, {4, 2});
  s.outline = {0, 0, 0, 1};
  s.outlineWidth = 0.2f;  // two pixels
  ShapeTriangles t = Tessellate(s, kTenPixelsPerUnit);
  // A 40x20 rectangle's band of 2 pixels centred on the edge: 42x22 minus 38x18.
  EXPECT_NEAR(Area(t.outline), 42 * 22 - 38 * 18, 1);
}

TEST(TessellatorTest, DegenerateShapesDrawNothing) {
  EXPECT_TRUE(Tessellate(Make(ShapeKind::Rect, {0, 0}, {0, 3}), kTenPixelsPerUnit).fill.empty());
  EXPECT_TRUE(Tessellate(Make(ShapeKind::Polygon, {}, {}, 0, {{0, 0}, {1, 1}}), kTenPixelsPerUnit).fill.empty());
  EXPECT_TRUE(Tessellate(Make(ShapeKind::Capsule, {}, {1, 0}, 0, {{0, 0}}), kTenPixelsPerUnit).fill.empty());
  Shape clear = Make(ShapeKind::Rect, {0, 0}, {1, 1});
  clear.fill.a = 0;
  EXPECT_TRUE(Tessellate(clear, kTenPixelsPerUnit).fill.empty());
}

TEST(TessellatorTest, ClippingKeepsOnlyThePartInsideTheRegion) {
  TriangleList square;
  FillConvex({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, square);
  TriangleList left;
  ClipToConvex(square, {{0, 0}, {4, 0}, {4, 10}, {0, 10}}, left);
  EXPECT_NEAR(Area(left), 40, 1e-3);
  for (Vec2 p : left) EXPECT_LE(p.x, 4 + 1e-4f);
  // The region's winding does not matter; a diagonal half keeps half.
  TriangleList half;
  ClipToConvex(square, {{0, 0}, {0, 20}, {20, 0}}, half);
  EXPECT_NEAR(Area(half), 100, 1e-3);
  TriangleList none;
  ClipToConvex(square, {{20, 20}, {30, 20}, {30, 30}}, none);
  EXPECT_NEAR(Area(none), 0, 1e-6);
}

// What a smooth mesh covers: each triangle's area times the mean of its corners' alpha
// (coverage falls linearly across a triangle).
float Coverage(const SmoothMesh& m) {
  float covered = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    int a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    Vec2 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    float area = std::fabs((pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y)) * 0.5f;
    covered += area * (m.colors[a].a + m.colors[b].a + m.colors[c].a) / (3 * 255.0f);
  }
  return covered;
}

struct SmoothCase {
  const char* name;
  Shape shape;
  float pixelsPerUnit;
  float area;  // pixels the true shape covers
};

void PrintTo(const SmoothCase& c, std::ostream* os) { *os << c.name; }

class SmoothMeshTest : public testing::TestWithParam<SmoothCase> {};

// The soft edge straddles the true edge, so the coverage adds up to the shape's area (a
// third of a pixel per pixel of outline more, for the ramp's outer half being longer).
TEST_P(SmoothMeshTest, CoverageAddsUpToTheShapesArea) {
  const SmoothCase& c = GetParam();
  SmoothMesh m = TessellateSmooth({c.shape}, c.pixelsPerUnit, c.pixelsPerUnit);
  ASSERT_FALSE(m.indices.empty());
  EXPECT_NEAR(Coverage(m), c.area, c.area * 0.02f + 1) << c.name;
  for (int i : m.indices) ASSERT_LT(static_cast<size_t>(i), m.positions.size());
}

Shape Outlined(Shape s, float width) {
  s.fill.a = 0;
  s.outline = {0, 0, 0, 1};
  s.outlineWidth = width;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SmoothMeshTest,
    testing::Values(SmoothCase{"rect", Make(ShapeKind::Rect, {1, 1}, {4, 2}), 10, 800},
                    SmoothCase{"ellipse", Make(ShapeKind::Ellipse, {0, 0}, {6, 2}), 10, kPi * 30 * 10},
                    SmoothCase{"concave L polygon",
                               Make(ShapeKind::Polygon, {}, {}, 0, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}),
                               10, 500},
                    SmoothCase{"two-pixel outline", Outlined(Make(ShapeKind::Rect, {0, 0}, {4, 2}), 0.2f), 10,
                               42 * 22 - 38 * 18},
                    SmoothCase{"hairline outline, half a pixel", Outlined(Make(ShapeKind::Rect, {0, 0}, {4, 2}), 0.05f),
                               10, 120 * 0.5f}),
    [](const testing::TestParamInfo<SmoothCase>& test) { return "Shape" + std::to_string(test.index); });

TEST(SmoothMeshTest, EdgesFadeOutsideAndTheInsideIsSolid) {
  SmoothMesh m = TessellateSmooth({Make(ShapeKind::Rect, {0, 0}, {2, 2})}, 10, 10);  // 20 pixels square
  int solid = 0, clear = 0;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec2 p = m.positions[i];
    float fromEdge = std::max(std::fabs(p.x), std::fabs(p.y)) - 10;  // > 0 outside
    if (m.colors[i].a == 255) {
      ++solid;
      EXPECT_LT(fromEdge, 0) << "solid corner outside the shape";
    } else {
      ++clear;
      EXPECT_EQ(m.colors[i].a, 0);
      EXPECT_NEAR(fromEdge, kFeatherPixels * 0.5f, 1e-3f);
    }
  }
  EXPECT_EQ(solid, 4);
  EXPECT_EQ(clear, 4);
}

TEST(SmoothMeshTest, ShapesKeepTheirOrderAndColours) {
  Shape below = Make(ShapeKind::Rect, {0, 0}, {2, 2});
  below.fill = {1, 0, 0, 1};
  Shape above = Make(ShapeKind::Ellipse, {0, 0}, {1, 1});
  above.fill = {0, 0, 1, 0.5f};
  SmoothMesh m = TessellateSmooth({below, above}, 10, 10);
  // The later shape's triangles come after the earlier one's, so it draws on top.
  int firstBlue = -1, lastRed = -1;
  for (size_t i = 0; i < m.indices.size(); ++i) {
    Rgba8 c = m.colors[m.indices[i]];
    if (c.r == 255 && lastRed < static_cast<int>(i)) lastRed = static_cast<int>(i);
    if (c.b == 255 && firstBlue < 0) firstBlue = static_cast<int>(i);
  }
  ASSERT_GE(firstBlue, 0);
  EXPECT_LT(lastRed, firstBlue);
  for (Rgba8 c : m.colors)
    if (c.b == 255) {
      EXPECT_LE(c.a, 128);
    }
}

}  // namespace
