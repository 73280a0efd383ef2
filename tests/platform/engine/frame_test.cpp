// What both drawing backends share of a frame: the content hash and mesh keys, the mesh
// cache, finding what changed between two frames' calls, and the frame clock.
#include "platform/engine/frame.h"

#include <gtest/gtest.h>

#include <functional>

namespace Engine {
namespace {

// Builds the drawing anew on each call, so equal hashes and cache hits must come from the values
// and not from shared storage. Index 0 is the rounded rectangle and index 1 the oval; the changes
// below pick their shape by these indices.
std::vector<Shape> Plate() {
  return {Shapes::RoundedRect({0, 0}, {2, 1}, 0.2f, Color::Hex(0x336699)),
          Shapes::Oval({0.5f, 0}, {0.4f, 0.4f}, Color::Hex(0xFFCC00), Color::Hex(0x000000), 0.05f)};
}

TEST(FrameTest, ContentHashTellsEveryValueThatChangesPixels) {
  const uint64_t base = ContentHash(Plate());
  EXPECT_EQ(ContentHash(Plate()), base) << "the same shapes made afresh hash the same";
  const std::vector<std::pair<const char*, std::function<void(std::vector<Shape>&)>>> changes = {
      {"kind", [](auto& s) { s[0].kind = ShapeKind::Ellipse; }},
      {"centre", [](auto& s) { s[0].center.x += 1e-4f; }},
      {"size", [](auto& s) { s[1].size.y = 0.5f; }},
      {"corner", [](auto& s) { s[0].cornerRadius = 0.3f; }},
      {"rotation", [](auto& s) { s[0].rotation = 5; }},
      {"fill", [](auto& s) { s[0].fill.a = 0.5f; }},
      {"outline", [](auto& s) { s[1].outline.g = 1; }},
      {"outline width", [](auto& s) { s[1].outlineWidth = 0.06f; }},
      {"points", [](auto& s) { s[0].points.push_back({1, 1}); }},
      {"order", [](auto& s) { std::swap(s[0], s[1]); }},
      {"count", [](auto& s) { s.pop_back(); }},
  };
  for (const auto& [what, change] : changes) {
    std::vector<Shape> shapes = Plate();
    change(shapes);
    EXPECT_NE(ContentHash(shapes), base) << what;
    EXPECT_FALSE(SameShapes(shapes, Plate())) << what;
  }
}

struct Entry : KeptShapes {
  int made = 0;
};

TEST(FrameTest, TheMeshCacheFindsAKeptMeshByItsShapesAndScale) {
  MeshCache<Entry> cache;
  // moved differs from at100 in the translation alone, so it can share the mesh; larger scales by
  // 140 instead of 100 and cannot.
  const Affine2 at100{100, 0, 0, -100, 50, 50}, moved{100, 0, 0, -100, 300, 10}, larger{140, 0, 0, -140, 0, 0};
  auto first = cache.Find(Plate(), at100);
  // fresh tells that the entry was just created and has yet to be filled; firstDraw tells that it
  // is found for the first time in this frame, and so turns true again after NextFrame.
  EXPECT_TRUE(first.fresh);
  EXPECT_TRUE(first.firstDraw);
  first.entry.made = 1;
  auto again = cache.Find(Plate(), moved);  // the same drawing elsewhere in the same frame
  EXPECT_FALSE(again.fresh);
  EXPECT_FALSE(again.firstDraw);
  EXPECT_EQ(&again.entry, &first.entry);
  EXPECT_TRUE(cache.Find(Plate(), larger).fresh) << "a larger scale has its own mesh";
  EXPECT_EQ(cache.size(), 2u);

  cache.NextFrame();
  EXPECT_TRUE(cache.Find(Plate(), at100).firstDraw);
  // The drawing at scale 100 was last found just before these five steps and the larger one a
  // frame earlier, so both have been idle for more than the three frames allowed.
  for (int i = 0; i < 5; ++i) cache.NextFrame();
  cache.LetIdleGo(3);
  EXPECT_EQ(cache.size(), 0u) << "drawings unseen for longer than the idle frames go";
}

using Calls = FrameCalls<Vec2>;

// A frame of rectangles: each a call of two triangles, at (x, y), w by h.
struct Square {
  // The cases fill these by position: {0, 0, 300, 1, 7, true} is picture 7 drawn whole, so the
  // order of the fields matters.
  float x, y, w, h;
  uint64_t picture = 0;
  bool drawnWhole = false;
  bool opaque = false;  // paints all of its rectangle whatever lies below
};
Calls FrameOf(const std::vector<Square>& squares) {
  Calls f;
  f.area = {0, 0, 400, 400};
  for (const Square& s : squares) {
    const Vec2 v[4] = {{s.x, s.y}, {s.x + s.w, s.y}, {s.x + s.w, s.y + s.h}, {s.x, s.y + s.h}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawCall c;
    c.picture = s.picture;
    c.drawnWhole = s.drawnWhole;
    c.box = CallBox(s.x, s.y, s.x + s.w, s.y + s.h);
    // The cover is the square's own rectangle, and the whole-number coordinates in the cases make
    // the casts exact. Without opaque, cover keeps its default and hides nothing.
    if (s.opaque) c.cover = {static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.w), static_cast<int>(s.h)};
    f.Add(c, v, 4, idx, 6);
  }
  return f;
}

long Covered(const std::vector<PixelRect>& rects) {
  long area = 0;
  for (const PixelRect& r : rects) area += r.Area();
  return area;
}
// Takes off box's area what each rectangle shares with it. This is exact for rectangles that do
// not overlap each other; a part shared by two would be taken off twice.
bool Covers(const std::vector<PixelRect>& rects, PixelRect box) {
  long left = box.Area();
  for (const PixelRect& r : rects) left -= r.Intersection(box).Area();
  return left <= 0;
}

TEST(FrameTest, WhatChangedIsWhereCallsDifferAndNowhereElse) {
  const std::vector<Square> still = {{0, 0, 400, 1}, {10, 10, 20, 20}, {100, 100, 20, 20}, {200, 200, 20, 20}};
  struct Case {
    const char* what;
    std::vector<Square> now;
    std::vector<PixelRect> mustCover;
    // Leaves room for one pixel around each square: 20 by 20 becomes 22 by 22. The moved square
    // may also pay for the gap, as spans 99 to 121 and 129 to 151 joined into one are 52 wide,
    // which is 2 * 22 + 8.
    long most;  // pixels at most
  };
  // The square that comes or goes sits in the middle of the list, so the calls after it shift by
  // one place and must still be matched with their old selves.
  const std::vector<Case> cases = {
      {"nothing changed", still, {}, 0},
      {"one moved", {{0, 0, 400, 1}, {10, 10, 20, 20}, {130, 100, 20, 20}, {200, 200, 20, 20}},
       {CallBox(100, 100, 120, 120), CallBox(130, 100, 150, 120)}, 2 * 22 * 22 + 8 * 22},
      {"one came", {{0, 0, 400, 1}, {10, 10, 20, 20}, {300, 300, 30, 30}, {100, 100, 20, 20}, {200, 200, 20, 20}},
       {CallBox(300, 300, 330, 330)}, 32 * 32},
      {"one went", {{0, 0, 400, 1}, {100, 100, 20, 20}, {200, 200, 20, 20}}, {CallBox(10, 10, 30, 30)}, 22 * 22},
  };
  const Calls last = FrameOf(still);
  for (const Case& c : cases) {
    const Calls now = FrameOf(c.now);
    std::vector<PixelRect> rects = ChangedRects(last, now, 12);
    for (const PixelRect& box : c.mustCover) EXPECT_TRUE(Covers(rects, box)) << c.what;
    EXPECT_LE(Covered(rects), c.most) << c.what;
    EXPECT_EQ(now.SameAs(last), c.mustCover.empty()) << c.what;
  }
}

TEST(FrameTest, AChangeTouchingAPictureDrawnWholeTakesInAllOfIt) {
  const std::vector<Square> before = {{0, 0, 300, 1, 7, true}, {20, 20, 10, 10}};
  const std::vector<Square> after = {{0, 0, 300, 1, 7, true}, {25, 20, 10, 10}};
  // The scaled picture is 300 wide and one high; the change is in its first pixels.
  std::vector<PixelRect> rects = ChangedRects(FrameOf(before), FrameOf(after), 12);
  EXPECT_TRUE(Covers(rects, CallBox(20, 20, 35, 30)));
  EXPECT_FALSE(Covers(rects, CallBox(0, 0, 300, 1))) << "the picture is not under the change";
  const std::vector<Square> over = {{0, 0, 300, 30, 7, true}, {20, 20, 10, 10}};
  // The picture is now 30 high, so the change at y 20 to 30 lies on it and the changed area grows
  // from the small squares to the whole picture.
  const std::vector<Square> overMoved = {{0, 0, 300, 30, 7, true}, {25, 20, 10, 10}};
  rects = ChangedRects(FrameOf(over), FrameOf(overMoved), 12);
  EXPECT_TRUE(Covers(rects, PixelRect{0, 0, 301, 31})) << "a change over it takes in all of it that is shown";
}

// A change under an opaque call drawn after it, alike in both frames, changes no pixel; one
// over it, under a see-through call, or under a cover that itself changed does.
TEST(FrameTest, WhatAnOpaqueCallOverItHidesHasNotChanged) {
  const Square card{100, 100, 200, 200, 9, false, true};
  // The card as the tiles of a picture: four opaque quarters, one row after the other.
  const std::vector<Square> tiles = {{100, 100, 100, 100, 11, false, true},
                                     {200, 100, 100, 100, 12, false, true},
                                     {100, 200, 100, 100, 13, false, true},
                                     {200, 200, 100, 100, 14, false, true}};
  auto with = [](std::vector<Square> a, const std::vector<Square>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  Square glass = card;
  glass.opaque = false;
  // Its cover differs between the two frames, so it cannot hide the move, and its own change
  // counts as well.
  Square bigger = card;
  bigger.w = 210;
  struct Case {
    const char* what;
    std::vector<Square> last, now;
    std::vector<PixelRect> mustCover;
    long most;
  };
  // The tiles case moves from the first tile to the last, so no single cover hides both places. In
  // the half-out case the old and new boxes together span x 79 to 111, and the card, which starts
  // at x 100, leaves the 21 columns before it.
  const std::vector<Case> cases = {
      {"moved behind the card", {{150, 150, 20, 20}, card}, {{160, 150, 20, 20}, card}, {}, 0},
      {"moved behind the card's tiles", with({{150, 150, 20, 20}}, tiles), with({{210, 230, 20, 20}}, tiles), {}, 0},
      {"half out from behind it",
       {{90, 150, 20, 20}, card},
       {{80, 150, 20, 20}, card},
       {PixelRect{79, 149, 21, 22}},
       2 * 22 * 22},
      {"over the card", {card, {150, 150, 20, 20}}, {card, {160, 150, 20, 20}}, {CallBox(150, 150, 180, 170)}, 2 * 22 * 22},
      {"behind a card one sees through",
       {{150, 150, 20, 20}, glass},
       {{160, 150, 20, 20}, glass},
       {CallBox(150, 150, 180, 170)},
       2 * 22 * 22},
      {"behind a card that grew", {{150, 150, 20, 20}, card}, {{160, 150, 20, 20}, bigger}, {CallBox(100, 100, 310, 300)},
       2 * 212 * 202},
  };
  for (const Case& c : cases) {
    const std::vector<PixelRect> rects = ChangedRects(FrameOf(c.last), FrameOf(c.now), 12);
    for (const PixelRect& box : c.mustCover) EXPECT_TRUE(Covers(rects, box)) << c.what;
    EXPECT_LE(Covered(rects), c.most) << c.what;
  }
}

TEST(FrameTest, ThePiecesLeftOfABoxAreWhatNoLaterCoverHides) {
  // A cover hides what was drawn before it: it counts where its first is greater than the box's
  // at. With at 3 the cover numbered 3 drops out and 200 - 40 = 160 pixels stay; with at 0 both
  // count and 120 stay.
  const std::vector<CoverRect> covers = {{3, {10, 10, 10, 10}}, {5, {30, 0, 10, 40}}};
  struct Case {
    const char* what;
    PixelRect box;
    size_t at;
    long left;  // pixels
    bool hid;
  };
  const Case cases[] = {
      {"inside the first", {12, 12, 4, 4}, 0, 0, true},
      {"across both", {0, 12, 50, 4}, 0, 50 * 4 - 10 * 4 - 10 * 4, true},
      {"drawn after the first: only the second hides it", {0, 12, 50, 4}, 3, 50 * 4 - 10 * 4, true},
      {"drawn after both", {0, 12, 50, 4}, 5, 50 * 4, false},
      {"beside them", {50, 50, 5, 5}, 0, 25, false},
  };
  for (const Case& c : cases) {
    std::vector<PixelRect> pieces;
    EXPECT_EQ(CutByCovers(c.box, c.at, covers, pieces), c.hid) << c.what;
    long left = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      // Pieces inside the box, clear of the covers that count and of each other, with the right
      // total area, must be exactly the visible part.
      left += pieces[i].Area();
      EXPECT_EQ(pieces[i].Intersection(c.box), pieces[i]) << c.what;
      for (const CoverRect& cover : covers)
        if (cover.first > c.at) {
          EXPECT_TRUE(pieces[i].Intersection(cover.rect).Empty()) << c.what;
        }
      for (size_t j = 0; j < i; ++j) EXPECT_TRUE(pieces[i].Intersection(pieces[j]).Empty()) << c.what;
    }
    EXPECT_EQ(left, c.left) << c.what;
  }
}

TEST(FrameTest, TheClockStepsByWhatPassedCappedAndOneFrameAfterARestart) {
  World world;
  world.time().targetFrameRate = 30;
  FrameClock clock;
  EXPECT_FLOAT_EQ(clock.Tick(world, 10.0), 1.0f / 30) << "the first frame has nothing to measure from";
  EXPECT_FLOAT_EQ(clock.Tick(world, 10.02), 0.02f);
  EXPECT_FLOAT_EQ(clock.Tick(world, 15.0), kMaxFrameTime) << "a stall advances the game by the cap";
  // Restart forgets the last time, so the 85 seconds up to 100.0 are not measured and the step is
  // one frame at the target rate.
  clock.Restart();
  EXPECT_FLOAT_EQ(clock.Tick(world, 100.0), 1.0f / 30);
  // A rate of -1 gives no usable frame length, so the step falls back to kDefaultFrameRate.
  world.time().targetFrameRate = -1;
  clock.Restart();
  EXPECT_FLOAT_EQ(clock.Tick(world, 200.0), 1.0f / kDefaultFrameRate);
}

}  // namespace
}  // namespace Engine
