// The engine's Canvas over WebGL (emscripten's GLES2). Each drawing is tessellated once per
// scale into a hard-edged mesh and kept, found again by what its shapes are; every frame its
// corners are moved into target pixels and batched, so a frame is a handful of draw calls. The
// page's canvas is multisampled, which smooths the edges and leaves no seam where two shapes
// meet edge to edge. Text is drawn by the browser's 2D canvas into a texture, kept per text and
// style. Clipped image fills go through the stencil buffer.
//
// A frame's calls are kept until its end and compared with the last frame's: a frame that
// draws what the last one did issues no WebGL call at all, so the browser keeps showing the
// picture it has and neither fills nor composites the canvas again. (A page's canvas keeps no
// picture between the frames it draws into, so a frame that changed is drawn whole.) What is
// drawn before a drawing that hides the whole target (a backdrop that covers the screen) is
// left out of the frame, so a change under it draws nothing.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/frame.h"
#include "platform/engine/letterbox.h"
#include "platform/engine/render.h"
#include "platform/engine/tessellator.h"
#include "platform/engine/ui_painter.h"

namespace Engine {

class WebCanvas : public UiPaintCanvas {
 public:
  // A drawing not drawn for this many frames lets its mesh go.
  static constexpr long kMeshIdleFrames = 600;
  static constexpr size_t kMaxTexts = 512;
  // Larger text is drawn at this size and scaled.
  static constexpr int kMaxTextPixels = 512;

  // Needs the page's WebGL context to be current.
  WebCanvas();
  ~WebCanvas() override;
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Starts a frame: the game area `box` (y down) of a drawable of this many pixels, cleared
  // to `background` and the rest to the bands' colour.
  void BeginFrame(const Letterbox& box, int drawableWidth, int drawableHeight, Color background);
  void SetView(const Affine2& toPixels) override { view_ = toPixels; }
  void SetClip(std::vector<Vec2> region) override { clip_ = std::move(region); }
  void DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) override;
  // World text is bold: it labels the board's objects and must read at a glance.
  void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& toWorld) override {
    DrawTextIn(utf8, style, toWorld, true);
  }
  void DrawTextIn(std::string_view utf8, const TextStyle& style, const Affine2& toWorld, bool bold) override;
  // Draws the frame unless it is the last one again (true when drawn), and lets go of
  // meshes not drawn for a while.
  bool EndFrame();
  // The next frame is drawn whatever it holds (the canvas was resized, which empties it).
  void RedrawNext() { redraw_ = true; }
  // Drops every kept texture and mesh (the context was lost, or the fonts arrived).
  void ClearTexts();

  long drawCalls() const { return drawCalls_; }
  long meshesMade() const { return meshesMade_; }
  size_t meshesKept() const { return meshes_.size(); }
  long textsMade() const { return textsMade_; }
  long framesDrawn() const { return framesDrawn_; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  struct KeptMesh : KeptShapes {
    SmoothMesh mesh;
    float pixelsPerUnit = 1;
  };
  struct TextEntry {
    std::string key;
    unsigned texture = 0;
    uint64_t serial = 0;  // one per texture made, never reused (WebGL's names are)
    int width = 0, height = 0;
  };

  KeptMesh& MeshFor(const std::vector<Shape>& shapes, const Affine2& toPixels);
  const TextEntry* TextFor(const std::string& key, std::string_view utf8, int pixels, bool bold, Color fill,
                           Color outline, int outlinePixels, TextAlignment alignment);
  // Where the next calls go: clipped fills first set their region in the stencil buffer,
  // then draw only where it is set.
  enum Mode : int { kPlain = 0, kClipRegion = 1, kClipped = 2 };

  void Use(unsigned texture, uint64_t serial);
  void Flush();
  void Present();
  void DrawClipped(const KeptMesh& kept, const Affine2& m, Color tint);

  unsigned program_ = 0, buffer_ = 0, indexBuffer_ = 0, white_ = 0;
  int sizeUniform_ = -1;
  int targetWidth_ = 1, targetHeight_ = 1;
  unsigned texture_ = 0;  // of the batch
  uint64_t serial_ = 0;   // of the batch's texture; 0 for the white texel
  Mode mode_ = kPlain;
  Affine2 view_;
  std::vector<Vec2> clip_;
  std::vector<Vertex> vertices_;  // the batch, ended by a change of texture or mode
  std::vector<int> indices_;
  FrameCalls<Vertex> frame_, last_;
  int drawableWidth_ = 0, drawableHeight_ = 0, lastDrawableWidth_ = 0, lastDrawableHeight_ = 0;
  Letterbox box_;
  bool redraw_ = true;
  std::vector<unsigned> doomed_;  // texts let go of during the frame, deleted after it
  std::vector<uint16_t> indices16_;
  MeshCache<KeptMesh> meshes_;
  std::list<TextEntry> texts_;  // most recently used first
  std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
  std::string textKey_;
  long drawCalls_ = 0;
  long meshesMade_ = 0;
  long textsMade_ = 0;
  long framesDrawn_ = 0;
};

}  // namespace Engine
