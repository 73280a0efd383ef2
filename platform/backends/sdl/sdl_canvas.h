// The engine's Canvas over an SDL renderer. Each drawing is tessellated once per scale into
// a smooth mesh (feathered edges) and kept. A drawing seen unchanged in a third frame is
// baked: its shapes filled hard-edged at four times the size into tiles of that scale and
// averaged down (within a budget of work per frame), after which every frame draws it as
// one quad per tile (moved, turned, tinted and clipped as needed). Drawings that change
// every frame (particles) are drawn from their meshes, in calls of triangles that lie
// together: filled by the canvas itself onto a direct target (below), through
// SDL_RenderGeometry otherwise. Text becomes textured quads from the text cache. Everything
// lands in the pixels of the renderer's current target.
//
// A frame's geometry calls are kept until its end and then handed to the renderer. Where
// the target still shows the last frame (BeginFrame says so), the calls are compared with
// the last frame's and only the rectangles where they differ are cleared and drawn again,
// each call cut to them: a board where only a hero breathes costs the hero's pixels, not the
// screen's.
#pragma once

#include <SDL.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/frame.h"
#include "platform/engine/render.h"
#include "platform/backends/sdl/sdl_handles.h"
#include "platform/engine/tessellator.h"
#include "platform/engine/ui_painter.h"
#include "platform/backends/sdl/text_cache.h"

namespace Engine {

class SdlCanvas : public UiPaintCanvas {
 public:
  // A drawing not drawn for this many frames lets its meshes go.
  static constexpr long kMeshIdleFrames = 600;
  static constexpr size_t kMaxMeshes = 4096;
  // Baked pictures beyond this many screens of the target's pixels (kept between these
  // bounds) are let go, those unseen for longest first.
  static constexpr double kPictureScreens = 2;
  static constexpr size_t kMinTextureBytes = 8u << 20, kMaxTextureBytes = 40u << 20;
  // The text cache keeps this many screens of pixels, between these bounds.
  static constexpr double kTextScreens = 0.5;
  static constexpr size_t kMinTextBytes = 2u << 20, kMaxTextBytes = 8u << 20;
  // Over that budget, pictures unseen for this many frames go first: one a figure shows only
  // every other frame (a part that swaps between two scales as it breathes) stays.
  static constexpr long kBudgetGraceFrames = 30;
  // A drawing with pictures of at least this many bytes, not drawn for this many frames,
  // lets them go (they are made again if it comes back): the screen left behind (the
  // loader's, home's) gives its memory to the one on show, while a small drawing that comes
  // and goes (a blink) keeps its own.
  static constexpr long kPictureIdleFrames = 60;
  static constexpr size_t kIdlePictureBytes = 256u << 10;
  // Baked pictures are cut into tiles of at most this many pixels a side; a tile is made
  // when it is first seen on the target, so a drawing far larger than the screen costs
  // only what is shown of it.
  static constexpr int kTileSide = 128;
  // A drawing is baked once drawn unchanged in this many frames: a particle burst holds
  // still through the frame it is born in and the next, and a drawing that grows or shrinks
  // (a panel's pop) passes through its scales a frame or two each, none worth a picture.
  static constexpr int kBakeAfterFrames = 3;
  // Baked pictures are drawn this many times larger each way and averaged down.
  static constexpr int kBakeSupersample = 4;
  // Pictures are made in a frame only until this much work is done on them (samples cleared,
  // filled and averaged: about 10 ms): a screen that comes all at once is baked over a few
  // frames, drawn from its meshes meanwhile, instead of in one frame that stops the game.
  static constexpr long kBakeWorkPerFrame = 16L << 20;

  SdlCanvas(SDL_Renderer* renderer, TextCache& text);

  // The map from the space DrawShapes and DrawText land in (world units, or screen pixels
  // for the UI) to target pixels, y down.
  void SetView(const Affine2& toPixels) override { view_ = toPixels; }
  // A convex region in target pixels outside which shapes are not drawn (image fills);
  // an empty region draws everywhere.
  void SetClip(std::vector<Vec2> region) override { clip_ = std::move(region); }

  void DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) override;
  // World text is bold: it labels the board's objects and must read at a glance.
  void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& toWorld) override {
    DrawTextIn(utf8, style, toWorld, true);
  }
  void DrawTextIn(std::string_view utf8, const TextStyle& style, const Affine2& toWorld, bool bold) override;
  void BeginUi() override {
    Flush();
    nowUi_ = now_.calls.size();
  }

  // Starts a frame whose area is cleared to `background`. `pictureKept`: nothing was cleared,
  // and the target still shows the last frame exactly as this canvas drew it (SDL's software
  // renderer draws into the window's own pixels, which stay between frames); only what
  // differs from the last frame is then drawn again. A frame not started this way draws
  // every call onto a target taken to be cleared already.
  void BeginFrame(Color background, bool pictureKept);
  // The surface the renderer draws the frame into, when the canvas may put pictures there
  // itself (SDL's software renderer drawing into the window's own pixels, the viewport's
  // corner at its origin offset by the viewport); none leaves every call to the renderer.
  // Upright pictures are then copied and blended by the canvas, scaled and tinted in one
  // pass, each pixel sampled from where it lies on the target, so a frame cut anywhere
  // gives the pixels the same frame drawn whole does. Set before the frame's calls.
  void SetDirectTarget(SDL_Surface* surface);
  // Ends the batch of triangles as one geometry call. Text flushes first to keep the order;
  // the frame's end must flush too.
  void Flush();
  // Ends a frame: hands its calls to the renderer (all of them, or those over what changed),
  // and lets go of meshes that have not been drawn for a while.
  void EndFrame();

  // While set, a frame that is the last frame again, call for call, is not drawn at all if
  // the window still shows the last one: unchanged() then says so, and the caller need not
  // present it. A frame that is to be read back (a screenshot) is drawn whatever it is.
  void MayKeepShown(bool may) { mayKeepShown_ = may; }
  bool unchanged() const { return unchanged_; }
  // The window's picture was lost or resized: the next frame is drawn.
  void ForgetShown() { lastShown_ = false; }

  // The work on pictures a frame may do (kBakeWorkPerFrame unless set).
  void SetBakeWorkPerFrame(long work) { bakeWork_ = bakeBudget_ = work; }

  long geometryCalls() const { return geometryCalls_; }
  long meshesMade() const { return meshesMade_; }  // tessellations so far
  long texturesBaked() const { return texturesBaked_; }
  size_t meshesKept() const { return meshes_.size(); }
  size_t textureBytes() const { return textureBytes_; }
  // The bytes of the world's picture kept apart under the UI; 0 when none is kept.
  size_t layerBytes() const { return layer_ ? static_cast<size_t>(layer_->h) * layer_->pitch : 0; }
  // The share of the target's pixels the last frame drew again: 1 for a whole frame, 0 when
  // nothing changed.
  double redrawnShare() const { return redrawnShare_; }
  // Past this share of the target, a frame is drawn whole: cut into many rectangles, the
  // calls would cost more than drawing them once.
  static constexpr double kMaxPartialShare = 0.5;
  // With a direct target most calls are pictures the canvas cuts itself at no cost: a frame
  // is drawn in parts up to a larger share.
  static constexpr double kMaxDirectPartialShare = 0.85;
  // A frame whose UI changed over more than this share of the window starts keeping the
  // world's picture apart.
  static constexpr double kLayerShare = 0.2;
  // The world's picture kept apart is let go once the UI has held still over it for this
  // many frames (a panel that stays, or none): a screen's worth of pixels.
  static constexpr long kLayerIdleFrames = 60;
  // What changed is gathered into at most this many rectangles.
  static constexpr size_t kMaxChangedRects = 12;

  // What one geometry call drew, for a replay of the frame elsewhere (the baseline program
  // of the benchmarks): the vertices in target pixels, and the text when it is a text
  // quad, or the baked picture (ARGB8888 rows) when it is a drawing's quad.
  struct Recorded {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool text = false;
    TextKey textKey;
    int imageWidth = 0, imageHeight = 0;
    std::vector<Uint32> image;
    bool imageOpaque = false;  // copied, not blended
  };
  // While set, every geometry call is also appended here.
  void Record(std::vector<Recorded>* into) { record_ = into; }

 private:
  // Its shapes as tessellated: a drawing changed in place is made again.
  struct KeptMesh : KeptShapes {
    // Kept only while the drawing waits to be baked (drawn in every frame since it was
    // made); then its tiles are made from the shapes.
    SmoothMesh mesh;
    Vec2 lo, hi;         // the mesh's corners, for the tiles
    bool blank = false;  // the shapes cover no pixel
    float pixelsPerUnit = 1;
    float curveStretch = 1;
    int framesDrawn = 0;   // frames it was drawn in since it was last made
    long meshedIn = -1;    // the frame a baked drawing was last drawn from its mesh in
    // A picture the canvas draws itself onto a direct target: ARGB8888 rows.
    struct Picture {
      int width = 0, height = 0;
      std::vector<Uint32> pixels;
    };
    struct Tile {
      std::shared_ptr<const Picture> picture;
      // Drawn by the renderer (turned, clipped, or without a direct target); made from the
      // pixels when first needed there.
      TexturePtr texture;
      float left = 0, top = 0;  // its top left corner in mesh pixels (y up)
      int width = 0, height = 0;
      uint64_t id = 0;    // NewPictureId() of its texture
      bool made = false;  // a made tile without a texture is clear
      bool opaque = false;
      long seen = 0;      // the frame it was last on the target in
      // Its opaque core in its own pixels (x, y from its top left): all of it when opaque,
      // the part inside a picture's rim on an edge tile, empty when none.
      PixelRect core;
    };
    bool baked = false;  // once drawn unchanged in kBakeAfterFrames frames
    // The shapes with hard edges at kBakeSupersample times the size, kept while tiles are
    // still to be made, with each triangle's box.
    struct Hard {
      SmoothMesh mesh;
      struct Box {
        float x0, y0, x1, y1;
      };
      std::vector<Box> boxes;
    };
    mutable std::shared_ptr<const Hard> hard;
    std::vector<Tile> tiles;
    size_t Bytes() const;
  };
  using Tile = KeptMesh::Tile;
  static size_t TileBytes(const Tile& tile);

  KeptMesh& MeshFor(const std::vector<Shape>& shapes, const Affine2& toPixels);
  bool DrawCover(const std::vector<Shape>& shapes, const Affine2& toPixels, Color tint);
  void Tessellate(KeptMesh& kept);
  void Bake(KeptMesh& kept);
  void Unbake(KeptMesh& kept);
  bool MakeTile(const KeptMesh& kept, Tile& tile, long* work = nullptr);
  static bool TileCorners(const Affine2& m, const Tile& tile, const SDL_Rect& target, Vec2 corners[4]);
  bool MakeShownTiles(KeptMesh& kept, const Affine2& toPixels);
  // The tile's pixels; adds the work done on them to `work`.
  std::vector<Uint32> BakedPixels(const KeptMesh& kept, const Tile& tile, long* work = nullptr) const;
  static const KeptMesh::Hard& HardMesh(const KeptMesh& kept);
  void DrawBaked(KeptMesh& kept, const Affine2& toPixels, Color tint);
  void DrawMesh(const KeptMesh& kept, const Affine2& toPixels, Color tint);
  void AddClipped(const std::vector<SDL_Vertex>& triangles, std::vector<SDL_Vertex>& vertices,
                  std::vector<int>& indices);
  using FrameDraws = FrameCalls<SDL_Vertex>;
  // Marks a call's mode: the canvas draws its picture itself onto the direct target.
  static constexpr int kDirectMode = 0x1000;
  void Submit(SDL_Texture* texture, uint64_t picture, SDL_BlendMode blend, const SDL_Vertex* v, int count,
              const int* indices, int indexCount, const TextKey* key, const KeptMesh* kept = nullptr,
              const Tile* tile = nullptr);
  // The same for a tile's picture drawn upright onto the direct target (four corners).
  void SubmitDirect(const Tile& tile, SDL_BlendMode blend, const SDL_Vertex* v, const KeptMesh& kept);
  void Keep(DrawCall d, const SDL_Vertex* v, int count, const int* indices, int indexCount, const TextKey* key,
            const KeptMesh* kept, const Tile* tile);
  void Paint();
  bool KeepLayer(const PixelRect* part);
  void RestoreLayer(const PixelRect& part);
  void Replay(const DrawCall& d, const SDL_Rect* clip);
  bool EnsureTexture(Tile& tile);
  // Draws an upright picture onto the direct target, cut to `clip` (viewport pixels).
  void BlitDirect(const DrawCall& d, const SDL_Rect* clip);
  void BlitTurned(const DrawCall& d, const SDL_Rect* clip);
  void FillDirect(const DrawCall& d, const SDL_Rect* clip);
  void SubmitPlain(const SDL_Vertex* v, int count, const int* indices, int indexCount);
  static PixelRect DirectSpan(const SDL_Vertex* v);
  static PixelRect DirectCover(const SDL_Vertex* v, const Tile& tile);
  void FillBackground(const SDL_Rect* rect);

  SDL_Renderer* renderer_;
  TextCache& text_;
  Affine2 view_;
  std::vector<Vec2> clip_;
  std::vector<SDL_Vertex> batch_;
  std::vector<int> batchIndices_;
  std::vector<SDL_Vertex> unclipped_;
  std::vector<SDL_Vertex> groupVertices_;  // Flush's, kept for their room
  std::vector<int> groupIndices_, vertexInGroup_;
  MeshCache<KeptMesh> meshes_;
  TextKey textKey_;  // filled in place for each label: no new string per label per frame
  std::vector<Recorded>* record_ = nullptr;
  FrameDraws now_, last_;
  bool pictureKept_ = false;
  // Textures let go of while the frame's calls may still use them; freed once it is drawn.
  std::vector<TexturePtr> retired_;
  std::vector<std::shared_ptr<const KeptMesh::Picture>> retiredPictures_;
  SDL_Surface* direct_ = nullptr;
  // The first call of the UI in this frame and the last; none when a frame has no UI.
  static constexpr size_t kNoUi = ~size_t{0};
  size_t nowUi_ = kNoUi, lastUi_ = kNoUi;
  // The world's picture as last drawn, without the UI over it (viewport pixels).
  SurfacePtr layer_;
  bool layerValid_ = false;
  long layerIdle_ = 0;  // frames since the UI last changed over the kept layer
  // Where the layer is behind the world: changes of the world hidden under the UI, not drawn.
  std::vector<PixelRect> stale_;
  bool mayKeepShown_ = false, lastShown_ = false, unchanged_ = false;
  bool uiChanged_ = false;
  bool software_ = false;  // SDL's software renderer: pictures may be drawn directly
  std::vector<int> columns_;  // BlitDirect's source column of each target column
  std::vector<KeptMesh*> meshedThisFrame_;
  std::vector<const KeptMesh*> withHard_;  // drawings keeping their hard-edged meshes  // whose meshes go at the frame's end unless waiting to bake
  double redrawnShare_ = 1;
  long bakeWork_ = kBakeWorkPerFrame;
  size_t pictureBudget_ = kMaxTextureBytes;
  mutable std::vector<Uint32> samples_;  // BakedPixels' samples
  long bakeBudget_ = kBakeWorkPerFrame;  // the work on pictures this frame may still do
  float snapBias_ = 0;  // added to shape corners, in pixels
  long geometryCalls_ = 0;
  long meshesMade_ = 0;
  long texturesBaked_ = 0;
  size_t textureBytes_ = 0;
};

}  // namespace Engine
