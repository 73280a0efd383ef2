#include "platform/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>

namespace Engine {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// An upright, unmirrored map: the text can sit on whole pixels, one texel each.

// A mesh is made at the scale it is first drawn at and serves scales up to a step smaller:
// its soft edges are made that much wider, so they never end up narrower than a pixel.
const float kFeatherMade = kFeatherPixels * std::exp2(1 / kStepsPerOctave);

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
          {p.tex_coord.x + (q.tex_coord.x - p.tex_coord.x) * t, p.tex_coord.y + (q.tex_coord.y - p.tex_coord.y) * t}};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {
  // SDL's software renderer cuts corner positions down to whole pixels; half a pixel more
  // makes that a rounding, so every soft edge stays where it belongs.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && std::string(info.name) == "software") snapBias_ = 0.5f;
}

SdlCanvas::KeptMesh& SdlCanvas::MeshFor(const std::vector<Shape>& shapes, const Affine2& toPixels) {
  auto found = meshes_.Find(shapes, toPixels);
  KeptMesh& kept = found.entry;
  if (found.fresh) {
    // Made at the very scale it is first drawn at, so a still board is drawn texel for pixel.
    kept.pixelsPerUnit = AreaScale(toPixels);
    kept.curveStretch = MaxStretch(toPixels);
    kept.framesDrawn = 0;
    Unbake(kept);
    Tessellate(kept);
  }
  if (found.firstDraw) ++kept.framesDrawn;
  return kept;
}

void SdlCanvas::Tessellate(KeptMesh& kept) {
  kept.mesh = TessellateSmooth(kept.shapes, kept.pixelsPerUnit, kept.curveStretch, kFeatherMade);
  kept.blank = kept.mesh.indices.empty();
  if (!kept.blank) {
    kept.lo = kept.hi = kept.mesh.positions[0];
    for (Vec2 p : kept.mesh.positions) {
      kept.lo = {std::min(kept.lo.x, p.x), std::min(kept.lo.y, p.y)};
      kept.hi = {std::max(kept.hi.x, p.x), std::max(kept.hi.y, p.y)};
    }
    meshedThisFrame_.push_back(&kept);
  }
  ++meshesMade_;
}

void SdlCanvas::DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) {
  if (shapes.empty() || tint.a <= 0) return;
  Affine2 toPixels = view_ * toWorld;
  if (std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c) < 1e-12f) return;  // flattened to nothing
  KeptMesh& kept = MeshFor(shapes, toPixels);
  if (kept.blank) return;
  if (!kept.baked && kept.framesDrawn >= 2) Bake(kept);
  if (kept.baked) {
    DrawBaked(kept, toPixels, tint);
    return;
  }
  if (kept.mesh.indices.empty()) Tessellate(kept);  // its pictures were let go
  DrawMesh(kept, toPixels, tint);
}

void SdlCanvas::DrawMesh(const KeptMesh& kept, const Affine2& toPixels, Color tint) {
  const SmoothMesh& mesh = kept.mesh;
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
  AddClipped(triangles, batch_, batchIndices_);
}

size_t SdlCanvas::KeptMesh::Bytes() const {
  size_t bytes = 0;
  for (const Tile& t : tiles)
    if (t.texture) bytes += static_cast<size_t>(t.width) * t.height * 4;
  return bytes;
}

// A part of the drawing as a picture, made the way supersampling would draw it: the shapes
// with hard edges at four times the size by SDL's software renderer into a clear surface,
// then each four by four block averaged into a pixel. Shapes that meet edge to edge leave
// no seam (soft edges laid side by side would), and edges come out smooth. The blending
// into a clear surface holds colour times coverage; dividing by coverage at the end gives
// plain colours that blend with no dark rim. Empty when the part is clear.
std::vector<Uint32> SdlCanvas::BakedPixels(const KeptMesh& kept, const Tile& tile) const {
  constexpr int k = kBakeSupersample;
  std::vector<Uint32> pixels;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, tile.width * k, tile.height * k, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return pixels;
  RendererPtr painter(SDL_CreateSoftwareRenderer(surface.get()));
  if (!painter) return pixels;
  SDL_SetRenderDrawBlendMode(painter.get(), SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(painter.get(), 0, 0, 0, 0);
  SDL_RenderClear(painter.get());
  SmoothMesh hard = TessellateSmooth(kept.shapes, kept.pixelsPerUnit * k, kept.curveStretch * k, 0);
  std::vector<SDL_Vertex> v(hard.positions.size());
  for (size_t i = 0; i < v.size(); ++i) {
    // Half a pixel more, as the software renderer cuts positions down to whole pixels.
    v[i] = {{hard.positions[i].x - tile.left * k + 0.5f, tile.top * k - hard.positions[i].y + 0.5f},
            {hard.colors[i].r, hard.colors[i].g, hard.colors[i].b, hard.colors[i].a},
            {0, 0}};
  }
  SDL_RenderGeometry(painter.get(), nullptr, v.data(), static_cast<int>(v.size()), hard.indices.data(),
                     static_cast<int>(hard.indices.size()));
  SDL_RenderFlush(painter.get());
  painter.reset();
  pixels.resize(static_cast<size_t>(tile.width) * tile.height);
  bool clear = true;
  for (int y = 0; y < tile.height; ++y)
    for (int x = 0; x < tile.width; ++x) {
      Uint32 sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < k; ++sy) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + (y * k + sy) * surface->pitch);
        for (int sx = 0; sx < k; ++sx) {
          Uint32 p = row[x * k + sx];
          sum[0] += p >> 24, sum[1] += (p >> 16) & 0xFF, sum[2] += (p >> 8) & 0xFF, sum[3] += p & 0xFF;
        }
      }
      Uint32 a = (sum[0] + k * k / 2) / (k * k);
      Uint32& out = pixels[static_cast<size_t>(y) * tile.width + x];
      if (a == 0) {
        out = 0;
        continue;
      }
      clear = false;
      // The samples hold colour times coverage: their sum over the block's coverage is the colour.
      auto plain = [&](Uint32 c) { return std::min<Uint32>(255, (c * 255 + sum[0] / 2) / sum[0]); };
      out = (a << 24) | (plain(sum[1]) << 16) | (plain(sum[2]) << 8) | plain(sum[3]);
    }
  if (clear) pixels.clear();
  return pixels;
}

void SdlCanvas::Bake(KeptMesh& kept) {
  const Vec2 lo = kept.lo, hi = kept.hi;
  // A pixel of clear margin all round, so a quad's own edges never cut into the drawing.
  float left = std::floor(lo.x) - 1, top = std::ceil(hi.y) + 1;
  int width = static_cast<int>(std::ceil(hi.x) + 1 - left), height = static_cast<int>(top - (std::floor(lo.y) - 1));
  kept.tiles.clear();
  for (int y = 0; y < height; y += kTileSide)
    for (int x = 0; x < width; x += kTileSide) {
      Tile t;
      t.left = left + x;
      t.top = top - y;
      t.width = std::min(kTileSide, width - x);
      t.height = std::min(kTileSide, height - y);
      kept.tiles.push_back(std::move(t));
    }
  kept.baked = true;
}

void SdlCanvas::Unbake(KeptMesh& kept) {
  textureBytes_ -= kept.Bytes();
  // This frame's calls may show them still.
  for (Tile& t : kept.tiles)
    if (t.texture) retired_.push_back(std::move(t.texture));
  kept.tiles.clear();
  kept.baked = false;
}

bool SdlCanvas::MakeTile(const KeptMesh& kept, Tile& tile) {
  tile.made = true;
  std::vector<Uint32> pixels = BakedPixels(kept, tile);
  if (pixels.empty()) return false;
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), tile.width, tile.height, 32, tile.width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888));
  if (picture) tile.texture.reset(SDL_CreateTextureFromSurface(renderer_, picture.get()));
  if (!tile.texture) return false;
  // A tile with no see-through pixel is copied rather than blended (a sky, a wall), which
  // is several times cheaper in software; a tinted draw that fades it blends again.
  tile.opaque = std::all_of(pixels.begin(), pixels.end(), [](Uint32 p) { return (p >> 24) == 255; });
  SDL_SetTextureScaleMode(tile.texture.get(), SDL_ScaleModeLinear);
  tile.id = NewPictureId();
  textureBytes_ += static_cast<size_t>(tile.width) * tile.height * 4;
  ++texturesBaked_;
  return true;
}

void SdlCanvas::DrawBaked(KeptMesh& kept, const Affine2& toPixels, Color tint) {
  float unit = 1 / kept.pixelsPerUnit;
  Affine2 m = toPixels * Affine2{unit, 0, 0, unit, 0, 0};
  // Drawn texel for pixel: on whole pixels, so the picture is not resampled.
  bool square = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
  bool upright = square && std::fabs(m.a - 1) < 1e-3f && std::fabs(std::fabs(m.d) - 1) < 1e-3f;
  SDL_Rect target{};
  SDL_RenderGetViewport(renderer_, &target);
  SDL_Color color = ToSdl(tint);
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  Flush();
  for (Tile& tile : kept.tiles) {
    float right = tile.left + tile.width, bottom = tile.top - tile.height;
    Vec2 corners[4] = {m.Apply({tile.left, tile.top}), m.Apply({right, tile.top}), m.Apply({right, bottom}),
                       m.Apply({tile.left, bottom})};
    if (upright) {  // whole pixels, exactly the tile's size (mirrored as the map has it)
      Vec2 origin{std::round(corners[0].x), std::round(corners[0].y)};
      float w = m.a > 0 ? float(tile.width) : -float(tile.width),
            h = m.d < 0 ? float(tile.height) : -float(tile.height);
      corners[0] = origin;
      corners[1] = {origin.x + w, origin.y};
      corners[2] = {origin.x + w, origin.y + h};
      corners[3] = {origin.x, origin.y + h};
    } else if (square) {
      // Scaled but square to the pixels: tiles meet on whole pixels, or a renderer that
      // rounds each tile's place and size apart leaves a hairline gap between them.
      for (Vec2& c : corners) c = {std::round(c.x), std::round(c.y)};
    }
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (Vec2 c : corners) {
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    if (x1 < 0 || y1 < 0 || x0 > target.w || y0 > target.h) continue;  // off the target
    if (!tile.made) MakeTile(kept, tile);
    if (!tile.texture) continue;
    // Copied only when drawn upright at full strength: turned, its corners show the clear
    // beyond its edges; faded, it must blend.
    SDL_BlendMode mode = tile.opaque && upright && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, color, {0, 0}},
                       {{corners[1].x, corners[1].y}, color, {1, 0}},
                       {{corners[2].x, corners[2].y}, color, {1, 1}},
                       {{corners[3].x, corners[3].y}, color, {0, 1}}};
    if (clip_.empty()) {
      Submit(tile.texture.get(), tile.id, mode, v, 4, indices, 6, nullptr, &kept, &tile);
      continue;
    }
    std::vector<SDL_Vertex> triangles, vertices;
    std::vector<int> clippedIndices;
    for (int i : indices) triangles.push_back(v[i]);
    AddClipped(triangles, vertices, clippedIndices);
    if (!clippedIndices.empty())
      Submit(tile.texture.get(), tile.id, mode, vertices.data(), static_cast<int>(vertices.size()),
             clippedIndices.data(), static_cast<int>(clippedIndices.size()), nullptr, &kept, &tile);
  }
}

// Cuts each triangle to the clip region, colours and texture places carried along the cut
// edges.
void SdlCanvas::AddClipped(const std::vector<SDL_Vertex>& triangles, std::vector<SDL_Vertex>& vertices,
                           std::vector<int>& indices) {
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
    int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), poly.begin(), poly.end());
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
      indices.insert(indices.end(), {first, first + i, first + i + 1});
  }
}

void SdlCanvas::Submit(SDL_Texture* texture, uint64_t picture, SDL_BlendMode blend, const SDL_Vertex* v, int count,
                       const int* indices, int indexCount, const TextKey* key, const KeptMesh* kept, const Tile* tile) {
  DrawCall d;
  d.texture = texture;
  d.picture = picture;
  d.mode = blend;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 0; i < count; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  d.box = CallBox(x0, y0, x1, y1);
  int tw = 0, th = 0;
  if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0)
    d.drawnWhole = x1 - x0 != static_cast<float>(tw) || y1 - y0 != static_cast<float>(th);
  now_.Add(d, v, count, indices, indexCount);
  ++geometryCalls_;
  if (!record_) return;
  Recorded r;
  r.vertices.assign(v, v + count);
  r.indices.assign(indices, indices + indexCount);
  if (key) {
    r.text = true;
    r.textKey = *key;
  }
  if (kept && tile) {
    r.imageWidth = tile->width;
    r.imageHeight = tile->height;
    r.imageOpaque = blend == SDL_BLENDMODE_NONE;
    r.image = BakedPixels(*kept, *tile);
  }
  record_->push_back(std::move(r));
}

void SdlCanvas::Flush() {
  if (batchIndices_.empty()) {
    batch_.clear();
    return;
  }
  Submit(nullptr, 0, SDL_BLENDMODE_BLEND, batch_.data(), static_cast<int>(batch_.size()), batchIndices_.data(),
         static_cast<int>(batchIndices_.size()), nullptr);
  batch_.clear();
  batchIndices_.clear();
}

void SdlCanvas::BeginFrame(Color background, bool pictureKept) {
  now_.background = background;
  pictureKept_ = pictureKept;
}

void SdlCanvas::Replay(const DrawCall& d) {
  auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(d.texture));
  auto blend = static_cast<SDL_BlendMode>(d.mode);
  if (texture) {
    SDL_BlendMode mode;
    if (SDL_GetTextureBlendMode(texture, &mode) == 0 && mode != blend) SDL_SetTextureBlendMode(texture, blend);
  }
  SDL_RenderGeometry(renderer_, texture, now_.VerticesOf(d), d.vertexCount, now_.IndicesOf(d), d.indexCount);
}

void SdlCanvas::FillBackground(const SDL_Rect* rect) {
  SDL_Color c = ToSdl(now_.background);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderFillRect(renderer_, rect);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {
SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
}  // namespace

void SdlCanvas::Paint() {
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  now_.area = {viewport.x, viewport.y, viewport.w, viewport.h};
  const long whole = now_.area.Area();  // as the calls' vertices have it, from the viewport's corner
  bool kept = pictureKept_ && now_.area == last_.area && FrameDraws::SameColor(now_.background, last_.background);
  std::vector<PixelRect> rects;
  long changed = 0;
  if (kept) {
    rects = ChangedRects(last_, now_, kMaxChangedRects);
    for (const PixelRect& r : rects) changed += r.Area();
    if (changed > kMaxPartialShare * whole) kept = false;
  }
  if (!kept) {
    if (pictureKept_) FillBackground(nullptr);  // otherwise cleared by the caller
    for (const DrawCall& d : now_.calls) Replay(d);
    redrawnShare_ = 1;
    return;
  }
  redrawnShare_ = whole > 0 ? std::min(1.0, double(changed) / whole) : 0;
  for (const PixelRect& pr : rects) {
    SDL_Rect r = ToSdl(pr);
    SDL_RenderSetClipRect(renderer_, &r);
    FillBackground(&r);
    for (const DrawCall& d : now_.calls)
      if (d.box.Overlaps(pr)) Replay(d);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlCanvas::EndFrame() {
  Flush();
  Paint();
  for (KeptMesh* kept : meshedThisFrame_) kept->mesh = SmoothMesh{};
  meshedThisFrame_.clear();
  std::swap(now_, last_);
  now_.Clear();
  // A frame drawn from meshes (the first of a scene) is far larger than the baked frames
  // after it; its arrays are not kept at that size.
  if (now_.vertices.capacity() > 4 * last_.vertices.size() + 4096) {
    now_ = FrameDraws{};
    batch_ = {};
    batchIndices_ = {};
    unclipped_ = {};
  }
  pictureKept_ = false;
  retired_.clear();
  text_.ReleaseEvicted();
  meshes_.NextFrame();
  // Drawings made afresh each frame (particles) would pile up until they go idle: past a
  // bound, only what this frame drew is kept.
  long idle = meshes_.size() > kMaxMeshes ? 0 : kMeshIdleFrames;
  if (idle > 0 && textureBytes_ <= kMaxTextureBytes && meshes_.frame() % 60 != 0) return;
  const size_t bytesBefore = textureBytes_;
  meshes_.Sweep([&](KeptMesh& kept) {
    long unused = meshes_.Unused(kept);
    if (unused > idle) {
      textureBytes_ -= kept.Bytes();
      return false;
    }
    // Unseen for a while, or over the texture budget and not drawn this frame: the pictures
    // go, and the drawing is made again from its shapes when it comes back.
    bool idlePictures = unused > kPictureIdleFrames && kept.Bytes() >= kIdlePictureBytes;
    if (kept.baked && (idlePictures || (textureBytes_ > kMaxTextureBytes && unused > 0))) {
      Unbake(kept);
      kept.framesDrawn = 0;
    }
    return true;
  });
  retired_.clear();
#ifdef __GLIBC__
  // The tiles are small blocks of the heap, which keeps their pages when they are freed.
  if (bytesBefore - textureBytes_ >= (1u << 20)) malloc_trim(0);
#endif
}

void SdlCanvas::DrawTextIn(std::string_view utf8, const TextStyle& style, const Affine2& toWorld, bool bold) {
  if (utf8.empty()) return;
  const Affine2 m = view_ * toWorld;
  const std::optional<TextLook> look = LookOfText(style, m, TextCache::kMaxPixelSize);
  if (!look) return;

  TextKey& key = textKey_;
  key.text.assign(utf8);
  key.pixelSize = look->pixels;
  key.bold = bold;
  key.color = ToSdl(look->fill);
  key.outlinePixels = look->outlinePixels;
  key.outlineColor = look->outlinePixels > 0 ? ToSdl(look->outline) : TextKey{}.outlineColor;
  key.alignment = style.alignment;
  const TextImage* image = text_.Get(key);
  if (!image) return;

  Vec2 corners[4];
  TextQuad(m, style.fontSize, static_cast<float>(look->pixels), image->width, image->height, style.alignment,
           corners);
  Flush();
  SDL_Color tint{255, 255, 255, Channel(look->fade)};
  SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, tint, {0, 0}},
                     {{corners[1].x, corners[1].y}, tint, {1, 0}},
                     {{corners[2].x, corners[2].y}, tint, {1, 1}},
                     {{corners[3].x, corners[3].y}, tint, {0, 1}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  Submit(image->texture.get(), image->id, SDL_BLENDMODE_BLEND, v, 4, indices, 6, record_ ? &key : nullptr);
}

}  // namespace Engine
