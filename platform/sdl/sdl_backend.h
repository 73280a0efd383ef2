// The SDL side of a window on the game: the library, a resizable high-DPI window, its
// renderer, and the game area's own target. The game area is drawn at a multiple of its
// size and scaled down into the letterbox, which smooths every edge; the bands around it
// are filled dark.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_cache.h"

namespace Engine {

struct SdlOptions {
  int windowWidth = 540;  // window points
  int windowHeight = 960;
  std::string title = "Spireleap";
  int supersample = 2;  // game-area pixels drawn per shown pixel, each way
};

constexpr Color kBandColor = Color::Hex(0x0B0B10);

class SdlBackend {
 public:
  // Throws SdlError when there is no display or no renderer.
  explicit SdlBackend(const SdlOptions& options = {});
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  TextCache& text() { return *text_; }

  // Where window points land on the game screen; recomputed by UpdateLayout.
  const ScreenMapping& mapping() const { return mapping_; }
  // Re-reads the window's size after a resize and remakes the game area's target.
  void UpdateLayout();
  int supersample() const { return supersample_; }
  // The game screen's pixels (origin lower left, y up) to the frame target's.
  Affine2 ScreenToTarget() const;

  // Starts drawing the game area, cleared to `background`.
  void BeginFrame(Color background);
  // Puts the game area into the window between the bands.
  void EndFrame();
  void Present();
  // The window's pixels as composed by EndFrame (before Present), as a PNG written whole or
  // not at all; on failure `error` says why.
  bool SaveScreenshot(const std::string& path, std::string& error) const;

 private:
  struct Library {
    Library();
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
  };

  Library library_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<TextCache> text_;
  TexturePtr frame_;
  int frameWidth_ = 0, frameHeight_ = 0;
  int supersample_ = 1;
  int requestedSupersample_ = 1;
  ScreenMapping mapping_;
};

}  // namespace Engine
