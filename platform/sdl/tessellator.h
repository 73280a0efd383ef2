// Turns the engine's vector shapes into triangles in target pixels: curves cut finely
// enough to look round at their drawn size, concave polygons by ear clipping, outlines as
// thick strokes, and clipping of triangles to a convex region (image fills).
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/shape.h"

namespace Engine {

// Flat list of corners, three per triangle.
using TriangleList = std::vector<Vec2>;

// The most a curve may stray from its chords, in pixels.
constexpr float kCurveTolerance = 0.2f;

// Chords for an arc of this radius (pixels) and sweep, at the tolerance above.
int CurveSegments(float radiusPixels, float sweepDegrees);

// The outline of a shape through `toPixels`, closed (the last point joins the first),
// without repeated points. Empty for a shape with nothing to draw.
std::vector<Vec2> ShapeContour(const Shape& shape, const Affine2& toPixels);

// Triangles covering a convex contour (a fan).
void FillConvex(const std::vector<Vec2>& contour, TriangleList& out);
// Triangles covering a simple polygon of either winding, convex or not.
void Triangulate(const std::vector<Vec2>& polygon, TriangleList& out);
// A band `width` pixels wide centred on a closed contour.
void StrokeClosed(const std::vector<Vec2>& contour, float width, TriangleList& out);
// The parts of `triangles` inside a convex region (either winding).
void ClipToConvex(const TriangleList& triangles, const std::vector<Vec2>& region, TriangleList& out);

// Pixels per unit of a map, for widths (outlines) that must scale with it.
float MapScale(const Affine2& map);

struct ShapeTriangles {
  TriangleList fill;
  TriangleList outline;
};

// A shape's fill and outline in pixels.
ShapeTriangles Tessellate(const Shape& shape, const Affine2& toPixels);

}  // namespace Engine
