// The plain SDL baseline for the window: replays a frame the game drew (board182.frame,
// saved by bench_window_frame) with nothing of the game, only SDL2 and SDL2_ttf: one window
// of the same size on the same renderer, every text made once into a texture, then each
// and every baked drawing made once into a texture, then each frame the same geometry
// calls, cleared and presented. What a frame of that board costs
// at the least on this machine, so the game's frame can be given as a ratio of it.
//
//   bench_sdl_baseline [CAPTURE] [--frames N] [--runs R] [--first-frame]
//
// Prints, per run, the main thread's and the whole process's CPU time and the wall time
// per frame, then their minimum and median. With --first-frame it only opens the window,
// makes the texts, draws and presents one frame and exits (for timing a start).
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/cpu_clock.h"
#include "bench/frame_capture.h"

namespace {

constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text as the game makes it: the fill over its outline grown on every side.
SDL_Texture* MakeText(SDL_Renderer* renderer, TTF_Font* font, const FrameCapture::Text& t) {
  TTF_SetFontSize(font, t.pixelSize);
  TTF_SetFontOutline(font, 0);
  bool wrapped = t.utf8.find('\n') != std::string::npos;
  auto render = [&](SDL_Color c) {
    if (wrapped) {
      TTF_SetFontWrappedAlign(font, t.alignment == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                    : t.alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
      return TTF_RenderUTF8_Blended_Wrapped(font, t.utf8.c_str(), c, 0);
    }
    return TTF_RenderUTF8_Blended(font, t.utf8.c_str(), c);
  };
  SDL_Surface* result = render(t.color);
  if (result && t.outlinePixels > 0) {
    TTF_SetFontOutline(font, t.outlinePixels);
    SDL_Surface* outline = render(t.outlineColor);
    TTF_SetFontOutline(font, 0);
    if (outline) {
      SDL_SetSurfaceBlendMode(result, SDL_BLENDMODE_BLEND);
      SDL_Rect at{t.outlinePixels, t.outlinePixels, result->w, result->h};
      SDL_BlitSurface(result, nullptr, outline, &at);
      SDL_FreeSurface(result);
      result = outline;
    }
  }
  if (!result) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, result);
  SDL_FreeSurface(result);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = "board182.frame";
  int frames = 300, runs = 5;
  bool firstFrameOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--first-frame") {
      firstFrameOnly = true;
    } else if (!a.empty() && a[0] != '-') {
      path = a;
    } else {
      std::fprintf(stderr, "usage: bench_sdl_baseline [CAPTURE] [--frames N] [--runs R] [--first-frame]\n");
      return 2;
    }
  }
  FrameCapture::Frame frame;
  if (!FrameCapture::Load(path, frame)) {
    std::fprintf(stderr, "bench_sdl_baseline: cannot read the frame capture %s (run bench_window_frame first)\n",
                 path.c_str());
    return 1;
  }
  // The renderer the game drew with, chosen the way the game chooses it.
  if (frame.renderer == "software") {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bench_sdl_baseline: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame.width,
                                        frame.height, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bench_sdl_baseline: cannot open the window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  TTF_Font* bold = TTF_OpenFont(kBoldFont, 32);
  TTF_Font* regular = TTF_OpenFont(kRegularFont, 32);
  std::vector<SDL_Texture*> textures(frame.calls.size(), nullptr);
  long triangles = 0;
  for (size_t i = 0; i < frame.calls.size(); ++i) {
    const FrameCapture::Call& c = frame.calls[i];
    triangles += static_cast<long>(c.indices.size() / 3);
    TTF_Font* font = c.text.bold || !regular ? bold : regular;
    if (c.isText && font) textures[i] = MakeText(renderer, font, c.text);
    if (!c.image.empty()) {
      SDL_Surface* picture =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(c.image.data()), c.imageWidth, c.imageHeight, 32,
                                             c.imageWidth * 4, SDL_PIXELFORMAT_ARGB8888);
      textures[i] = picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
      SDL_FreeSurface(picture);
      if (textures[i]) {
        SDL_SetTextureBlendMode(textures[i], c.imageOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(textures[i], SDL_ScaleModeLinear);
      }
    }
  }
  auto draw = [&] {
    SDL_SetRenderDrawColor(renderer, frame.background.r, frame.background.g, frame.background.b, 255);
    SDL_RenderClear(renderer);
    for (size_t i = 0; i < frame.calls.size(); ++i) {
      const FrameCapture::Call& c = frame.calls[i];
      SDL_RenderGeometry(renderer, textures[i], c.vertices.data(), static_cast<int>(c.vertices.size()),
                         c.indices.data(), static_cast<int>(c.indices.size()));
    }
    SDL_RenderPresent(renderer);
  };
  if (firstFrameOnly) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    draw();
  } else {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf("baseline: %s renderer, %dx%d, %zu calls, %ld triangles, %d frames per run\n", info.name, frame.width,
                frame.height, frame.calls.size(), triangles, frames);
    for (int i = 0; i < 30; ++i) draw();  // warm up
    std::vector<double> mainCpu, processCpu, wall;
    for (int run = 0; run < runs; ++run) {
      double t0 = CpuClock::ThreadMs(), p0 = CpuClock::ProcessMs(), w0 = CpuClock::WallMs();
      for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        draw();
      }
      mainCpu.push_back((CpuClock::ThreadMs() - t0) / frames);
      processCpu.push_back((CpuClock::ProcessMs() - p0) / frames);
      wall.push_back((CpuClock::WallMs() - w0) / frames);
      std::printf("run %d: main_cpu_ms %.3f process_cpu_ms %.3f wall_ms %.3f\n", run + 1, mainCpu.back(),
                  processCpu.back(), wall.back());
    }
    std::printf("min: main_cpu_ms %.3f process_cpu_ms %.3f wall_ms %.3f\n",
                *std::min_element(mainCpu.begin(), mainCpu.end()),
                *std::min_element(processCpu.begin(), processCpu.end()), *std::min_element(wall.begin(), wall.end()));
    std::printf("median: main_cpu_ms %.3f process_cpu_ms %.3f wall_ms %.3f\n", Median(mainCpu), Median(processCpu),
                Median(wall));
  }
  for (SDL_Texture* t : textures)
    if (t) SDL_DestroyTexture(t);
  if (bold) TTF_CloseFont(bold);
  if (regular) TTF_CloseFont(regular);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
