#include "platform/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace Engine {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// An upright, unmirrored map: the text can sit on whole pixels, one texel each.
bool Upright(const Affine2& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0; }

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SameShape(const Shape& a, const Shape& b) {
  return a.kind == b.kind && a.center == b.center && a.size == b.size && a.cornerRadius == b.cornerRadius &&
         a.rotation == b.rotation && a.points == b.points && SameColor(a.fill, b.fill) &&
         SameColor(a.outline, b.outline) && a.outlineWidth == b.outlineWidth;
}
bool SameShapes(const std::vector<Shape>& a, const std::vector<Shape>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameShape);
}

// Scales in steps of an eighth of an octave (about 9%): a drawing shown at a slowly changing
// size (a tween, a pulse) reuses a few meshes, and no step is large enough to see.
constexpr float kStepsPerOctave = 8;
int ScaleStep(float pixelsPerUnit) {
  return static_cast<int>(std::lround(std::log2(std::max(pixelsPerUnit, 1e-6f)) * kStepsPerOctave));
}
float StepScale(int step) { return std::exp2(step / kStepsPerOctave); }
// A mesh is drawn at up to half a step smaller than it was made: its soft edges are made
// that much wider, so they never end up narrower than a pixel.
const float kFeatherMade = kFeatherPixels * std::exp2(0.5f / kStepsPerOctave);

float MaxStretch(const Affine2& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

// The colour of a kept corner under a tint, in 8-bit steps (256 stands for 1).
struct Tint {
  explicit Tint(Color c) {
    auto step = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
    r = step(c.r), g = step(c.g), b = step(c.b), a = step(c.a);
    plain = r == 256 && g == 256 && b == 256 && a == 256;
  }
  SDL_Color operator()(Rgba8 c) const {
    if (plain) return {c.r, c.g, c.b, c.a};
    return {Uint8(c.r * r >> 8), Uint8(c.g * g >> 8), Uint8(c.b * b >> 8), Uint8(c.a * a >> 8)};
  }
  int r, g, b, a;
  bool plain;
};

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

SDL_Vertex Mix(const SDL_Vertex& p, const SDL_Vertex& q, float t) {
  auto mix = [t](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); };
  return {{p.position.x + (q.position.x - p.position.x) * t, p.position.y + (q.position.y - p.position.y) * t},
          {mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b), mix(p.color.a, q.color.a)},
          {0, 0}};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {
  // SDL's software renderer cuts corner positions down to whole pixels; half a pixel more
  // makes that a rounding, so every soft edge stays where it belongs.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && std::string(info.name) == "software") snapBias_ = 0.5f;
}

size_t SdlCanvas::MeshKeyHash::operator()(const MeshKey& k) const {
  size_t h = std::hash<const void*>()(k.shapes);
  h ^= std::hash<size_t>()(k.count) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= std::hash<int>()(k.scale * 4099 + k.stretch) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

const SdlCanvas::KeptMesh& SdlCanvas::MeshFor(const std::vector<Shape>& shapes, const Affine2& toPixels) {
  // Widths (outlines, the soft edge) follow the map's area scale; curves are cut for its
  // longest axis, so a stretched drawing stays round.
  float scale = std::sqrt(std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c));
  int scaleStep = ScaleStep(scale);
  int stretchStep = ScaleStep(MaxStretch(toPixels));
  MeshKey key{shapes.data(), shapes.size(), scaleStep, stretchStep};
  KeptMesh& kept = meshes_[key];
  if (kept.lastUsed == 0 || !SameShapes(kept.shapes, shapes)) {
    kept.shapes = shapes;
    kept.pixelsPerUnit = StepScale(scaleStep);
    kept.mesh = TessellateSmooth(shapes, kept.pixelsPerUnit, StepScale(stretchStep), kFeatherMade);
    ++meshesMade_;
  }
  kept.lastUsed = frame_ + 1;
  return kept;
}

void SdlCanvas::DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) {
  if (shapes.empty() || tint.a <= 0) return;
  Affine2 toPixels = view_ * toWorld;
  if (std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c) < 1e-12f) return;  // flattened to nothing
  const KeptMesh& kept = MeshFor(shapes, toPixels);
  const SmoothMesh& mesh = kept.mesh;
  if (mesh.indices.empty()) return;
  float unit = 1 / kept.pixelsPerUnit;
  Affine2 m = toPixels * Affine2{unit, 0, 0, unit, 0, 0};
  m.tx += snapBias_;
  m.ty += snapBias_;
  Tint tinted(tint);
  std::vector<SDL_Vertex>& out = clip_.empty() ? batch_ : unclipped_;
  const int base = static_cast<int>(out.size());
  out.reserve(out.size() + mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec2 p = m.Apply(mesh.positions[i]);
    out.push_back({{p.x, p.y}, tinted(mesh.colors[i]), {0, 0}});
  }
  if (clip_.empty()) {
    batchIndices_.reserve(batchIndices_.size() + mesh.indices.size());
    for (int i : mesh.indices) batchIndices_.push_back(base + i);
    return;
  }
  std::vector<SDL_Vertex> triangles;
  triangles.reserve(mesh.indices.size());
  for (int i : mesh.indices) triangles.push_back(unclipped_[base + i]);
  unclipped_.clear();
  AddClipped(triangles);
}

// Cuts each triangle to the clip region, colours carried along the cut edges.
void SdlCanvas::AddClipped(const std::vector<SDL_Vertex>& triangles) {
  float orientation = 0;
  for (size_t i = 0, j = clip_.size() - 1; i < clip_.size(); j = i++) orientation += Cross(clip_[j], clip_[i]);
  orientation = orientation >= 0 ? 1.0f : -1.0f;
  std::vector<SDL_Vertex> poly, next;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    poly.assign(triangles.begin() + t, triangles.begin() + t + 3);
    for (size_t e = 0; e < clip_.size() && !poly.empty(); ++e) {
      Vec2 a = clip_[e], b = clip_[(e + 1) % clip_.size()];
      auto side = [&](const SDL_Vertex& v) { return Cross(b - a, Vec2{v.position.x, v.position.y} - a) * orientation; };
      next.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const SDL_Vertex &p = poly[i], &q = poly[(i + 1) % poly.size()];
        float sp = side(p), sq = side(q);
        if (sp >= 0) next.push_back(p);
        if ((sp >= 0) != (sq >= 0)) next.push_back(Mix(p, q, sp / (sp - sq)));
      }
      poly.swap(next);
    }
    if (poly.size() < 3) continue;
    int first = static_cast<int>(batch_.size());
    batch_.insert(batch_.end(), poly.begin(), poly.end());
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
      batchIndices_.insert(batchIndices_.end(), {first, first + i, first + i + 1});
  }
}

void SdlCanvas::Submit(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices, int indexCount,
                       const TextKey* key) {
  SDL_RenderGeometry(renderer_, texture, v, count, indices, indexCount);
  ++geometryCalls_;
  if (!record_) return;
  Recorded r;
  r.vertices.assign(v, v + count);
  r.indices.assign(indices, indices + indexCount);
  if (key) {
    r.text = true;
    r.textKey = *key;
  }
  record_->push_back(std::move(r));
}

void SdlCanvas::Flush() {
  if (batchIndices_.empty()) {
    batch_.clear();
    return;
  }
  Submit(nullptr, batch_.data(), static_cast<int>(batch_.size()), batchIndices_.data(),
         static_cast<int>(batchIndices_.size()), nullptr);
  batch_.clear();
  batchIndices_.clear();
}

void SdlCanvas::EndFrame() {
  Flush();
  ++frame_;
  // Drawings made afresh each frame (particles) would pile up until they go idle: past a
  // bound, only what this frame drew is kept.
  long idle = meshes_.size() > kMaxMeshes ? 0 : kMeshIdleFrames;
  if (idle > 0 && frame_ % 60 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();)
    it = frame_ - it->second.lastUsed > idle ? meshes_.erase(it) : std::next(it);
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

  TextKey& key = textKey_;
  key.text.assign(utf8);
  key.pixelSize = pixelSize;
  key.bold = bold;
  Color fill = style.color;
  fill.a /= fade;
  key.color = ToSdl(fill);
  key.outlinePixels = 0;
  key.outlineColor = TextKey{}.outlineColor;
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
  Submit(image->texture.get(), v, 4, indices, 6, record_ ? &key : nullptr);
}

}  // namespace Engine
