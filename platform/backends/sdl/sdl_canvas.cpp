#include "platform/backends/sdl/sdl_canvas.h"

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

// x / 255, rounded, for x up to 255 * 255 * 2.
inline Uint32 Div255(Uint32 x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Blends a plain colour over a sample that holds colour times coverage (what blending into a
// clear picture leaves).
inline void BlendSample(Uint32& d, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
  if (a == 255) {
    d = 0xFF000000u | (r << 16) | (g << 8) | b;
    return;
  }
  const Uint32 keep = 255 - a;
  d = (Div255(a * 255 + (d >> 24) * keep) << 24) | (Div255(r * a + ((d >> 16) & 0xFF) * keep) << 16) |
      (Div255(g * a + ((d >> 8) & 0xFF) * keep) << 8) | Div255(b * a + (d & 0xFF) * keep);
}

// Blends the triangle's colour over the pixels whose centres lie inside it and inside the
// rows [r0, r1) and columns [c0, c1), each row's pixels found from `rowOf(row)` (a colour
// between its corners' where they differ, worked out at each pixel's centre). Rows and
// columns are taken half open, and an edge's crossing of a row is worked out from its ends
// in one order whichever triangle asks, so triangles that share an edge share out its
// pixels: none is blended twice, none missed. A pixel comes out the same whatever rows and
// columns the call is cut to.
template <class RowOf>
long FillTriangle(const Vec2 corner[3], const Rgba8 color[3], int c0, int c1, int r0, int r1, RowOf rowOf) {
  const float area = (corner[1].x - corner[0].x) * (corner[2].y - corner[0].y) -
                     (corner[2].x - corner[0].x) * (corner[1].y - corner[0].y);
  if (area == 0 || !(std::fabs(area) < 1e12f)) return 0;
  const bool flat = std::memcmp(&color[0], &color[1], sizeof(Rgba8)) == 0 && std::memcmp(&color[0], &color[2], sizeof(Rgba8)) == 0;
  if (flat && color[0].a == 0) return 0;
  long filled = 0;
  auto edge = [](float p) { return static_cast<int>(std::clamp(std::ceil(p - 0.5f), -1e7f, 1e7f)); };
  const int top = std::max(r0, edge(std::min({corner[0].y, corner[1].y, corner[2].y})));
  const int bottom = std::min(r1, edge(std::max({corner[0].y, corner[1].y, corner[2].y})));
  for (int row = top; row < bottom; ++row) {
    const float y = row + 0.5f;
    float xs[2];
    int found = 0;
    for (int e = 0; e < 3 && found < 2; ++e) {
      Vec2 a = corner[e], b = corner[(e + 1) % 3];
      if (a.y > b.y || (a.y == b.y && a.x > b.x)) std::swap(a, b);
      if (!(a.y <= y && y < b.y)) continue;
      xs[found++] = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    }
    if (found < 2) continue;
    const int from = std::max(c0, edge(std::min(xs[0], xs[1])));
    const int to = std::min(c1, edge(std::max(xs[0], xs[1])));
    if (to <= from) continue;
    filled += to - from;
    Uint32* line = rowOf(row);
    if (flat) {
      for (int c = from; c < to; ++c) BlendSample(line[c], color[0].r, color[0].g, color[0].b, color[0].a);
      continue;
    }
    for (int c = from; c < to; ++c) {
      // The corners' weights at the pixel's centre.
      const float px = c + 0.5f;
      const float w1 = ((px - corner[0].x) * (corner[2].y - corner[0].y) - (corner[2].x - corner[0].x) * (y - corner[0].y)) / area;
      const float w2 = ((corner[1].x - corner[0].x) * (y - corner[0].y) - (px - corner[0].x) * (corner[1].y - corner[0].y)) / area;
      const float w0 = 1 - w1 - w2;
      auto mix = [&](Uint8 Rgba8::*channel) {
        const float v = w0 * (color[0].*channel) + w1 * (color[1].*channel) + w2 * (color[2].*channel);
        return static_cast<Uint32>(std::clamp(std::lround(v), 0l, 255l));
      };
      const Uint32 alpha = mix(&Rgba8::a);
      if (alpha > 0) BlendSample(line[c], mix(&Rgba8::r), mix(&Rgba8::g), mix(&Rgba8::b), alpha);
    }
  }
  return filled;
}

// A large rectangle of opaque pixels in a picture (x, y from its top left; empty when there
// is none): of the rows taken together, the one whose longest opaque runs have the largest
// stretch in common, times their number. A panel's tile inside its rim is all of it; one on
// its rim or at a corner is the part inside.
PixelRect OpaqueCore(const std::vector<Uint32>& pixels, int width, int height) {
  if (pixels.empty()) return {};
  std::vector<int> from(static_cast<size_t>(height)), to(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const Uint32* row = pixels.data() + static_cast<size_t>(y) * width;
    int best = 0, bestAt = 0;
    for (int x = 0, run = 0; x < width; ++x) {
      run = (row[x] >> 24) == 255 ? run + 1 : 0;
      if (run > best) best = run, bestAt = x + 1 - run;
    }
    from[y] = bestAt, to[y] = bestAt + best;
  }
  PixelRect core;
  for (int top = 0; top < height; ++top) {
    int left = from[top], right = to[top];
    for (int bottom = top; bottom < height && right > left; ++bottom) {
      left = std::max(left, from[bottom]), right = std::min(right, to[bottom]);
      if (right <= left) break;
      const PixelRect r{left, top, right - left, bottom + 1 - top};
      if (r.Area() > core.Area()) core = r;
    }
  }
  return core;
}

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
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::string(info.name) == "software";
  if (software_) snapBias_ = 0.5f;
}

void SdlCanvas::SetDirectTarget(SDL_Surface* surface) {
  bool fits = surface && software_ && surface->format->BytesPerPixel == 4 &&
              (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888) &&
              !SDL_MUSTLOCK(surface);
  direct_ = fits ? surface : nullptr;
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
  if (DrawCover(shapes, toPixels, tint)) return;
  KeptMesh& kept = MeshFor(shapes, toPixels);
  if (kept.blank) return;
  if (!kept.baked && kept.framesDrawn >= kBakeAfterFrames) Bake(kept);
  // A drawing whose pictures are not all made yet (the frame's budget went on others) is
  // drawn from its mesh meanwhile, and keeps it.
  if (kept.baked && MakeShownTiles(kept, toPixels)) {
    DrawBaked(kept, toPixels, tint);
    return;
  }
  if (kept.mesh.indices.empty()) Tessellate(kept);  // its pictures were let go, or it waits for them
  if (kept.baked) kept.meshedIn = meshes_.frame();
  DrawMesh(kept, toPixels, tint);
}

// A plain rectangle, upright, that covers the whole target (a dimmer behind a panel): its
// edges lie outside, so it needs neither soft edges nor a picture, and it is one fill.
bool SdlCanvas::DrawCover(const std::vector<Shape>& shapes, const Affine2& toPixels, Color tint) {
  if (shapes.size() != 1 || !clip_.empty() || std::fabs(toPixels.b) > 1e-6f || std::fabs(toPixels.c) > 1e-6f)
    return false;
  const Shape& s = shapes[0];
  if (s.kind != ShapeKind::Rect || s.cornerRadius != 0 || s.rotation != 0 || (s.outline.a > 0 && s.outlineWidth > 0))
    return false;
  Vec2 p = toPixels.Apply(s.center - s.size * 0.5f), q = toPixels.Apply(s.center + s.size * 0.5f);
  SDL_Rect target{};
  SDL_RenderGetViewport(renderer_, &target);
  if (std::min(p.x, q.x) > 0 || std::min(p.y, q.y) > 0 || std::max(p.x, q.x) < target.w ||
      std::max(p.y, q.y) < target.h)
    return false;
  Color c{s.fill.r * tint.r, s.fill.g * tint.g, s.fill.b * tint.b, s.fill.a * tint.a};
  if (c.a <= 0) return true;
  Flush();
  const float w = static_cast<float>(target.w), h = static_cast<float>(target.h);
  const SDL_Color color = ToSdl(c);
  const SDL_Vertex v[4] = {{{0, 0}, color, {0, 0}}, {{w, 0}, color, {0, 0}}, {{w, h}, color, {0, 0}}, {{0, h}, color, {0, 0}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SubmitPlain(v, 4, indices, 6);
  if (color.a == 255) now_.calls.back().cover = {0, 0, target.w, target.h};
  return true;
}

void SdlCanvas::DrawMesh(const KeptMesh& kept, const Affine2& toPixels, Color tint) {
  const SmoothMesh& mesh = kept.mesh;
  float unit = 1 / kept.pixelsPerUnit;
  Affine2 m = toPixels * Affine2{unit, 0, 0, unit, 0, 0};
  // The canvas fills the triangles itself onto a direct target, at pixel centres.
  const float bias = direct_ ? 0 : snapBias_;
  m.tx += bias;
  m.ty += bias;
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

size_t SdlCanvas::TileBytes(const Tile& t) {
  return ((t.texture ? 1u : 0u) + (t.picture ? 1u : 0u)) * static_cast<size_t>(t.width) * t.height * 4;
}

size_t SdlCanvas::KeptMesh::Bytes() const {
  size_t bytes = 0;
  for (const Tile& t : tiles) bytes += TileBytes(t);
  return bytes;
}

// A part of the drawing as a picture, made the way supersampling would draw it: the shapes
// with hard edges at four times the size by SDL's software renderer into a clear surface,
// then each four by four block averaged into a pixel. Shapes that meet edge to edge leave
// no seam (soft edges laid side by side would), and edges come out smooth. The blending
// into a clear surface holds colour times coverage; dividing by coverage at the end gives
// plain colours that blend with no dark rim. Empty when the part is clear.
const SdlCanvas::KeptMesh::Hard& SdlCanvas::HardMesh(const KeptMesh& kept) {
  if (!kept.hard) {
    auto hard = std::make_shared<KeptMesh::Hard>();
    constexpr int k = kBakeSupersample;
    hard->mesh = TessellateSmooth(kept.shapes, kept.pixelsPerUnit * k, kept.curveStretch * k, 0);
    const std::vector<Vec2>& p = hard->mesh.positions;
    const std::vector<int>& idx = hard->mesh.indices;
    hard->boxes.reserve(idx.size() / 3);
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      const Vec2 a = p[static_cast<size_t>(idx[t])], b = p[static_cast<size_t>(idx[t + 1])], c = p[static_cast<size_t>(idx[t + 2])];
      hard->boxes.push_back({std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                             std::max({a.y, b.y, c.y})});
    }
    kept.hard = std::move(hard);
  }
  return *kept.hard;
}

std::vector<Uint32> SdlCanvas::BakedPixels(const KeptMesh& kept, const Tile& tile, long* work) const {
  constexpr int k = kBakeSupersample;
  std::vector<Uint32> pixels;
  const int w = tile.width * k, h = tile.height * k;
  // One buffer for every tile: made afresh each time, a megabyte a tile, it would leave the
  // heap in pieces.
  std::vector<Uint32>& samples = samples_;
  samples.assign(static_cast<size_t>(w) * h, 0);
  long done = static_cast<long>(w) * h;  // clearing and averaging the samples
  // The drawing's hard-edged mesh is made once for all its tiles; each tile is given only the
  // triangles that reach it, in their order.
  const KeptMesh::Hard& hard = HardMesh(kept);
  const float x0 = tile.left * k - 1, x1 = (tile.left + tile.width) * k + 1;
  const float y0 = (tile.top - tile.height) * k - 1, y1 = tile.top * k + 1;
  for (size_t t = 0; t < hard.boxes.size(); ++t) {
    const KeptMesh::Hard::Box& b = hard.boxes[t];
    if (b.x1 < x0 || b.x0 > x1 || b.y1 < y0 || b.y0 > y1) continue;
    Vec2 corner[3];
    Rgba8 color[3];
    for (int c = 0; c < 3; ++c) {
      const size_t i = static_cast<size_t>(hard.mesh.indices[3 * t + static_cast<size_t>(c)]);
      corner[c] = {hard.mesh.positions[i].x - tile.left * k, tile.top * k - hard.mesh.positions[i].y};
      color[c] = hard.mesh.colors[i];
    }
    done += FillTriangle(corner, color, 0, w, 0, h, [&](int row) { return samples.data() + static_cast<size_t>(row) * w; });
  }
  const Uint32* sampleRows = samples.data();
  if (work) *work += done;
  pixels.resize(static_cast<size_t>(tile.width) * tile.height);
  bool clear = true;
  for (int y = 0; y < tile.height; ++y)
    for (int x = 0; x < tile.width; ++x) {
      Uint32 sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < k; ++sy) {
        const Uint32* row = sampleRows + static_cast<size_t>(y * k + sy) * w;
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
  for (Tile& t : kept.tiles) {
    if (t.texture) retired_.push_back(std::move(t.texture));
    if (t.picture) retiredPictures_.push_back(std::move(t.picture));
  }
  kept.tiles.clear();
  kept.hard.reset();
  kept.baked = false;
}

bool SdlCanvas::MakeTile(const KeptMesh& kept, Tile& tile, long* work) {
  std::vector<Uint32> pixels = BakedPixels(kept, tile, work);
  tile.made = true;
  if (kept.hard && std::find(withHard_.begin(), withHard_.end(), &kept) == withHard_.end()) withHard_.push_back(&kept);
  if (pixels.empty()) return false;
  // A tile with no see-through pixel is copied rather than blended (a sky, a wall), which
  // is several times cheaper in software; a tinted draw that fades it blends again.
  tile.opaque = std::all_of(pixels.begin(), pixels.end(), [](Uint32 p) { return (p >> 24) == 255; });
  tile.core = OpaqueCore(pixels, tile.width, tile.height);
  tile.id = NewPictureId();
  if (direct_) {
    // Kept as pixels, which the canvas draws itself; a texture is made only for a draw
    // the renderer must make (clipped).
    auto picture = std::make_shared<KeptMesh::Picture>();
    picture->width = tile.width;
    picture->height = tile.height;
    picture->pixels = std::move(pixels);
    tile.picture = std::move(picture);
    textureBytes_ += static_cast<size_t>(tile.width) * tile.height * 4;
    ++texturesBaked_;
    return true;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), tile.width, tile.height, 32, tile.width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888));
  if (surface) tile.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!tile.texture) return false;
  SDL_SetTextureScaleMode(tile.texture.get(), SDL_ScaleModeLinear);
  textureBytes_ += static_cast<size_t>(tile.width) * tile.height * 4;
  ++texturesBaked_;
  return true;
}

bool SdlCanvas::EnsureTexture(Tile& tile) {
  if (tile.texture) return true;
  if (!tile.picture) return false;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(tile.picture->pixels.data()), tile.width,
                                                        tile.height, 32, tile.width * 4, SDL_PIXELFORMAT_ARGB8888));
  if (surface) tile.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!tile.texture) return false;
  SDL_SetTextureScaleMode(tile.texture.get(), SDL_ScaleModeLinear);
  textureBytes_ += static_cast<size_t>(tile.width) * tile.height * 4;
  return true;
}

// Where a tile lands on the target through `m` (mesh pixels to target pixels); false when
// it lands off the target.
bool SdlCanvas::TileCorners(const Affine2& m, const Tile& tile, const SDL_Rect& target, Vec2 corners[4]) {
  // Drawn texel for pixel: on whole pixels, so the picture is not resampled.
  const bool square = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
  const bool upright = square && std::fabs(m.a - 1) < 1e-3f && std::fabs(std::fabs(m.d) - 1) < 1e-3f;
  float right = tile.left + tile.width, bottom = tile.top - tile.height;
  corners[0] = m.Apply({tile.left, tile.top}), corners[1] = m.Apply({right, tile.top});
  corners[2] = m.Apply({right, bottom}), corners[3] = m.Apply({tile.left, bottom});
  // Halves go up on both sides of zero: tiles a whole number of pixels apart stay so, where
  // std::round would pull a tile above the target's top edge up and the next one down,
  // leaving a row between them (a picture centred on a target of odd size).
  auto pixel = [](float v) { return std::floor(v + 0.5f); };
  if (upright) {  // whole pixels, exactly the tile's size (mirrored as the map has it)
    Vec2 origin{pixel(corners[0].x), pixel(corners[0].y)};
    float w = m.a > 0 ? float(tile.width) : -float(tile.width), h = m.d < 0 ? float(tile.height) : -float(tile.height);
    corners[0] = origin;
    corners[1] = {origin.x + w, origin.y};
    corners[2] = {origin.x + w, origin.y + h};
    corners[3] = {origin.x, origin.y + h};
  } else if (square) {
    // Scaled but square to the pixels: tiles meet on whole pixels, or a renderer that
    // rounds each tile's place and size apart leaves a hairline gap between them.
    for (int i = 0; i < 4; ++i) corners[i] = {pixel(corners[i].x), pixel(corners[i].y)};
  }
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
  }
  return !(x1 < 0 || y1 < 0 || x0 > target.w || y0 > target.h);
}

// Makes the tiles of the drawing that land on the target while this frame's budget of work
// on pictures lasts; true once every one of them is made.
bool SdlCanvas::MakeShownTiles(KeptMesh& kept, const Affine2& toPixels) {
  const float unit = 1 / kept.pixelsPerUnit;
  const Affine2 m = toPixels * Affine2{unit, 0, 0, unit, 0, 0};
  SDL_Rect target{};
  SDL_RenderGetViewport(renderer_, &target);
  bool ready = true;
  for (Tile& tile : kept.tiles) {
    Vec2 corners[4];
    if (!TileCorners(m, tile, target, corners)) continue;
    tile.seen = meshes_.frame();  // on show, drawn from its picture or from the mesh
    if (tile.made) continue;
    if (bakeBudget_ <= 0) {
      ready = false;
      continue;
    }
    long work = 0;
    MakeTile(kept, tile, &work);
    bakeBudget_ -= work;
  }
  return ready;
}

void SdlCanvas::DrawBaked(KeptMesh& kept, const Affine2& toPixels, Color tint) {
  float unit = 1 / kept.pixelsPerUnit;
  Affine2 m = toPixels * Affine2{unit, 0, 0, unit, 0, 0};
  const bool square = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
  const bool upright = square && std::fabs(m.a - 1) < 1e-3f && std::fabs(std::fabs(m.d) - 1) < 1e-3f;
  SDL_Rect target{};
  SDL_RenderGetViewport(renderer_, &target);
  SDL_Color color = ToSdl(tint);
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  Flush();
  for (Tile& tile : kept.tiles) {
    Vec2 corners[4];
    if (!TileCorners(m, tile, target, corners)) continue;  // off the target
    if (!tile.made) MakeTile(kept, tile);
    if (!tile.texture && !tile.picture) continue;
    // Copied only when drawn upright at full strength: turned, its corners show the clear
    // beyond its edges; faded, it must blend.
    SDL_BlendMode mode = tile.opaque && upright && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, color, {0, 0}},
                       {{corners[1].x, corners[1].y}, color, {1, 0}},
                       {{corners[2].x, corners[2].y}, color, {1, 1}},
                       {{corners[3].x, corners[3].y}, color, {0, 1}}};
    if (clip_.empty() && direct_ && tile.picture) {
      SubmitDirect(tile, mode, v, kept);
      continue;
    }
    if (!EnsureTexture(tile)) continue;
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
  int tw = 0, th = 0;
  if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 0; i < count; ++i) {
      x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    d.drawnWhole = x1 - x0 != static_cast<float>(tw) || y1 - y0 != static_cast<float>(th);
  }
  Keep(d, v, count, indices, indexCount, key, kept, tile);
}

// Plain triangles: filled by the canvas onto a direct target, by the renderer otherwise.
void SdlCanvas::SubmitPlain(const SDL_Vertex* v, int count, const int* indices, int indexCount) {
  if (!direct_) {
    Submit(nullptr, 0, SDL_BLENDMODE_BLEND, v, count, indices, indexCount, nullptr);
    return;
  }
  DrawCall d;
  d.mode = SDL_BLENDMODE_BLEND | kDirectMode;
  Keep(d, v, count, indices, indexCount, nullptr, nullptr, nullptr);
}

void SdlCanvas::SubmitDirect(const Tile& tile, SDL_BlendMode blend, const SDL_Vertex* v, const KeptMesh& kept) {
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  DrawCall d;
  d.texture = tile.picture.get();
  d.picture = tile.id;
  d.mode = blend | kDirectMode;
  // Upright and at full strength, it paints its opaque core's pixels whatever lies below.
  if (!tile.core.Empty() && v[0].color.a == 255 && v[0].position.y == v[1].position.y &&
      v[0].position.x == v[3].position.x)
    d.cover = DirectCover(v, tile);
  Keep(d, v, 4, indices, 6, nullptr, &kept, &tile);
}

void SdlCanvas::Keep(DrawCall d, const SDL_Vertex* v, int count, const int* indices, int indexCount,
                     const TextKey* key, const KeptMesh* kept, const Tile* tile) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 0; i < count; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  d.box = CallBox(x0, y0, x1, y1);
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
    r.imageOpaque = (d.mode & ~kDirectMode) == SDL_BLENDMODE_NONE;
    r.image = BakedPixels(*kept, *tile);
  }
  record_->push_back(std::move(r));
}

// The batch goes as calls of triangles that lie together, in their order: a burst of
// particles spread over the screen is many small boxes, not one box the size of the screen,
// so what changed is where the particles are.
void SdlCanvas::Flush() {
  if (batchIndices_.empty()) {
    batch_.clear();
    return;
  }
  // Two groups are kept apart when joining them would cover this many pixels neither needs.
  constexpr float kApartWaste = 64 * 64;
  const size_t triangles = batchIndices_.size() / 3;
  struct Box {
    float x0, y0, x1, y1;
    float Area() const { return (x1 - x0) * (y1 - y0); }
    Box Union(const Box& o) const {
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
  };
  auto boxOf = [&](size_t t) {
    const SDL_FPoint& a = batch_[batchIndices_[3 * t]].position;
    Box b{a.x, a.y, a.x, a.y};
    for (int k = 1; k < 3; ++k) {
      const SDL_FPoint& p = batch_[batchIndices_[3 * t + k]].position;
      b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
  };
  size_t begin = 0;
  Box group = boxOf(0);
  float covered = group.Area();  // the groups' own areas, summed, as they grew
  auto submit = [&](size_t from, size_t to) {
    if (from == 0 && to == triangles) {
      SubmitPlain(batch_.data(), static_cast<int>(batch_.size()), batchIndices_.data(),
                  static_cast<int>(batchIndices_.size()));
      return;
    }
    // Its own vertices, numbered from its first.
    groupVertices_.clear();
    groupIndices_.clear();
    vertexInGroup_.assign(batch_.size(), -1);
    for (size_t i = 3 * from; i < 3 * to; ++i) {
      int& at = vertexInGroup_[static_cast<size_t>(batchIndices_[i])];
      if (at < 0) {
        at = static_cast<int>(groupVertices_.size());
        groupVertices_.push_back(batch_[static_cast<size_t>(batchIndices_[i])]);
      }
      groupIndices_.push_back(at);
    }
    SubmitPlain(groupVertices_.data(), static_cast<int>(groupVertices_.size()), groupIndices_.data(),
                static_cast<int>(groupIndices_.size()));
  };
  for (size_t t = 1; t < triangles; ++t) {
    const Box b = boxOf(t);
    const Box joined = group.Union(b);
    if (joined.Area() - (covered + b.Area()) > kApartWaste) {
      submit(begin, t);
      begin = t;
      group = b;
      covered = b.Area();
      continue;
    }
    group = joined;
    covered = std::max(covered + b.Area(), 0.0f);
    if (covered > group.Area()) covered = group.Area();
  }
  submit(begin, triangles);
  batch_.clear();
  batchIndices_.clear();
}

void SdlCanvas::BeginFrame(Color background, bool pictureKept) {
  now_.background = background;
  pictureKept_ = pictureKept;
}

void SdlCanvas::Replay(const DrawCall& d, const SDL_Rect* clip) {
  if (d.mode & kDirectMode) {
    d.texture ? BlitDirect(d, clip) : FillDirect(d, clip);
    return;
  }
  auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(d.texture));
  auto blend = static_cast<SDL_BlendMode>(d.mode);
  if (texture) {
    SDL_BlendMode mode;
    if (SDL_GetTextureBlendMode(texture, &mode) == 0 && mode != blend) SDL_SetTextureBlendMode(texture, blend);
  }
  SDL_RenderGeometry(renderer_, texture, now_.VerticesOf(d), d.vertexCount, now_.IndicesOf(d), d.indexCount);
}

namespace {

// One row of a picture over the target: the picture's pixel for target pixel i is
// src[columns[i]], or src[i] when the picture is drawn at its own size (no columns).
// Colours are plain (not premultiplied), as the renderer's own blending has them.
template <bool kTinted, bool kBlend>
void BlitRow(Uint32* dst, const Uint32* src, const int* columns, int count, SDL_Color tint) {
  if constexpr (!kTinted && !kBlend) {
    if (!columns) {
      for (int i = 0; i < count; ++i) dst[i] = src[i] | 0xFF000000u;
      return;
    }
  }
  for (int i = 0; i < count; ++i) {
    Uint32 s = columns ? src[columns[i]] : src[i];
    if constexpr (!kTinted) {
      if constexpr (kBlend) {
        Uint32 a = s >> 24;
        if (a == 0) continue;
        if (a == 255) {
          dst[i] = s;
          continue;
        }
      } else {
        dst[i] = s | 0xFF000000u;
        continue;
      }
    }
    Uint32 a = s >> 24, r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
    if constexpr (kTinted) {
      r = Div255(r * tint.r), g = Div255(g * tint.g), b = Div255(b * tint.b), a = Div255(a * tint.a);
    }
    if constexpr (!kBlend) {
      dst[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    } else {
      if (a == 0) continue;
      if (a == 255) {
        dst[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
        continue;
      }
      Uint32 d = dst[i], keep = 255 - a;
      Uint32 da = d >> 24, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
      dst[i] = (Div255(a * 255 + da * keep) << 24) | (Div255(r * a + dr * keep) << 16) |
               (Div255(g * a + dg * keep) << 8) | Div255(b * a + db * keep);
    }
  }
}

}  // namespace

// The pixels an upright picture with these corners gives its own pixel: those whose centre
// lies inside.
PixelRect SdlCanvas::DirectSpan(const SDL_Vertex* v) {
  const float ax = v[0].position.x, ay = v[0].position.y, bx = v[2].position.x, by = v[2].position.y;
  const float left = std::min(ax, bx), right = std::max(ax, bx), top = std::min(ay, by), bottom = std::max(ay, by);
  auto edge = [](float p) { return static_cast<int>(std::clamp(std::ceil(p - 0.5f), -1e6f, 1e6f)); };
  const int c0 = edge(left), c1 = edge(right), r0 = edge(top), r1 = edge(bottom);
  if (c1 <= c0 || r1 <= r0) return {};
  return {c0, r0, c1 - c0, r1 - r0};
}

// The target pixels that take a pixel of the tile's opaque core, found as BlitDirect finds
// the picture's pixel of each.
PixelRect SdlCanvas::DirectCover(const SDL_Vertex* v, const Tile& tile) {
  const PixelRect span = DirectSpan(v);
  if (span.Empty()) return {};
  const float ax = v[0].position.x, ay = v[0].position.y, bx = v[2].position.x, by = v[2].position.y;
  const float left = std::min(ax, bx), right = std::max(ax, bx), top = std::min(ay, by), bottom = std::max(ay, by);
  const float sx = tile.width / (right - left), sy = tile.height / (bottom - top);
  auto inCore = [](int u, int from, int count) { return u >= from && u < from + count; };
  // The picture's pixel of each target column and row only grows (or only shrinks) along
  // it: the core's are one run, found from either end.
  auto column = [&](int c) {
    int u = std::clamp(static_cast<int>(std::floor((c + 0.5f - left) * sx)), 0, tile.width - 1);
    return inCore(ax > bx ? tile.width - 1 - u : u, tile.core.x, tile.core.w);
  };
  auto row = [&](int r) {
    int t = std::clamp(static_cast<int>(std::floor((r + 0.5f - top) * sy)), 0, tile.height - 1);
    return inCore(ay > by ? tile.height - 1 - t : t, tile.core.y, tile.core.h);
  };
  int c0 = span.x, c1 = span.x + span.w, r0 = span.y, r1 = span.y + span.h;
  while (c0 < c1 && !column(c0)) ++c0;
  while (c1 > c0 && !column(c1 - 1)) --c1;
  while (r0 < r1 && !row(r0)) ++r0;
  while (r1 > r0 && !row(r1 - 1)) --r1;
  if (c1 <= c0 || r1 <= r0) return {};
  return {c0, r0, c1 - c0, r1 - r0};
}

// The picture's corners are upright: each target pixel whose centre lies inside takes the
// picture's pixel under that centre, so where the frame is cut does not change a pixel.
void SdlCanvas::BlitDirect(const DrawCall& d, const SDL_Rect* clip) {
  if (!direct_) return;
  SDL_RenderFlush(renderer_);  // what was handed to the renderer before lies below
  const auto& picture = *static_cast<const KeptMesh::Picture*>(d.texture);
  const SDL_Vertex* v = now_.VerticesOf(d);
  if (v[0].position.y != v[1].position.y || v[0].position.x != v[3].position.x) {
    BlitTurned(d, clip);
    return;
  }
  // Corner 0 has the picture's (0, 0), corner 2 its (1, 1).
  const float ax = v[0].position.x, ay = v[0].position.y, bx = v[2].position.x, by = v[2].position.y;
  const float left = std::min(ax, bx), right = std::max(ax, bx), top = std::min(ay, by), bottom = std::max(ay, by);
  if (right - left <= 0 || bottom - top <= 0) return;
  PixelRect bounds{0, 0, now_.area.w, now_.area.h};
  if (clip) bounds = bounds.Intersection({clip->x, clip->y, clip->w, clip->h});
  const int c0 = std::max(bounds.x, static_cast<int>(std::ceil(left - 0.5f)));
  const int c1 = std::min(bounds.x + bounds.w, static_cast<int>(std::ceil(right - 0.5f)));
  const int r0 = std::max(bounds.y, static_cast<int>(std::ceil(top - 0.5f)));
  const int r1 = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(bottom - 0.5f)));
  if (c1 <= c0 || r1 <= r0) return;
  const float sx = picture.width / (right - left), sy = picture.height / (bottom - top);
  columns_.resize(static_cast<size_t>(c1 - c0));
  for (int c = c0; c < c1; ++c) {
    int u = std::clamp(static_cast<int>(std::floor((c + 0.5f - left) * sx)), 0, picture.width - 1);
    columns_[static_cast<size_t>(c - c0)] = ax > bx ? picture.width - 1 - u : u;
  }
  // Drawn at its own size, unmirrored: the row is read straight through from its first column.
  bool straight = true;
  for (size_t i = 1; i < columns_.size() && straight; ++i) straight = columns_[i] == columns_[0] + static_cast<int>(i);
  const int first = columns_[0];
  const int* columns = straight ? nullptr : columns_.data();
  const SDL_Color tint = v[0].color;
  const bool tinted = !(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255);
  const bool blend = (d.mode & ~kDirectMode) != SDL_BLENDMODE_NONE;
  auto* base = static_cast<Uint8*>(direct_->pixels);
  for (int row = r0; row < r1; ++row) {
    int t = std::clamp(static_cast<int>(std::floor((row + 0.5f - top) * sy)), 0, picture.height - 1);
    if (ay > by) t = picture.height - 1 - t;
    const Uint32* src = picture.pixels.data() + static_cast<size_t>(t) * picture.width + (straight ? first : 0);
    auto* dst = reinterpret_cast<Uint32*>(base + static_cast<size_t>(now_.area.y + row) * direct_->pitch) +
                now_.area.x + c0;
    const int n = c1 - c0;
    if (blend)
      tinted ? BlitRow<true, true>(dst, src, columns, n, tint) : BlitRow<false, true>(dst, src, columns, n, tint);
    else
      tinted ? BlitRow<true, false>(dst, src, columns, n, tint) : BlitRow<false, false>(dst, src, columns, n, tint);
  }
}

// Plain triangles onto the direct target, cut to `clip` (viewport pixels): each pixel whose
// centre lies inside a triangle takes its colour there, so a frame cut anywhere gives the
// pixels of the frame drawn whole.
void SdlCanvas::FillDirect(const DrawCall& d, const SDL_Rect* clip) {
  if (!direct_) return;
  SDL_RenderFlush(renderer_);  // what was handed to the renderer before lies below
  PixelRect bounds{0, 0, now_.area.w, now_.area.h};
  if (clip) bounds = bounds.Intersection({clip->x, clip->y, clip->w, clip->h});
  bounds = bounds.Intersection(d.box);
  if (bounds.Empty()) return;
  const SDL_Vertex* v = now_.VerticesOf(d);
  const int* idx = now_.IndicesOf(d);
  auto* base = static_cast<Uint8*>(direct_->pixels);
  auto rowOf = [&](int row) {
    return reinterpret_cast<Uint32*>(base + static_cast<size_t>(now_.area.y + row) * direct_->pitch) + now_.area.x;
  };
  for (int t = 0; t + 2 < d.indexCount; t += 3) {
    Vec2 corner[3];
    Rgba8 color[3];
    for (int c = 0; c < 3; ++c) {
      const SDL_Vertex& p = v[idx[t + c]];
      corner[c] = {p.position.x, p.position.y};
      color[c] = {p.color.r, p.color.g, p.color.b, p.color.a};
    }
    FillTriangle(corner, color, bounds.x, bounds.x + bounds.w, bounds.y, bounds.y + bounds.h, rowOf);
  }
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
  pictureBudget_ = std::clamp(static_cast<size_t>(kPictureScreens * now_.area.Area() * 4), kMinTextureBytes, kMaxTextureBytes);
  text_.SetByteCapacity(std::clamp(static_cast<size_t>(kTextScreens * now_.area.Area() * 4), kMinTextBytes, kMaxTextBytes));
  if (nowUi_ > now_.calls.size()) nowUi_ = now_.calls.size();
  // The window still shows the last frame, and this one is that frame again: nothing is drawn
  // (with a GPU renderer, whose frame is otherwise drawn whole, nothing is presented either).
  unchanged_ = mayKeepShown_ && lastShown_ && (pictureKept_ || !software_) && now_.SameAs(last_);
  lastShown_ = true;
  if (unchanged_) {
    redrawnShare_ = 0;
    return;
  }
  const long whole = now_.area.Area();  // as the calls' vertices have it, from the viewport's corner
  const PixelRect area{0, 0, now_.area.w, now_.area.h};
  bool kept = pictureKept_ && now_.area == last_.area && FrameDraws::SameColor(now_.background, last_.background);
  // The world's picture under the UI is kept apart while drawing directly, so that a change
  // of the UI alone (a panel's glow over a dimmed board) is drawn over the kept world instead
  // of drawing the world again.
  const bool layered = direct_ && nowUi_ < now_.calls.size() && lastUi_ <= last_.calls.size();
  if (!layered || !kept) layerValid_ = false;
  std::vector<PixelRect> rects, world, ui, pieces, shown;
  long changed = 0;
  if (layered) {
    std::vector<ChangedBox> worldBoxes, uiBoxes;
    std::vector<char> matched(now_.calls.size(), 0);
    WalkChanges(last_, 0, lastUi_, now_, 0, nowUi_, worldBoxes, matched);
    WalkChanges(last_, lastUi_, last_.calls.size(), now_, nowUi_, now_.calls.size(), uiBoxes, matched);
    uiChanged_ = !uiBoxes.empty();
    const std::vector<CoverRect> worldCovers = CoverRects(now_.calls, matched, 0, nowUi_, area);
    const std::vector<CoverRect> uiCovers = CoverRects(now_.calls, matched, nowUi_, now_.calls.size(), area);
    for (const ChangedBox& c : uiBoxes) {
      pieces.clear();
      CutByCovers(c.box, c.at, uiCovers, pieces);
      for (const PixelRect& p : pieces) AddChangedRect(ui, p, kMaxChangedRects);
    }
    // A change of the world that the UI hides (a figure behind a panel's card) is left out of
    // the window's picture; the layer is then behind there, which a later change of the UI
    // over it must know.
    for (const ChangedBox& c : worldBoxes) {
      pieces.clear();
      CutByCovers(c.box, c.at, worldCovers, pieces);
      for (const PixelRect& p : pieces) {
        shown.clear();
        if (layerValid_ && CutByCovers(p, nowUi_ > 0 ? nowUi_ - 1 : 0, uiCovers, shown)) {
          AddChangedRect(stale_, p, kMaxChangedRects);
          for (const PixelRect& q : shown) AddChangedRect(world, q, kMaxChangedRects);
        } else {
          AddChangedRect(world, p, kMaxChangedRects);
        }
      }
    }
    TakeInDrawnWhole(ui, now_.calls, area);
    TakeInDrawnWhole(world, now_.calls, area);
  }
  if (kept) {
    if (layered && layerValid_) {
      rects = world;
      for (const PixelRect& r : ui) AddChangedRect(rects, r, kMaxChangedRects);
    } else {
      rects = ChangedRects(last_, now_, kMaxChangedRects);
    }
    for (const PixelRect& r : rects) changed += r.Area();
    if (changed > (direct_ ? kMaxDirectPartialShare : kMaxPartialShare) * whole) kept = false;
    // A UI that moves over much of the window has the world kept apart from the next frame
    // on: this one is drawn whole to keep it.
    if (layered && !layerValid_ && uiChanged_ && changed > kLayerShare * whole) kept = false;
  }
  if (!kept || !layerValid_) stale_.clear();
  if (!kept) {
    if (pictureKept_) FillBackground(nullptr);  // otherwise cleared by the caller
    if (!layered) {
      for (const DrawCall& d : now_.calls) Replay(d, nullptr);
      redrawnShare_ = 1;
      return;
    }
    for (size_t i = 0; i < nowUi_; ++i) Replay(now_.calls[i], nullptr);
    // Kept only while the UI moves over it: a still UI needs no world apart.
    layerValid_ = uiChanged_ && KeepLayer(nullptr);
    for (size_t i = nowUi_; i < now_.calls.size(); ++i) Replay(now_.calls[i], nullptr);
    redrawnShare_ = 1;
    return;
  }
  redrawnShare_ = whole > 0 ? std::min(1.0, double(changed) / whole) : 0;
  for (const PixelRect& pr : rects) {
    SDL_Rect r = ToSdl(pr);
    SDL_RenderSetClipRect(renderer_, &r);
    if (!layerValid_) {
      FillBackground(&r);
      for (const DrawCall& d : now_.calls)
        if (d.box.Overlaps(pr)) Replay(d, &r);
      continue;
    }
    auto overlaps = [&pr](const PixelRect& w) { return w.Overlaps(pr); };
    bool worldChanged = std::any_of(world.begin(), world.end(), overlaps) || std::any_of(stale_.begin(), stale_.end(), overlaps);
    if (worldChanged) {
      FillBackground(&r);
      for (size_t i = 0; i < nowUi_; ++i)
        if (now_.calls[i].box.Overlaps(pr)) Replay(now_.calls[i], &r);
      KeepLayer(&pr);
      std::erase_if(stale_, [&pr](const PixelRect& w) { return pr.Intersection(w) == w; });
    } else {
      RestoreLayer(pr);
    }
    for (size_t i = nowUi_; i < now_.calls.size(); ++i)
      if (now_.calls[i].box.Overlaps(pr)) Replay(now_.calls[i], &r);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// A picture turned on the target: each pixel whose centre falls inside takes the picture's
// pixel under that centre, found through the inverse of the picture's map, so where the
// frame is cut changes no pixel here either.
void SdlCanvas::BlitTurned(const DrawCall& d, const SDL_Rect* clip) {
  const auto& picture = *static_cast<const KeptMesh::Picture*>(d.texture);
  const SDL_Vertex* v = now_.VerticesOf(d);
  // Corner 0 has the picture's (0, 0), corner 1 its (1, 0), corner 3 its (0, 1).
  const Vec2 o{v[0].position.x, v[0].position.y};
  const Vec2 e1{v[1].position.x - o.x, v[1].position.y - o.y}, e2{v[3].position.x - o.x, v[3].position.y - o.y};
  const float det = e1.x * e2.y - e1.y * e2.x;
  if (std::fabs(det) < 1e-6f) return;
  float x0 = o.x, x1 = o.x, y0 = o.y, y1 = o.y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  PixelRect bounds{0, 0, now_.area.w, now_.area.h};
  if (clip) bounds = bounds.Intersection({clip->x, clip->y, clip->w, clip->h});
  const int c0 = std::max(bounds.x, static_cast<int>(std::floor(x0))), c1 = std::min(bounds.x + bounds.w, static_cast<int>(std::ceil(x1)));
  const int r0 = std::max(bounds.y, static_cast<int>(std::floor(y0))), r1 = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(y1)));
  if (c1 <= c0 || r1 <= r0) return;
  // u = (p - o) x e2 / det and v = e1 x (p - o) / det, in the picture's texels.
  const float uX = e2.y / det * picture.width, uY = -e2.x / det * picture.width;
  const float vX = -e1.y / det * picture.height, vY = e1.x / det * picture.height;
  const SDL_Color tint = v[0].color;
  const bool tinted = !(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255);
  auto* base = static_cast<Uint8*>(direct_->pixels);
  for (int row = r0; row < r1; ++row) {
    const float py = row + 0.5f - o.y;
    auto* dst = reinterpret_cast<Uint32*>(base + static_cast<size_t>(now_.area.y + row) * direct_->pitch) + now_.area.x;
    for (int c = c0; c < c1; ++c) {
      const float px = c + 0.5f - o.x;
      const float u = px * uX + py * uY, t = px * vX + py * vY;
      if (u < 0 || t < 0 || u >= picture.width || t >= picture.height) continue;
      const Uint32 s = picture.pixels[static_cast<size_t>(t) * picture.width + static_cast<size_t>(u)];
      tinted ? BlitRow<true, true>(dst + c, &s, nullptr, 1, tint) : BlitRow<false, true>(dst + c, &s, nullptr, 1, tint);
    }
  }
}

// Copies the world's picture, just drawn, from the target into the layer (all of it, or one
// rectangle of viewport pixels); false when there is no layer to keep it in.
bool SdlCanvas::KeepLayer(const PixelRect* part) {
  SDL_RenderFlush(renderer_);
  if (!direct_) return false;
  const int w = now_.area.w, h = now_.area.h;
  if (!layer_ || layer_->w != w || layer_->h != h) {
    layer_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, direct_->format->format));
    if (!layer_) return false;
  }
  PixelRect r = part ? part->Intersection({0, 0, w, h}) : PixelRect{0, 0, w, h};
  for (int y = r.y; y < r.y + r.h; ++y)
    std::memcpy(static_cast<Uint8*>(layer_->pixels) + static_cast<size_t>(y) * layer_->pitch + r.x * 4,
                static_cast<const Uint8*>(direct_->pixels) + static_cast<size_t>(now_.area.y + y) * direct_->pitch +
                    (now_.area.x + r.x) * 4,
                static_cast<size_t>(r.w) * 4);
  return true;
}

void SdlCanvas::RestoreLayer(const PixelRect& part) {
  SDL_RenderFlush(renderer_);
  PixelRect r = part.Intersection({0, 0, layer_->w, layer_->h});
  for (int y = r.y; y < r.y + r.h; ++y)
    std::memcpy(static_cast<Uint8*>(direct_->pixels) + static_cast<size_t>(now_.area.y + y) * direct_->pitch +
                    (now_.area.x + r.x) * 4,
                static_cast<const Uint8*>(layer_->pixels) + static_cast<size_t>(y) * layer_->pitch + r.x * 4,
                static_cast<size_t>(r.w) * 4);
}

void SdlCanvas::EndFrame() {
  Flush();
  Paint();
  if (layerValid_ && uiChanged_) {
    layerIdle_ = 0;
  } else if (layer_ && ++layerIdle_ > kLayerIdleFrames) {
    layer_.reset();
    layerValid_ = false;
    stale_.clear();
  }
  // A mesh made this frame is kept while its drawing waits to be baked, drawn in every frame
  // since; the others go.
  std::vector<KeptMesh*> waiting;
  for (KeptMesh* kept : meshedThisFrame_) {
    const bool drawn = kept->lastUsed == meshes_.frame() + 1 && !kept->mesh.indices.empty();
    if (drawn && ((!kept->baked && kept->framesDrawn < kBakeAfterFrames) ||
                  (kept->baked && kept->meshedIn == meshes_.frame())))
      waiting.push_back(kept);
    else
      kept->mesh = SmoothMesh{};
  }
  meshedThisFrame_ = std::move(waiting);
  // A drawing keeps its hard-edged mesh while tiles it shows wait to be made (the frame's
  // work on pictures ran out); the tiles off the target wait for it to come back.
  const long frame = meshes_.frame();
  std::erase_if(withHard_, [frame](const KeptMesh* kept) {
    const bool more = kept->lastUsed == frame + 1 && std::any_of(kept->tiles.begin(), kept->tiles.end(), [frame](const Tile& t) {
                        return !t.made && t.seen == frame;
                      });
    if (!more) kept->hard.reset();
    return !more;
  });
  std::swap(now_, last_);
  now_.Clear();
  lastUi_ = nowUi_;
  nowUi_ = kNoUi;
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
  retiredPictures_.clear();
  bakeBudget_ = bakeWork_;
  text_.ReleaseEvicted();
  meshes_.NextFrame();
  // Drawings made afresh each frame (particles) would pile up until they go idle: past a
  // bound, only what this frame drew is kept.
  long idle = meshes_.size() > kMaxMeshes ? 0 : kMeshIdleFrames;
  if (idle > 0 && textureBytes_ <= pictureBudget_ && meshes_.frame() % 60 != 0) return;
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
    if (kept.baked && (idlePictures || (textureBytes_ > pictureBudget_ && unused > kBudgetGraceFrames))) {
      Unbake(kept);
      kept.framesDrawn = 0;
      return true;
    }
    // A drawing on show lets go of the tiles it has kept off the target for a while (a tower
    // the camera left, the part of a sky beyond the window); they are made again when seen.
    // One unseen as a whole keeps them as above (a small drawing that comes and goes).
    if (unused > kBudgetGraceFrames) return true;
    for (Tile& t : kept.tiles) {
      if (!t.made || meshes_.frame() - 1 - t.seen <= kPictureIdleFrames) continue;
      textureBytes_ -= TileBytes(t);
      if (t.texture) retired_.push_back(std::move(t.texture));
      if (t.picture) retiredPictures_.push_back(std::move(t.picture));
      Tile laid;
      laid.left = t.left, laid.top = t.top, laid.width = t.width, laid.height = t.height;
      t = std::move(laid);
    }
    return true;
  });
  retired_.clear();
  retiredPictures_.clear();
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
