// Turns the engine's vector shapes into triangles in target pixels: curves cut finely
// enough to look round at their drawn size, concave polygons by ear clipping, outlines as
// thick strokes, and clipping of triangles to a convex region (image fills).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/engine/shape.h"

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
// The longer of a map's two axis stretches (pixels per unit): curves are cut for the direction
// drawn largest.
float MaxStretch(const Affine2& map);

// Scales in steps of an eighth of an octave (about 9%): a drawing shown at a slowly changing
// size (a tween, a pulse) reuses a few kept meshes, and no step is large enough to see.
constexpr float kStepsPerOctave = 8;
int ScaleStep(float pixelsPerUnit);

// The screen corners (top left, top right, bottom right, bottom left) of a text picture of
// width x height texels drawn through `toPixels` at `fontSize` map units per `pixelSize`
// texels: anchored by alignment, centred vertically, and put on whole pixels when drawn upright
// at its own size, so that text stays sharp.
void TextQuad(const Affine2& toPixels, float fontSize, float pixelSize, int width, int height, TextAlignment alignment,
              Vec2 corners[4]);

// How a text is rasterised through `toPixels`: its height in texels (at most `maxPixels`), its
// colours at full strength and the fade that goes on the quad's vertices instead (so a fading
// text keeps its cached picture), and its outline's width in texels (0 without an outline, and
// then `outline` is clear). Absent when nothing would show.
struct TextLook {
  int pixels = 0;
  float fade = 1;
  Color fill;
  Color outline{0, 0, 0, 0};
  int outlinePixels = 0;
};
std::optional<TextLook> LookOfText(const TextStyle& style, const Affine2& toPixels, int maxPixels);

struct ShapeTriangles {
  TriangleList fill;
  TriangleList outline;
};

// A shape's fill and outline in pixels.
ShapeTriangles Tessellate(const Shape& shape, const Affine2& toPixels);

// Width of the soft band laid along every edge of a smooth mesh, in pixels: coverage falls
// from full to none across it, which is what keeps edges smooth without supersampling.
constexpr float kFeatherPixels = 1.0f;

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Indexed triangles with a colour per corner, the shapes' colours times their edge coverage.
struct SmoothMesh {
  std::vector<Vec2> positions;
  std::vector<Rgba8> colors;
  std::vector<int> indices;  // three per triangle
};

// A drawing's shapes, in order, as one mesh in pixels at `pixelsPerUnit` (y up, origin at
// the drawing's pivot), with curves cut for `curveStretch` pixels per unit (the longest axis
// of the map it is drawn with). Drawing the mesh through toPixels * Scale(1 / pixelsPerUnit)
// looks as the shapes tessellated through toPixels do, with feathered edges `feather`
// pixels wide.
SmoothMesh TessellateSmooth(const std::vector<Shape>& shapes, float pixelsPerUnit, float curveStretch,
                            float feather = kFeatherPixels);

}  // namespace Engine
