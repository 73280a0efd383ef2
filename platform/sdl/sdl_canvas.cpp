#include "platform/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// An upright, unmirrored map: the text can sit on whole pixels, one texel each.
bool Upright(const Affine2& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0; }

}  // namespace

void SdlCanvas::DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) {
  Affine2 toPixels = view_ * toWorld;
  for (const Shape& shape : shapes) {
    ShapeTriangles t = Tessellate(shape, toPixels);
    Add(t.fill, Multiply(shape.fill, tint));
    Add(t.outline, Multiply(shape.outline, tint));
  }
}

void SdlCanvas::Add(const TriangleList& triangles, Color color) {
  if (triangles.empty() || color.a <= 0) return;
  const TriangleList* source = &triangles;
  if (!clip_.empty()) {
    clipped_.clear();
    ClipToConvex(triangles, clip_, clipped_);
    source = &clipped_;
  }
  SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  for (Vec2 p : *source) batch_.push_back({{p.x, p.y}, c, {0, 0}});
}

void SdlCanvas::Flush() {
  if (batch_.empty()) return;
  SDL_RenderGeometry(renderer_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  ++geometryCalls_;
  batch_.clear();
}

void SdlCanvas::DrawTextIn(std::string_view utf8, const TextStyle& style, const Affine2& toWorld, bool bold) {
  if (utf8.empty() || style.fontSize <= 0) return;
  bool outlined = style.outlineColor.a > 0 && style.outlineWidth > 0;
  // Fading text keeps its texture: the fade goes on the vertices, the cache sees full colour.
  float fade = std::max(style.color.a, outlined ? style.outlineColor.a : 0.0f);
  if (fade <= 0) return;
  Affine2 m = view_ * toWorld;
  float pixelsPerUnit = std::hypot(m.c, m.d);  // vertical stretch: font sizes are heights
  int pixelSize = std::min(static_cast<int>(std::lround(style.fontSize * pixelsPerUnit)), TextCache::kMaxPixelSize);
  if (pixelSize <= 0) return;

  TextKey key;
  key.text.assign(utf8);
  key.pixelSize = pixelSize;
  key.bold = bold;
  Color fill = style.color;
  fill.a /= fade;
  key.color = ToSdl(fill);
  if (outlined) {
    key.outlinePixels = std::max(1, static_cast<int>(std::lround(style.outlineWidth * pixelsPerUnit)));
    Color outline = style.outlineColor;
    outline.a /= fade;
    key.outlineColor = ToSdl(outline);
  }
  key.alignment = style.alignment;
  const TextImage* image = text_.Get(key);
  if (!image) return;

  // The texture in the map's units, anchored by alignment and centred vertically.
  float unitsPerTexel = style.fontSize / pixelSize;
  float w = image->width * unitsPerTexel, h = image->height * unitsPerTexel;
  float left = style.alignment == TextAlignment::Left ? 0 : style.alignment == TextAlignment::Right ? -w : -w * 0.5f;
  Vec2 corners[4] = {m.Apply({left, h * 0.5f}), m.Apply({left + w, h * 0.5f}), m.Apply({left + w, -h * 0.5f}),
                     m.Apply({left, -h * 0.5f})};
  if (Upright(m) && std::fabs(m.a + m.d) < 1e-4f * m.a) {
    Vec2 topLeft{std::round(corners[0].x), std::round(corners[0].y)};
    float tw = static_cast<float>(image->width), th = static_cast<float>(image->height);
    corners[0] = topLeft;
    corners[1] = {topLeft.x + tw, topLeft.y};
    corners[2] = {topLeft.x + tw, topLeft.y + th};
    corners[3] = {topLeft.x, topLeft.y + th};
  }
  Flush();
  SDL_Color tint{255, 255, 255, Channel(fade)};
  SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, tint, {0, 0}},
                     {{corners[1].x, corners[1].y}, tint, {1, 0}},
                     {{corners[2].x, corners[2].y}, tint, {1, 1}},
                     {{corners[3].x, corners[3].y}, tint, {0, 1}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, image->texture.get(), v, 4, indices, 6);
  ++geometryCalls_;
}

}  // namespace Engine
