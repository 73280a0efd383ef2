// Rasterised lines of text as textures, made with SDL2_ttf and kept in a bounded
// least-recently-used cache: labels redraw the same text every frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/render.h"
#include "platform/backends/sdl/sdl_handles.h"

namespace Engine {

constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Everything that changes the pixels of a rasterised text.
struct TextKey {
  std::string text;
  int pixelSize = 0;      // the font's size in pixels
  int outlinePixels = 0;  // 0: no outline
  bool bold = true;
  SDL_Color color{255, 255, 255, 255};
  SDL_Color outlineColor{0, 0, 0, 255};
  TextAlignment alignment = TextAlignment::Center;  // of the lines within a multi-line text

  bool operator==(const TextKey& o) const;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const;
};

struct TextImage {
  TexturePtr texture;
  int width = 0, height = 0;  // pixels, outline included
  uint64_t id = 0;            // NewPictureId() of this picture
};

class TextCache {
 public:
  static constexpr size_t kDefaultCapacity = 512;
  // Larger text is rasterised at this size and drawn scaled.
  static constexpr int kMaxPixelSize = 512;

  // Fonts are opened once; a missing font leaves text undrawn, logged once.
  explicit TextCache(SDL_Renderer* renderer, size_t capacity = kDefaultCapacity);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of a text, made on first use; nullptr when it cannot be drawn. The entry is
  // valid until the next Get or Clear; its texture stays until ReleaseEvicted or Clear, as a
  // frame still to be drawn may hold it.
  const TextImage* Get(const TextKey& key);
  // Frees the textures of the entries evicted since the last call.
  void ReleaseEvicted() { evicted_.clear(); }
  // Drops every texture (the renderer lost them, or the fonts changed).
  void Clear();

  // The pixels kept, at most this many bytes of them (the least recently used go first).
  void SetByteCapacity(size_t bytes) { byteCapacity_ = bytes; }
  size_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }
  long rasterised() const { return rasterised_; }  // textures made so far

 private:
  struct Entry {
    TextKey key;
    TextImage image;
  };
  TTF_Font* FontFor(bool bold);
  SurfacePtr Rasterise(TTF_Font* font, const TextKey& key, SDL_Color color) const;
  bool Make(const TextKey& key, TextImage& image);

  SDL_Renderer* renderer_;
  size_t capacity_;
  FontPtr bold_, regular_;
  bool fontFailureLogged_ = false;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<TextKey, std::list<Entry>::iterator, TextKeyHash> index_;
  std::vector<TexturePtr> evicted_;
  long rasterised_ = 0;
  size_t bytes_ = 0, byteCapacity_ = ~size_t{0};
  static size_t Bytes(const TextImage& image) { return static_cast<size_t>(image.width) * image.height * 4; }
};

}  // namespace Engine
