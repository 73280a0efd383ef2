// One frame of the window as the renderer received it, saved by the window benchmark and
// replayed by the plain SDL baseline: every geometry call's vertices in pixels, and for a
// text quad the text and style its texture was made from. Plain SDL types only, so the
// baseline needs nothing of the game.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FrameCapture {

struct Text {
  std::string utf8;
  int32_t pixelSize = 0, outlinePixels = 0, bold = 1, alignment = 1;  // alignment: 0 left, 1 centre, 2 right
  SDL_Color color{255, 255, 255, 255}, outlineColor{0, 0, 0, 255};
};

struct Call {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool isText = false;
  Text text;
  int32_t imageWidth = 0, imageHeight = 0;  // a baked drawing's picture, ARGB8888 rows
  std::vector<uint32_t> image;
  uint8_t imageOpaque = 0;  // drawn as a copy, not blended
};

struct Frame {
  int32_t width = 0, height = 0;
  SDL_Color background{0, 0, 0, 255};
  std::string renderer;  // the SDL renderer the game drew with
  std::vector<Call> calls;
};

constexpr uint32_t kMagic = 0x5346524d;  // "SFRM"

namespace detail {
inline void Put(FILE* f, const void* p, size_t n) { std::fwrite(p, 1, n, f); }
template <class T>
void Put(FILE* f, const T& v) {
  Put(f, &v, sizeof v);
}
inline void PutString(FILE* f, const std::string& s) {
  Put(f, static_cast<uint32_t>(s.size()));
  Put(f, s.data(), s.size());
}
template <class T>
void PutVector(FILE* f, const std::vector<T>& v) {
  Put(f, static_cast<uint32_t>(v.size()));
  Put(f, v.data(), v.size() * sizeof(T));
}
inline bool Get(FILE* f, void* p, size_t n) { return std::fread(p, 1, n, f) == n; }
template <class T>
bool Get(FILE* f, T& v) {
  return Get(f, &v, sizeof v);
}
inline bool GetString(FILE* f, std::string& s) {
  uint32_t n = 0;
  if (!Get(f, n) || n > (1u << 20)) return false;
  s.resize(n);
  return Get(f, s.data(), n);
}
template <class T>
bool GetVector(FILE* f, std::vector<T>& v) {
  uint32_t n = 0;
  if (!Get(f, n) || n > (1u << 26)) return false;
  v.resize(n);
  return Get(f, v.data(), n * sizeof(T));
}
}  // namespace detail

inline bool Save(const Frame& frame, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  using namespace detail;
  Put(f, kMagic);
  Put(f, frame.width);
  Put(f, frame.height);
  Put(f, frame.background);
  PutString(f, frame.renderer);
  Put(f, static_cast<uint32_t>(frame.calls.size()));
  for (const Call& c : frame.calls) {
    PutVector(f, c.vertices);
    PutVector(f, c.indices);
    Put(f, static_cast<uint8_t>(c.isText));
    Put(f, c.imageWidth);
    Put(f, c.imageHeight);
    PutVector(f, c.image);
    Put(f, c.imageOpaque);
    if (!c.isText) continue;
    PutString(f, c.text.utf8);
    Put(f, c.text.pixelSize);
    Put(f, c.text.outlinePixels);
    Put(f, c.text.bold);
    Put(f, c.text.alignment);
    Put(f, c.text.color);
    Put(f, c.text.outlineColor);
  }
  return std::fclose(f) == 0;
}

// The renderer's output as ARGB8888 rows; empty when it cannot be read.
inline std::vector<uint32_t> ReadPixels(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) pixels.clear();
  return pixels;
}

// False when the file is missing, short or not a capture.
inline bool Load(const std::string& path, Frame& frame) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  using namespace detail;
  uint32_t magic = 0, calls = 0;
  bool ok = Get(f, magic) && magic == kMagic && Get(f, frame.width) && Get(f, frame.height) &&
            Get(f, frame.background) && GetString(f, frame.renderer) && Get(f, calls) && calls < (1u << 20);
  for (uint32_t i = 0; ok && i < calls; ++i) {
    Call c;
    uint8_t isText = 0;
    ok = GetVector(f, c.vertices) && GetVector(f, c.indices) && Get(f, isText) && Get(f, c.imageWidth) &&
         Get(f, c.imageHeight) && GetVector(f, c.image) && Get(f, c.imageOpaque) &&
         c.image.size() == static_cast<size_t>(c.imageWidth) * static_cast<size_t>(c.imageHeight);
    c.isText = isText != 0;
    if (ok && c.isText)
      ok = GetString(f, c.text.utf8) && Get(f, c.text.pixelSize) && Get(f, c.text.outlinePixels) &&
           Get(f, c.text.bold) && Get(f, c.text.alignment) && Get(f, c.text.color) && Get(f, c.text.outlineColor);
    if (ok) frame.calls.push_back(std::move(c));
  }
  std::fclose(f);
  return ok;
}

}  // namespace FrameCapture
