// The engine's Canvas over WebGL (emscripten's GLES2). Each drawing is tessellated once per
// scale into a hard-edged mesh and kept, found again by what its shapes are; every frame its
// corners are moved into target pixels and batched, so a frame is a handful of draw calls. The
// page's canvas is multisampled, which smooths the edges and leaves no seam where two shapes
// meet edge to edge. Text is drawn by the browser's 2D canvas into a texture, kept per text and
// style. Clipped image fills go through the stencil buffer.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/frame.h"
#include "platform/render.h"
#include "platform/tessellator.h"
#include "platform/ui_painter.h"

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

  // Starts a frame on a target of this many pixels (the game area, y down).
  void BeginFrame(int width, int height);
  void SetView(const Affine2& toPixels) override { view_ = toPixels; }
  void SetClip(std::vector<Vec2> region) override { clip_ = std::move(region); }
  void DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) override;
  // World text is bold: it labels the board's objects and must read at a glance.
  void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& toWorld) override {
    DrawTextIn(utf8, style, toWorld, true);
  }
  void DrawTextIn(std::string_view utf8, const TextStyle& style, const Affine2& toWorld, bool bold) override;
  // Draws what is batched and lets go of meshes not drawn for a while.
  void EndFrame();
  // Drops every kept texture and mesh (the context was lost, or the fonts arrived).
  void ClearTexts();

  long drawCalls() const { return drawCalls_; }
  long meshesMade() const { return meshesMade_; }
  size_t meshesKept() const { return meshes_.size(); }
  long textsMade() const { return textsMade_; }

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
    int width = 0, height = 0;
  };

  KeptMesh& MeshFor(const std::vector<Shape>& shapes, const Affine2& toPixels);
  const TextEntry* TextFor(const std::string& key, std::string_view utf8, int pixels, bool bold, Color fill,
                           Color outline, int outlinePixels, TextAlignment alignment);
  void Use(unsigned texture);
  void Flush();
  void DrawClipped(const KeptMesh& kept, const Affine2& m, Color tint);

  unsigned program_ = 0, buffer_ = 0, indexBuffer_ = 0, white_ = 0;
  int sizeUniform_ = -1;
  int targetWidth_ = 1, targetHeight_ = 1;
  unsigned texture_ = 0;  // of the batch
  Affine2 view_;
  std::vector<Vec2> clip_;
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  MeshCache<KeptMesh> meshes_;
  std::list<TextEntry> texts_;  // most recently used first
  std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
  std::string textKey_;
  long drawCalls_ = 0;
  long meshesMade_ = 0;
  long textsMade_ = 0;
};

}  // namespace Engine
