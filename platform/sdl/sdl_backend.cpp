/*
 * Opens the window and renderer and draws each frame in two stages: BeginFrame directs drawing to
 * a texture supersample_ times the size of the game area, and EndFrame scales that texture into
 * the window over the band colour. Present then shows the result. UpdateLayout sets the mapping,
 * the factor and the texture's size together, so a matrix taken from ScreenToTarget before a
 * resize may be stale after it.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/whole_file.h"

namespace Engine {
namespace {

// Clamps first, so the cast cannot wrap; 0.5 becomes 127.5 and rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

void SetDrawColor(SDL_Renderer* r, Color c) {
  SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), 255);
}

}  // namespace

SdlBackend::Library::Library() {
  // A touch stays a touch and a click a click: neither is echoed as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) throw SdlError("Cannot start SDL video");
  if (TTF_Init() != 0) {
    // The destructor does not run when a constructor throws, so SDL is shut down here.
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
  window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.windowWidth, options.windowHeight,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  // Throwing still cleans up what was built: library_ is the first member, so SDL quits after the
  // window and renderer are gone.
  if (!window_) throw SdlError("Cannot open the window");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw SdlError("Cannot create a renderer");
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  std::string video = SDL_GetCurrentVideoDriver();
  if (video == "offscreen" || video == "dummy")
    Log::Warning("No display to show the window on; drawing off screen (" + video + ")");
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) Log::Info("SDL video: " + video + ", renderer: " + info.name);
  text_ = std::make_unique<TextCache>(renderer_.get());
  UpdateLayout();
}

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
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  int limit = std::min(info.max_texture_width, info.max_texture_height);
  // Starts again from the requested factor, so a smaller window regains what a larger one lost.
  // With a limit of 4096, a box 3000 high lowers 2 to 1; a limit of 0 leaves the factor alone.
  supersample_ = requestedSupersample_;
  while (supersample_ > 1 && limit > 0 && mapping_.box.height * supersample_ > limit) --supersample_;
  int fw = mapping_.box.width * supersample_, fh = mapping_.box.height * supersample_;
  if (frame_ && fw == frameWidth_ && fh == frameHeight_) return;
  frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fw, fh));
  if (!frame_) throw SdlError("Cannot create the game area's target");
  // The frame replaces what lies under it, whatever alpha the drawing left in it.
  SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeLinear);
  frameWidth_ = fw;
  frameHeight_ = fh;
}

Affine2 SdlBackend::ScreenToTarget() const {
  float s = static_cast<float>(supersample_);
  // Flips y as it scales: at factor 2 and a box 960 high, y 0 maps to 1920 and y 960 to 0.
  return {s, 0, 0, -s, 0, s * mapping_.box.height};
}

void SdlBackend::BeginFrame(Color background) {
  SDL_SetRenderTarget(renderer_.get(), frame_.get());
  SetDrawColor(renderer_.get(), background);
  SDL_RenderClear(renderer_.get());
}

void SdlBackend::EndFrame() {
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  // Fills the whole window; the copy below then covers all but the bands.
  SetDrawColor(renderer_.get(), kBandColor);
  SDL_RenderClear(renderer_.get());
  const Letterbox& b = mapping_.box;
  SDL_Rect area{b.x, b.y, b.width, b.height};
  SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, &area);
}

void SdlBackend::Present() { SDL_RenderPresent(renderer_.get()); }

bool SdlBackend::SaveScreenshot(const std::string& path, std::string& error) const {
  // Sized in drawable pixels, which can outnumber window points on a high-DPI display.
  SurfacePtr shot(
      SDL_CreateRGBSurfaceWithFormat(0, mapping_.drawableWidth, mapping_.drawableHeight, 24, SDL_PIXELFORMAT_RGB24));
  if (!shot) {
    error = "could not save the screenshot " + path + ": " + SDL_GetError();
    return false;
  }
  // Reads the current render target, which is the window only once EndFrame has switched back to
  // it.
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
    error = "could not save the screenshot " + path + ": " + SDL_GetError();
    return false;
  }
  auto png = [&shot](const std::string& temp, std::string& why) {
    if (IMG_SavePNG(shot.get(), temp.c_str()) == 0) return true;
    // SDL_image reports through SDL's error text, read here before another SDL call can replace
    // it.
    why = SDL_GetError();
    return false;
  };
  if (std::string why; !WriteWholeFile(path, png, why)) {
    error = "could not save the screenshot: " + why;
    return false;
  }
  Log::Info("Screenshot saved to " + path);
  return true;
}

}  // namespace Engine
