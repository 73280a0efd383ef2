// Flat vector shapes: what sprites, skeleton slots and UI images are drawn from.
// Coordinates are in the drawing's own units (world units for world sprites and rig
// slots, reference pixels for UI sprites), y up, origin at the drawing's pivot.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace Engine {

enum class ShapeKind {
  Rect,         // centre, size, cornerRadius (0: sharp corners)
  Ellipse,      // centre, size (width and height of the ellipse)
  Polygon,      // points, in order; convex or simple concave
  Capsule,      // a thick line from points[0] to points[1], width = size.x, round ends
};

struct Shape {
  bool operator==(const Shape&) const = default;

  ShapeKind kind = ShapeKind::Rect;
  Vec2 center;
  Vec2 size{1, 1};
  float cornerRadius = 0;
  float rotation = 0;  // degrees, about the centre (Rect and Ellipse)
  std::vector<Vec2> points;
  Color fill{1, 1, 1, 1};
  Color outline{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0;
};

// A named drawing: a list of shapes drawn in order, with the size an image of it has at
// its native resolution (UI sprites sized "to their pixel size" use this).
struct Drawing {
  std::string name;
  std::vector<Shape> shapes;
  Vec2 nativeSize{100, 100};
};

// Builders for the shapes drawings are made of (every drawing in content uses these).
namespace Shapes {

inline Shape RoundedRect(Vec2 center, Vec2 size, float radius, Color fill, Color outline = {0, 0, 0, 0},
                         float width = 0, float rotation = 0) {
  Shape s;
  s.kind = ShapeKind::Rect;
  s.center = center;
  s.size = size;
  s.cornerRadius = radius;
  s.rotation = rotation;
  s.fill = fill;
  s.outline = outline;
  s.outlineWidth = width;
  return s;
}

inline Shape Oval(Vec2 center, Vec2 size, Color fill, Color outline = {0, 0, 0, 0}, float width = 0) {
  Shape s;
  s.kind = ShapeKind::Ellipse;
  s.center = center;
  s.size = size;
  s.fill = fill;
  s.outline = outline;
  s.outlineWidth = width;
  return s;
}

inline Shape Polygon(std::vector<Vec2> points, Color fill, Color outline = {0, 0, 0, 0}, float width = 0) {
  Shape s;
  s.kind = ShapeKind::Polygon;
  s.points = std::move(points);
  s.fill = fill;
  s.outline = outline;
  s.outlineWidth = width;
  return s;
}

// A thick line with round ends.
inline Shape Stroke(Vec2 from, Vec2 to, float width, Color fill) {
  Shape s;
  s.kind = ShapeKind::Capsule;
  s.points = {from, to};
  s.size = {width, width};
  s.fill = fill;
  return s;
}

}  // namespace Shapes

}  // namespace Engine
