/*
 * Opens SDL, a window and a renderer, and brackets the drawing of each frame. The constructor
 * settles between a GPU renderer and the software one, then UpdateLayout works out the letterbox
 * and the supersampling factor. A frame runs BeginFrame, the caller's drawing, EndFrame, then
 * Present, with a screenshot taken before Present. BeginFrame, DirectSurface and EndFrame choose
 * their path by whether frame_ is set: through that target, or straight into the window.
 */
#include "platform/backends/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/log.h"
#include "platform/engine/whole_file.h"

namespace Engine {
namespace {

// Clamping first keeps the cast in range: 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The colour's own alpha is ignored; what is drawn with it is opaque.
void SetDrawColor(SDL_Renderer* r, Color c) {
  SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), 255);
}

// The GL_RENDERER string of the renderer's current context, or empty.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up at run time, so nothing here links against OpenGL. The renderer's context must be
  // current for the call to answer.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Hints are read when SDL makes the renderer and the window's framebuffer, so this has to run
// before SDL_CreateRenderer.
void PreferSoftwareRenderer() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // The window's pixels go straight to the display, not through a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

std::string SoftwareGlReason() {
  if (SDL_getenv("SDL_RENDER_DRIVER")) return "";
  const char* always = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  // An empty value or "0" counts as not set.
  if (always && *always && std::string(always) != "0") return "LIBGL_ALWAYS_SOFTWARE is set";
  std::error_code ec;
  // With the error_code overload a path that cannot be examined counts as absent instead of
  // throwing.
  if (std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec)) return "";
  return "no GPU device";
}

bool IsSoftwareGlRenderer(const std::string& glRenderer) {
  // Searched as substrings, since drivers add details after the name, as in "llvmpipe (LLVM ...)".
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (glRenderer.find(name) != std::string::npos) return true;
  return false;
}

SdlBackend::Library::Library() {
  // A touch stays a touch and a click a click: neither is echoed as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) throw SdlError("Cannot start SDL video");
  if (TTF_Init() != 0) {
    // The destructor does not run for a constructor that throws, so SDL is shut down by hand.
    SDL_Quit();
    throw SdlError("Cannot start SDL_ttf");
  }
  IMG_Init(IMG_INIT_PNG);
}

SdlBackend::Library::~Library() {
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
}

SdlBackend::SdlBackend(const SdlOptions& options) : requestedSupersample_(std::max(1, options.supersample)) {
  std::string why = SoftwareGlReason();
  if (!why.empty()) PreferSoftwareRenderer();
  window_.reset(SDL_CreateWindow(options.window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.window.width, options.window.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw SdlError("Cannot open the window");
  Uint32 flags = why.empty() ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE : SDL_RENDERER_SOFTWARE;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
  SDL_RendererInfo info{};
  const bool chosen = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;  // the user's choice stands
  // The prefix test takes in "opengles2" as well as "opengl"; other drivers have no GL context to
  // ask.
  if (renderer_ && why.empty() && !chosen && SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
      std::string(info.name).rfind("opengl", 0) == 0) {
    // A GPU device node is there, but the context may still be a software one (Xvfb).
    std::string gl = GlRendererName();
    if (IsSoftwareGlRenderer(gl)) {
      why = "OpenGL is " + gl;
      // SDL allows one renderer per window, so the old one must go before its replacement is made.
      renderer_.reset();
      PreferSoftwareRenderer();
      renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
  }
  // Catches a failed first attempt as well as a failed switch to software.
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw SdlError("Cannot create a renderer");
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  std::string video = SDL_GetCurrentVideoDriver();
  if (video == "offscreen" || video == "dummy")
    Log::Warning("No display to show the window on; drawing off screen (" + video + ")");
  // If this fails the name stays empty, keepsPicture_ is false and every frame is cleared and
  // drawn anew.
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) rendererName_ = info.name;
  // The GPU renderers' back buffers hold nothing certain after a present.
  keepsPicture_ = rendererName_ == "software";
  Log::Info("SDL video: " + video + ", renderer: " + rendererName_ +
            (chosen ? std::string(" (chosen by SDL_RENDER_DRIVER)")
             : why.empty() ? std::string()
                           : " (software rasteriser here: " + why + ")"));
  text_ = std::make_unique<TextCache>(renderer_.get());
  UpdateLayout();
}

// After this body the members go in reverse order of declaration: renderer, window, then the
// library, so SDL shuts down last.
SdlBackend::~SdlBackend() {
  // Textures go before the renderer that made them.
  frame_.reset();
  text_.reset();
}

void SdlBackend::UpdateLayout() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh);
  mapping_ = ScreenMapping::For(ww, wh, dw, dh);
  pictureShown_ = false;  // a new size is a new surface, its pixels not yet drawn
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  int limit = std::min(info.max_texture_width, info.max_texture_height);
  // Steps down until the box's height fits: asked for 4 with a height of 1080 and a limit of 4096,
  // 4320 is too tall and 3 gives 3240. A limit of 0 leaves the factor as asked.
  supersample_ = requestedSupersample_;
  while (supersample_ > 1 && limit > 0 && mapping_.box.height * supersample_ > limit) --supersample_;
  if (supersample_ == 1) {  // drawn straight into the letterbox
    frame_.reset();
    frameWidth_ = frameHeight_ = 0;
    return;
  }
  int fw = mapping_.box.width * supersample_, fh = mapping_.box.height * supersample_;
  // A layout that leaves the size alone keeps the existing target.
  if (frame_ && fw == frameWidth_ && fh == frameHeight_) return;
  frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fw, fh));
  if (!frame_) throw SdlError("Cannot create the game area's target");
  // The copy in EndFrame replaces what lies below, whatever alpha the drawing left in the target.
  SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeLinear);
  frameWidth_ = fw;
  frameHeight_ = fh;
}

// Scales by the factor and turns y over: at factor 2 and a box height of 600, y = 0 lands at 1200
// and y = 600 at 0.
Affine2 SdlBackend::ScreenToTarget() const {
  float s = static_cast<float>(supersample_);
  return {s, 0, 0, -s, 0, s * mapping_.box.height};
}

bool SdlBackend::BeginFrame(Color background) {
  SDL_Renderer* r = renderer_.get();
  if (frame_) {
    SDL_SetRenderTarget(r, frame_.get());
    SetDrawColor(r, background);
    SDL_RenderClear(r);
    return false;
  }
  const Letterbox& b = mapping_.box;
  SDL_Rect area{b.x, b.y, b.width, b.height};
  SDL_SetRenderTarget(r, nullptr);
  // Compared as 8-bit channels, so backgrounds that look the same do not force a redraw: 0.5 and
  // 0.501 both give 128.
  bool kept = keepsPicture_ && pictureShown_ && Channel(background.r) == Channel(lastBackground_.r) &&
              Channel(background.g) == Channel(lastBackground_.g) &&
              Channel(background.b) == Channel(lastBackground_.b);
  // Set before anything is drawn, counting on this frame being completed; ForgetPicture or
  // UpdateLayout takes it back.
  pictureShown_ = keepsPicture_;
  lastBackground_ = background;
  if (kept) {
    SDL_RenderSetViewport(r, &area);
    return true;
  }
  bool banded = b.x > 0 || b.y > 0 || b.width < mapping_.drawableWidth || b.height < mapping_.drawableHeight;
  SDL_RenderSetViewport(r, nullptr);
  // SDL_RenderClear ignores the viewport and covers the whole window, so with bands it lays their
  // colour and the box is filled separately below.
  SetDrawColor(r, banded ? kBandColor : background);
  SDL_RenderClear(r);
  SDL_RenderSetViewport(r, &area);
  if (banded) {
    SetDrawColor(r, background);
    SDL_RenderFillRect(r, nullptr);
  }
  return false;
}

SDL_Surface* SdlBackend::DirectSurface() const {
  if (!keepsPicture_ || frame_) return nullptr;
  // Asked for on each call because a resize makes the earlier surface invalid.
  return SDL_GetWindowSurface(window_.get());
}

void SdlBackend::EndFrame(bool drawn) {
  SDL_Renderer* r = renderer_.get();
  if (!frame_) {
    SDL_RenderSetViewport(r, nullptr);
    return;
  }
  // Done even for a frame not drawn, or later calls would still go to the offscreen target.
  SDL_SetRenderTarget(r, nullptr);
  if (!drawn) return;
  SetDrawColor(r, kBandColor);
  SDL_RenderClear(r);
  const Letterbox& b = mapping_.box;
  SDL_Rect area{b.x, b.y, b.width, b.height};
  SDL_RenderCopy(r, frame_.get(), nullptr, &area);
}

void SdlBackend::Present() { SDL_RenderPresent(renderer_.get()); }

Result<> SdlBackend::SaveScreenshot(const std::string& path) const {
  SurfacePtr shot(
      SDL_CreateRGBSurfaceWithFormat(0, mapping_.drawableWidth, mapping_.drawableHeight, 24, SDL_PIXELFORMAT_RGB24));
  if (!shot) return Fail("could not save the screenshot " + path + ": " + SDL_GetError());
  // Reads the current render target, so EndFrame must have returned it to the window first.
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0)
    return Fail("could not save the screenshot " + path + ": " + SDL_GetError());
  // Encodes to whatever path WriteWholeFile passes in, and hands back SDL's reason when that
  // fails.
  auto png = [&shot](const std::string& temp) -> Result<> {
    if (IMG_SavePNG(shot.get(), temp.c_str()) == 0) return Ok();
    return Fail(SDL_GetError());
  };
  if (Result<> written = WriteWholeFile(path, png); !written)
    return Fail("could not save the screenshot: " + written.reason());
  Log::Info("Screenshot saved to " + path);
  return Ok();
}

}  // namespace Engine
