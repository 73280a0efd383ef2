/*
 * Checks a text cache against a live SDL renderer: what it keeps under a limit on entries or
 * bytes, which differences between texts call for a new texture, and that fading through a canvas
 * reuses one. Tests that need the renderer open the backend first and skip when there is no
 * display. Hits and misses are told apart by the cache's running count of rasterised images, which
 * a hit leaves unchanged.
 */
#include "platform/backends/sdl/text_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_canvas.h"

using namespace Engine;

namespace {

// The caches the tests build are locals on the backend's renderer, so they are destroyed before
// the fixture lets the backend go.
class TextCacheTest : public testing::Test {
 protected:
  bool Open() {
    // A missing display surfaces as SdlError from the constructor; turning it into false lets the
    // caller skip with the reason instead of failing.
    try {
      backend = std::make_unique<SdlBackend>();
    } catch (const SdlError& e) {
      why = std::string("no usable display (set DISPLAY or install xvfb-run): ") + e.what();
      return false;
    }
    return true;
  }

  static TextKey Key(const std::string& text, int size = 32) {
    TextKey k;
    k.text = text;
    k.pixelSize = size;
    return k;
  }

  std::unique_ptr<SdlBackend> backend;
  std::string why;
};

TEST_F(TextCacheTest, KeepsTheMostRecentlyUsedTextsWithinItsBound) {
  if (!Open()) GTEST_SKIP() << why;
  TextCache cache(backend->renderer(), 2);
  ASSERT_NE(cache.Get(Key("A")), nullptr);
  ASSERT_NE(cache.Get(Key("A")), nullptr);
  EXPECT_EQ(cache.rasterised(), 1);  // the second use is a hit
  cache.Get(Key("B"));
  cache.Get(Key("C"));
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.rasterised(), 3);
  cache.Get(Key("C"));  // still there
  EXPECT_EQ(cache.rasterised(), 3);
  cache.Get(Key("A"));  // the oldest went first
  EXPECT_EQ(cache.rasterised(), 4);
  // C was used after B, so making room for A dropped B. C is still a hit and the count stays at 4.
  cache.Get(Key("C"));
  EXPECT_EQ(cache.rasterised(), 4);
}

// Past its bytes the cache lets the least recently used texts go, large ones counting for
// more; the newest stays however large it is.
TEST_F(TextCacheTest, KeepsItsPixelsWithinItsBytes) {
  if (!Open()) GTEST_SKIP() << why;
  TextCache cache(backend->renderer());
  const TextImage* big = cache.Get(Key("WWWW", 200));
  ASSERT_NE(big, nullptr);
  // Four bytes a pixel. The size is worked out while the image is known to be cached; later steps
  // use the number, not the pointer.
  const size_t one = static_cast<size_t>(big->width) * big->height * 4;
  cache.SetByteCapacity(one + one / 2);  // room for one of them and some small ones
  cache.Get(Key("a", 16));
  cache.Get(Key("b", 16));
  EXPECT_EQ(cache.size(), 3u);
  cache.Get(Key("MMMM", 200));  // the first big one goes, then the small ones as needed
  EXPECT_LE(cache.bytes(), one + one / 2);
  const long made = cache.rasterised();
  cache.Get(Key("MMMM", 200));
  EXPECT_EQ(cache.rasterised(), made) << "the newest is kept";
  cache.Get(Key("WWWW", 200));
  EXPECT_EQ(cache.rasterised(), made + 1) << "the oldest large one was let go";
  // No image fits in one byte, so everything older goes and only the text just asked for remains.
  cache.SetByteCapacity(1);
  cache.Get(Key("c", 16));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_NE(cache.Get(Key("c", 16)), nullptr);
}

TEST_F(TextCacheTest, EverythingThatChangesThePixelsMakesItsOwnTexture) {
  if (!Open()) GTEST_SKIP() << why;
  TextCache cache(backend->renderer());
  const TextImage* plain = cache.Get(Key("×2 ÷3"));
  ASSERT_NE(plain, nullptr);
  // Copied out so that the later comparisons do not depend on this entry staying cached.
  int width = plain->width, height = plain->height;
  EXPECT_GT(width, 0);

  TextKey outlined = Key("×2 ÷3");
  outlined.outlinePixels = 3;
  const TextImage* edged = cache.Get(outlined);
  ASSERT_NE(edged, nullptr);
  EXPECT_EQ(edged->width, width + 6);  // grown by the outline on both sides
  EXPECT_EQ(edged->height, height + 6);

  TextKey regular = Key("×2 ÷3");
  regular.bold = false;
  const TextImage* thin = cache.Get(regular);
  ASSERT_NE(thin, nullptr);
  EXPECT_LT(thin->width, width);  // the bold face is the wider one

  TextKey red = Key("×2 ÷3");
  red.color = {255, 0, 0, 255};
  cache.Get(red);
  // Plain, outlined, regular and red make four images. The empty text below yields no image at
  // all.
  EXPECT_EQ(cache.rasterised(), 4);
  EXPECT_EQ(cache.Get(Key("")), nullptr);
}

TEST_F(TextCacheTest, FadingTextKeepsItsTexture) {
  if (!Open()) GTEST_SKIP() << why;
  SdlCanvas canvas(backend->renderer(), backend->text());
  canvas.SetView({1, 0, 0, -1, 0, 960});
  TextStyle style;
  style.fontSize = 40;
  style.outlineColor = {0, 0, 0, 1};
  style.outlineWidth = 3;
  // The canvas draws through the backend's own cache, so only the difference from this count
  // belongs to the test.
  long before = backend->text().rasterised();
  for (float alpha : {1.0f, 0.75f, 0.5f, 0.25f}) {
    // Fill and outline fade together. Four alphas sharing one image means opacity has to be
    // applied when drawing, not when rasterising.
    style.color.a = style.outlineColor.a = alpha;
    canvas.DrawText("Level 7", style, Affine2::TRS({270, 480}, 0, {1, 1}));
  }
  EXPECT_EQ(backend->text().rasterised() - before, 1);
  style.color.a = style.outlineColor.a = 0;
  canvas.DrawText("Gone", style, Affine2::TRS({270, 480}, 0, {1, 1}));  // invisible: nothing made
  EXPECT_EQ(backend->text().rasterised() - before, 1);
}

}  // namespace
