/*
 * Turns a text and its look into an SDL texture once, then hands the same texture back while its
 * entry stays in the cache. Get looks the key up in index_, which points into the list entries_; a
 * miss goes through Make, which picks a font, rasterises the fill and any outline, and uploads the
 * result. The list is kept in order of use, so eviction takes from its back. Evicted textures wait
 * in evicted_ until they are released or everything is cleared.
 */
#include "platform/backends/sdl/text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/engine/log.h"

namespace Engine {
namespace {

// Fonts open at this size; every rasterisation sets its own.
constexpr int kOpenSize = 32;

// Packs red, green, blue and alpha from the high byte down, so that a colour compares and hashes
// as one number: opaque red is 0xFF0000FF.
uint32_t Rgba(SDL_Color c) { return (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a; }

int WrappedAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlignment::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

bool TextKey::operator==(const TextKey& o) const {
  return pixelSize == o.pixelSize && outlinePixels == o.outlinePixels && bold == o.bold &&
         Rgba(color) == Rgba(o.color) && Rgba(outlineColor) == Rgba(o.outlineColor) && alignment == o.alignment &&
         text == o.text;
}

// Hashed field by field: a lookup builds no string.
size_t TextKeyHash::operator()(const TextKey& k) const {
  size_t h = std::hash<std::string>()(k.text);
  auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  // The fields are shifted apart before mixing: an outline of 2 gives 512, bold gives 1, and the
  // alignment starts at bit 2. Only fields that operator== compares are hashed, so equal keys have
  // equal hashes.
  mix((uint64_t(k.pixelSize) << 32) | (uint64_t(k.outlinePixels) << 8) | (k.bold ? 1 : 0) |
      (uint64_t(k.alignment) << 2));
  mix((uint64_t(Rgba(k.color)) << 32) | Rgba(k.outlineColor));
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, size_t capacity)
    : renderer_(renderer), capacity_(std::max<size_t>(1, capacity)) {
  bold_.reset(TTF_OpenFont(kBoldFontPath, kOpenSize));
  regular_.reset(TTF_OpenFont(kRegularFontPath, kOpenSize));
  if (!bold_) Log::Error(std::string("Cannot open the text font ") + kBoldFontPath + ": " + TTF_GetError());
}

TTF_Font* TextCache::FontFor(bool bold) {
  // Regular text falls back to the bold font when the regular one did not open; bold text has no
  // fallback.
  TTF_Font* font = bold || !regular_ ? bold_.get() : regular_.get();
  if (!font && !fontFailureLogged_) {
    Log::Error("No font to draw text with");
    fontFailureLogged_ = true;
  }
  return font;
}

SurfacePtr TextCache::Rasterise(TTF_Font* font, const TextKey& key, SDL_Color color) const {
  // The plain renderer does not break lines, so text with a newline takes the wrapped one; a wrap
  // width of 0 breaks at newlines only.
  if (key.text.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, WrappedAlign(key.alignment));
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), color, 0));
  }
  return SurfacePtr(TTF_RenderUTF8_Blended(font, key.text.c_str(), color));
}

bool TextCache::Make(const TextKey& key, TextImage& image) {
  TTF_Font* font = FontFor(key.bold);
  // A refusal here or below is not remembered, so Get tries again on the next call with the same
  // key.
  if (!font || key.text.empty() || key.pixelSize <= 0 || key.pixelSize > kMaxPixelSize) return false;
  TTF_SetFontSize(font, key.pixelSize);
  TTF_SetFontOutline(font, 0);
  SurfacePtr fill = Rasterise(font, key, key.color);
  if (!fill) {
    Log::Warning(std::string("Cannot draw text \"") + key.text + "\": " + TTF_GetError());
    return false;
  }
  SurfacePtr result = std::move(fill);
  if (key.outlinePixels > 0) {
    // The outline glyphs are the fill's grown by the outline on every side: the fill goes
    // on top of them, inset by that much.
    TTF_SetFontOutline(font, key.outlinePixels);
    SurfacePtr outline = Rasterise(font, key, key.outlineColor);
    TTF_SetFontOutline(font, 0);
    if (outline) {
      SDL_SetSurfaceBlendMode(result.get(), SDL_BLENDMODE_BLEND);
      SDL_Rect at{key.outlinePixels, key.outlinePixels, result->w, result->h};
      SDL_BlitSurface(result.get(), nullptr, outline.get(), &at);
      result = std::move(outline);
    }
  }
  image.texture.reset(SDL_CreateTextureFromSurface(renderer_, result.get()));
  if (!image.texture) {
    Log::Warning(std::string("Cannot make a text texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(image.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(image.texture.get(), SDL_ScaleModeLinear);
  image.width = result->w;
  image.height = result->h;
  image.id = NewPictureId();
  ++rasterised_;
  return true;
}

const TextImage* TextCache::Get(const TextKey& key) {
  if (auto it = index_.find(key); it != index_.end()) {
    // Splicing moves the list node without copying it, so the iterator held in index_ stays valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return &entries_.front().image;
  }
  TextImage image;
  if (!Make(key, image)) return nullptr;
  bytes_ += Bytes(image);
  entries_.push_front({key, std::move(image)});
  index_[key] = entries_.begin();
  // The newest always stays, however large.
  while (entries_.size() > capacity_ || (bytes_ > byteCapacity_ && entries_.size() > 1)) {
    bytes_ -= Bytes(entries_.back().image);
    // The key lives in the list node, so the index entry has to go before pop_back.
    index_.erase(entries_.back().key);
    evicted_.push_back(std::move(entries_.back().image.texture));
    entries_.pop_back();
  }
  return &entries_.front().image;
}

void TextCache::Clear() {
  index_.clear();
  entries_.clear();
  bytes_ = 0;
  evicted_.clear();
}

}  // namespace Engine
