// The SDL side of a window on the game: the library, a resizable high-DPI window, its
// renderer, and where the game area is drawn. At one pixel per pixel (the default: the
// canvas's meshes have soft edges of their own) the game area is drawn straight into the
// letterbox; a larger supersampling factor draws it into a target of that multiple and
// scales it down. The bands around it are filled dark.
//
// Where OpenGL is only a software rasteriser (Mesa's llvmpipe on a machine with no GPU,
// or under Xvfb), SDL's own software renderer draws the same frames for a fraction of the
// CPU and memory, so that is used there; the log says which renderer runs.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/engine/frame.h"
#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/engine/desktop/window.h"
#include "platform/engine/letterbox.h"
#include "platform/backends/sdl/sdl_handles.h"
#include "platform/backends/sdl/text_cache.h"

namespace Engine {

struct SdlOptions {
  WindowOptions window;  // size in window points, title
  int supersample = 1;  // game-area pixels drawn per shown pixel, each way
};

// Why SDL's software renderer is the better choice on this machine, or empty when a GPU
// may be there: $LIBGL_ALWAYS_SOFTWARE, or no GPU device node for an X or Wayland display
// to reach. $SDL_RENDER_DRIVER, when set, is left to decide.
std::string SoftwareGlReason();
// True for the GL_RENDERER names of software rasterisers (llvmpipe, softpipe, swrast).
bool IsSoftwareGlRenderer(const std::string& glRenderer);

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
  // The SDL renderer's name ("software", "opengl", ...).
  const std::string& rendererName() const { return rendererName_; }

  // Where window points land on the game screen; recomputed by UpdateLayout.
  const ScreenMapping& mapping() const { return mapping_; }
  // Re-reads the window's size after a resize and remakes the game area's target.
  void UpdateLayout();
  int supersample() const { return supersample_; }
  // The game screen's pixels (origin lower left, y up) to the frame target's.
  Affine2 ScreenToTarget() const;

  // Starts drawing the game area. True when nothing was cleared because the target still
  // shows the last frame on the same background: SDL's software renderer draws into the
  // window's own pixels, which stay from one frame to the next until the window is resized
  // or the renderer reset. Otherwise the area is cleared to `background`.
  bool BeginFrame(Color background);
  // The next frame is drawn whole, as if the window's pixels had been lost.
  void ForgetPicture() { pictureShown_ = false; }
  // The window's own pixels, which the frame is drawn into, when a canvas may draw there
  // itself besides the renderer: SDL's software renderer drawing at one pixel per pixel.
  SDL_Surface* DirectSurface() const;
  // Puts the game area into the window between the bands; a frame not `drawn` (the window
  // goes on showing the last one) only ends.
  void EndFrame(bool drawn = true);
  void Present();
  // The window's pixels as composed by EndFrame (before Present), as a PNG written whole or
  // not at all; on failure `error` says why.
  Result<> SaveScreenshot(const std::string& path) const;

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
  std::string rendererName_;
  bool keepsPicture_ = false;  // the target's pixels stay between frames
  bool pictureShown_ = false;  // a frame was drawn since the last layout
  Color lastBackground_;
};

}  // namespace Engine
