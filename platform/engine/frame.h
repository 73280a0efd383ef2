// What a drawing backend's frame is made of, apart from how it reaches the screen: a drawing's
// content hash and the keys its kept meshes are found by, the cache of those meshes, a frame's
// draw calls kept until its end and compared with the last frame's to find what changed, and
// the clock and drawing of one frame of a world. The window (SDL) and the page (WebGL) both
// use these; each supplies only its own polling of events and its own presenting.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/engine/shape.h"
#include "platform/engine/tessellator.h"
#include "platform/engine/ui_painter.h"
#include "platform/engine/world.h"

namespace Engine {

// The colour around the game area and of a frame with no camera.
constexpr Color kBandColor = Color::Hex(0x0B0B10);

// Every value that changes a drawing's pixels, mixed a 32-bit word at a time: a match is
// checked against the kept shapes anyway (SameShapes).
uint64_t ContentHash(const std::vector<Shape>& shapes);
bool SameShapes(const std::vector<Shape>& a, const std::vector<Shape>& b);

// The pixels per unit a map gives areas (and widths: outlines, soft edges).
float AreaScale(const Affine2& map);

// What a kept mesh is found by: what its shapes are, not where they live (a plate made
// afresh each frame finds the mesh it had), and the scale and longest stretch it is drawn at,
// in steps of an eighth of an octave.
struct MeshKey {
  uint64_t content = 0;
  int scale = 0, stretch = 0;
  bool operator==(const MeshKey&) const = default;
  static MeshKey For(const std::vector<Shape>& shapes, const Affine2& toPixels);
};
struct MeshKeyHash {
  size_t operator()(const MeshKey& k) const;
};

// What every kept mesh holds whatever the backend: the shapes it was made from, and the
// frame it was last drawn in.
struct KeptShapes {
  std::vector<Shape> shapes;
  long lastUsed = 0;  // frame number + 1; 0 for an entry never drawn
};

// A backend's meshes, one per drawing and scale, kept across frames. `Entry` derives from
// KeptShapes and adds what the backend makes of the shapes.
template <class Entry>
class MeshCache {
  static_assert(std::is_base_of_v<KeptShapes, Entry>);

 public:
  struct Found {
    Entry& entry;
    bool fresh;       // new, or kept for other shapes of the same hash: its mesh is to be made
    bool firstDraw;   // not drawn yet this frame
  };

  // The entry for these shapes at this map, marked drawn in this frame.
  Found Find(const std::vector<Shape>& shapes, const Affine2& toPixels) {
    Entry& e = entries_[MeshKey::For(shapes, toPixels)];
    bool fresh = e.lastUsed == 0 || !SameShapes(e.shapes, shapes);
    if (fresh) e.shapes = shapes;
    bool first = e.lastUsed != frame_ + 1;
    e.lastUsed = frame_ + 1;
    return {e, fresh, first};
  }

  // Ends a frame.
  void NextFrame() { ++frame_; }
  long frame() const { return frame_; }
  // Frames since the entry was last drawn (0: in the frame just ended).
  long Unused(const Entry& e) const { return frame_ - e.lastUsed; }

  // Visits every entry; those `keep` says no to are let go.
  template <class Keep>
  void Sweep(Keep keep) {
    for (auto it = entries_.begin(); it != entries_.end();)
      it = keep(it->second) ? std::next(it) : entries_.erase(it);
  }
  // Lets go of the entries not drawn for more than `idleFrames`.
  void LetIdleGo(long idleFrames) {
    Sweep([&](const Entry& e) { return Unused(e) <= idleFrames; });
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<MeshKey, Entry, MeshKeyHash> entries_;
  long frame_ = 0;
};

// A rectangle of target pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  long Area() const { return static_cast<long>(w) * h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
  bool Overlaps(const PixelRect& o) const;
  PixelRect Intersection(const PixelRect& o) const;  // empty when they do not meet
  PixelRect Union(const PixelRect& o) const;
};

// Every pixel a call with corners in this range may touch: a pixel more all round, as the
// renderers round corners to pixels and filter pictures across their edges.
PixelRect CallBox(float x0, float y0, float x1, float y1);

// Adds a rectangle to a short list, merging it into one it overlaps or lies next to, and
// merging the closest pair when the list holds `most`.
void AddChangedRect(std::vector<PixelRect>& rects, PixelRect r, size_t most);

// One geometry call of a frame: what it draws with, and where its vertices and indices (from
// its first vertex) are in the frame's arrays.
struct DrawCall {
  const void* texture = nullptr;  // the backend's handle, or none for plain triangles
  uint64_t picture = 0;           // the picture's NewPictureId(); 0 for plain triangles
  int mode = 0;                   // the backend's blending or clipping for the call
  int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  PixelRect box;  // every pixel it may touch
  // A picture drawn larger or smaller than it is: a renderer that samples it from where the
  // visible part starts would, if it were cut anywhere but at the target's edge, give its
  // pixels a little apart from the same call drawn whole.
  bool drawnWhole = false;
  // Pixels it paints with opaque colour whatever lies below (an opaque picture drawn upright
  // at full strength); empty for most calls.
  PixelRect cover;
};

// A frame's calls, kept until its end. `Vertex` is the backend's vertex, compared bit for bit.
template <class Vertex>
struct FrameCalls {
  static_assert(std::is_trivially_copyable_v<Vertex>);
  std::vector<DrawCall> calls;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  PixelRect area;    // the target it was drawn on
  Color background;  // what the target was cleared to

  // Appends a call; its first vertex and index are set here.
  void Add(DrawCall call, const Vertex* v, int vertexCount, const int* idx, int indexCount) {
    call.firstVertex = static_cast<int>(vertices.size());
    call.vertexCount = vertexCount;
    call.firstIndex = static_cast<int>(indices.size());
    call.indexCount = indexCount;
    vertices.insert(vertices.end(), v, v + vertexCount);
    indices.insert(indices.end(), idx, idx + indexCount);
    calls.push_back(call);
  }
  const Vertex* VerticesOf(const DrawCall& c) const { return vertices.data() + c.firstVertex; }
  const int* IndicesOf(const DrawCall& c) const { return indices.data() + c.firstIndex; }

  // Call `a` of this frame draws what call `b` of `other` does. Bit for bit: the same sums
  // on the same values give the same floats.
  bool Same(const DrawCall& a, const FrameCalls& other, const DrawCall& b) const {
    if (a.texture != b.texture || a.picture != b.picture || a.mode != b.mode || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount)
      return false;
    return std::memcmp(VerticesOf(a), other.VerticesOf(b), sizeof(Vertex) * a.vertexCount) == 0 &&
           std::memcmp(IndicesOf(a), other.IndicesOf(b), sizeof(int) * a.indexCount) == 0;
  }
  // The whole frame is the other's: the same target, background and calls.
  bool SameAs(const FrameCalls& other) const {
    if (!(area == other.area) || !SameColor(background, other.background) || calls.size() != other.calls.size())
      return false;
    for (size_t i = 0; i < calls.size(); ++i)
      if (!Same(calls[i], other, other.calls[i])) return false;
    return true;
  }
  void Clear() {
    calls.clear();
    vertices.clear();
    indices.clear();
  }

  static bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
};

// How far ahead a call is looked for when two frames' lists part: a drawing that came or went
// shifts the rest by a few calls.
constexpr size_t kChangeLookAhead = 8;

// A box where two frames may differ, and the first call of the new frame drawn after it.
struct ChangedBox {
  PixelRect box;
  size_t at = 0;
};

// Walks the calls [lastBegin, lastEnd) of `last` and [nowBegin, nowEnd) of `now` side by
// side. A call found in both, in the same order, draws the same pixels over the same pixels
// below it, so only the boxes of calls in one list alone (a drawing that moved shows in both,
// where it was and where it is) can differ: those are appended to `boxes` (cut to now's
// area), and each call of `now` found in `last` is marked in `matched` (one flag per call).
template <class Vertex>
void WalkChanges(const FrameCalls<Vertex>& last, size_t lastBegin, size_t lastEnd, const FrameCalls<Vertex>& now,
                 size_t nowBegin, size_t nowEnd, std::vector<ChangedBox>& boxes, std::vector<char>& matched) {
  const PixelRect area{0, 0, now.area.w, now.area.h};
  const std::vector<DrawCall>& a = last.calls;
  const std::vector<DrawCall>& b = now.calls;
  if (matched.size() < b.size()) matched.resize(b.size(), 0);
  auto changed = [&](const DrawCall& d, size_t at) {
    PixelRect r = d.box.Intersection(area);
    if (!r.Empty()) boxes.push_back({r, at});
  };
  size_t i = lastBegin, j = nowBegin;
  while (i < lastEnd && j < nowEnd) {
    if (last.Same(a[i], now, b[j])) {
      matched[j] = 1;
      ++i, ++j;
      continue;
    }
    size_t skipA = 0, skipB = 0;
    for (size_t k = 1; k <= kChangeLookAhead && !skipA && !skipB; ++k) {
      if (i + k < lastEnd && last.Same(a[i + k], now, b[j]))
        skipA = k;
      else if (j + k < nowEnd && last.Same(a[i], now, b[j + k]))
        skipB = k;
    }
    if (!skipA && !skipB) skipA = skipB = 1;  // changed in place
    for (size_t k = 0; k < skipA; ++k) changed(a[i + k], j);
    for (size_t k = 0; k < skipB; ++k) changed(b[j + k], j + k);
    i += skipA, j += skipB;
  }
  for (; i < lastEnd; ++i) changed(a[i], j);
  for (; j < nowEnd; ++j) changed(b[j], j);
}

// Where calls of a frame hide whatever lies below them: the opaque pixels of the calls in
// [begin, end) marked in `matched` (drawn alike in both frames), joined where they meet edge
// to edge (the tiles of one picture), each with the first call it comes from.
struct CoverRect {
  size_t first = 0;
  PixelRect rect;
};
std::vector<CoverRect> CoverRects(const std::vector<DrawCall>& calls, const std::vector<char>& matched, size_t begin,
                                  size_t end, const PixelRect& area);

// Appends to `pieces` the parts of `box` that no cover drawn after call `at` hides; true when
// a cover hid some of it.
bool CutByCovers(const PixelRect& box, size_t at, const std::vector<CoverRect>& covers, std::vector<PixelRect>& pieces);

// Grows each rectangle until it cuts no picture drawn whole but at the target's edge, which
// cuts it the same in a whole frame.
void TakeInDrawnWhole(std::vector<PixelRect>& rects, const std::vector<DrawCall>& calls, const PixelRect& area);

// The rectangles of `now.area` where `now`'s picture may differ from `last`'s, in at most
// `most` rectangles: the boxes WalkChanges finds, less what unchanged opaque calls over them
// hide (a figure moving behind a panel's card changes no pixel), each grown by
// TakeInDrawnWhole. Only the calls [lastBegin, lastEnd) of `last` and [nowBegin, nowEnd) of
// `now` are compared: the part of each frame drawn under (or over) a layer; the second form
// compares them all.
template <class Vertex>
std::vector<PixelRect> ChangedRects(const FrameCalls<Vertex>& last, size_t lastBegin, size_t lastEnd,
                                    const FrameCalls<Vertex>& now, size_t nowBegin, size_t nowEnd, size_t most) {
  std::vector<ChangedBox> boxes;
  std::vector<char> matched;
  WalkChanges(last, lastBegin, lastEnd, now, nowBegin, nowEnd, boxes, matched);
  const PixelRect area{0, 0, now.area.w, now.area.h};
  const std::vector<CoverRect> covers = CoverRects(now.calls, matched, nowBegin, nowEnd, area);
  std::vector<PixelRect> rects, pieces;
  for (const ChangedBox& c : boxes) {
    pieces.clear();
    CutByCovers(c.box, c.at, covers, pieces);
    for (const PixelRect& p : pieces) AddChangedRect(rects, p, most);
  }
  TakeInDrawnWhole(rects, now.calls, area);
  return rects;
}

template <class Vertex>
std::vector<PixelRect> ChangedRects(const FrameCalls<Vertex>& last, const FrameCalls<Vertex>& now, size_t most) {
  return ChangedRects(last, 0, last.calls.size(), now, 0, now.calls.size(), most);
}

// The time each frame steps the world by: what passed since the frame before, at most
// kMaxFrameTime however long the stall; the first frame, and the first after a Restart (the
// app back from the background), take one frame at the target rate.
constexpr float kMaxFrameTime = 0.1f;
// The frame rate when the game leaves Time::targetFrameRate at -1.
constexpr int kDefaultFrameRate = 60;
double FrameBudget(const World& world);

class FrameClock {
 public:
  float Tick(const World& world, double nowSeconds);
  void Restart() { last_ = -1; }

 private:
  double last_ = -1;
};

// The colour a frame of this world starts from: its main camera's background.
Color FrameBackground(World& world);
// Draws one frame of the world: its draw list through the main camera, then the UI.
// `screenToTarget` maps the game's screen pixels (origin lower left, y up) to the target's.
// Between the two the canvas hears BeginUi.
void DrawFrame(World& world, UiPaintCanvas& canvas, const Affine2& screenToTarget);

}  // namespace Engine
