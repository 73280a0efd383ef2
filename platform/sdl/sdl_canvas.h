// The engine's Canvas over an SDL renderer: shapes become batched triangles drawn with
// SDL_RenderGeometry, text becomes textured quads from the text cache, all in the pixels
// of the renderer's current target.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/render.h"
#include "platform/sdl/tessellator.h"
#include "platform/sdl/text_cache.h"

namespace Engine {

class SdlCanvas : public Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {}

  // The map from the space DrawShapes and DrawText land in (world units, or screen pixels
  // for the UI) to target pixels, y down.
  void SetView(const Affine2& toPixels) { view_ = toPixels; }
  // A convex region in target pixels outside which shapes are not drawn (image fills);
  // an empty region draws everywhere.
  void SetClip(std::vector<Vec2> region) { clip_ = std::move(region); }

  void DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) override;
  // World text is bold: it labels the board's objects and must read at a glance.
  void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& toWorld) override {
    DrawTextIn(utf8, style, toWorld, true);
  }
  void DrawTextIn(std::string_view utf8, const TextStyle& style, const Affine2& toWorld, bool bold);

  // Hands the batched triangles to the renderer. Text flushes first to keep the order;
  // the frame's end must flush too.
  void Flush();

  long geometryCalls() const { return geometryCalls_; }

 private:
  void Add(const TriangleList& triangles, Color color);

  SDL_Renderer* renderer_;
  TextCache& text_;
  Affine2 view_;
  std::vector<Vec2> clip_;
  std::vector<SDL_Vertex> batch_;
  TriangleList clipped_;
  long geometryCalls_ = 0;
};

}  // namespace Engine
