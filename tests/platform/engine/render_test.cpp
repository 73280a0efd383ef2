/*
 * Checks what a world draws and in what order, from sprites, labels and particle bursts to colour
 * tweens, along with the text measurements that labels depend on. A test builds objects in the
 * fixture's world, then either lists the collected drawables by object name or draws into a canvas
 * that records the calls it receives. Time is advanced by stepping the world in sixtieths of a
 * second, so lifetimes and tweens can be counted in frames.
 */
#include "platform/engine/render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/sprite_library.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

class RenderTest : public testing::Test {
 protected:
  // The library is looked up through the world, so the fixture's fresh world needs this drawing
  // before any sprite can show; a sprite naming an unknown drawing is not collected.
  RenderTest() {
    Drawing box{"box", {Shape{}}, {100, 100}};
    SpriteLibrary::Of(world).Add(box);
  }

  // Note the argument order: `order` comes before `layer`, although the layer is the stronger
  // sorting key.
  SpriteRenderer* Sprite(const std::string& name, Object* parent = nullptr, int order = 0, int layer = 0) {
    Object* o = world.CreateObject(name, parent);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = "box";
    s->sortingOrder = order;
    s->sortingLayer = layer;
    return s;
  }
  // Takes an existing object because the group goes on the parent whose drawables it gathers.
  SortingGroup* Group(Object* o, int order, int layer = 0) {
    auto* g = o->AddComponent<SortingGroup>();
    g->sortingOrder = order;
    g->sortingLayer = layer;
    return g;
  }
  // Names of the objects whose drawables draw, in draw order.
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (const DrawEntry& e : CollectWorldDrawables(world)) names.push_back(e.component->gameObject().name());
    return names;
  }
  // At this step 30 frames make half a second, the length of the bursts and tweens below.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }

  World world;
};

using Names = std::vector<std::string>;

TEST_F(RenderTest, LayerThenOrderThenTreeOrder) {
  // Its order of 0 is lower than that of "high", yet it draws last because layers are compared
  // first.
  Sprite("front", nullptr, /*order=*/0, /*layer=*/2);
  Sprite("high", nullptr, 5);
  Sprite("low", nullptr, -3);
  Object* tieA = &Sprite("tieA", nullptr, 1)->gameObject();
  Sprite("tieA.child", tieA, 1);
  Sprite("tieB", nullptr, 1);
  EXPECT_EQ(Order(), (Names{"low", "tieA", "tieA.child", "tieB", "high", "front"}));
}

TEST_F(RenderTest, SortingGroupDrawsAsOneUnitWhateverItsInnerOrders) {
  Object* back = world.CreateObject("back");
  Group(back, 0);
  // Orders inside a group are compared within that group alone: 100 here does not lift the sprite
  // over "front.only" at -500, since the groups themselves stand at 0 and 1.
  Sprite("back.top", back, 100);
  Sprite("back.bottom", back, -100);
  Object* front = world.CreateObject("front");
  Group(front, 1);
  Sprite("front.only", front, -500);
  Sprite("loose", nullptr, 0);  // same order as `back`: tree order puts it after that group
  EXPECT_EQ(Order(), (Names{"back.bottom", "back.top", "loose", "front.only"}));
}

TEST_F(RenderTest, NestedGroupSortsInsideItsParentGroup) {
  Object* outer = world.CreateObject("outer");
  Group(outer, 0);
  Object* inner = world.CreateObject("inner", outer);
  // The inner group takes part in the outer one as a single item of order 2, between the sprites
  // at 1 and 3. The -9 of its own sprite has no say there.
  Group(inner, 2);
  Sprite("inner.a", inner, -9);
  Sprite("outer.a", outer, 1);
  Sprite("outer.b", outer, 3);
  Sprite("after", nullptr, 0);
  EXPECT_EQ(Order(), (Names{"outer.a", "inner.a", "outer.b", "after"}));
}

// Labels of a floor's objects: each sits in its own sorting group, and the k-th object's
// group is raised by k so labels further along the anchors draw on top.
TEST_F(RenderTest, RaisingAGroupOrderPutsLaterAnchorsOnTop) {
  std::vector<SortingGroup*> groups;
  for (const char* name : {"first-made", "second-made", "third-made"}) {
    Object* o = world.CreateObject(name);
    groups.push_back(Group(o, 10));
    auto* label = o->AddComponent<WorldLabel>();
    label->text = "+12";
    // The same in all three groups, and local to them, so it cannot decide which label is on top.
    label->sortingOrder = 50;
  }
  EXPECT_EQ(Order(), (Names{"first-made", "second-made", "third-made"}));
  // Anchor order is the reverse of creation order.
  for (int k = 0; k < 3; ++k) groups[2 - k]->sortingOrder += k;
  // The groups now stand at 12, 11 and 10 in creation order, so the one made last draws first and
  // the one made first ends up on top.
  EXPECT_EQ(Order(), (Names{"third-made", "second-made", "first-made"}));
}

TEST_F(RenderTest, OnlyVisibleDrawablesAreCollected) {
  Sprite("shown");
  Sprite("switched-off")->setEnabled(false);  // the boss floor's sprite
  Sprite("hidden")->gameObject().SetActive(false);
  Sprite("unknown")->sprite = "no-such-drawing";
  Object* disabledGroup = world.CreateObject("ignored-group");
  // A disabled group neither hides its children nor sorts them. If its -10 still counted, the
  // sprite below would come before "shown".
  Group(disabledGroup, -10)->setEnabled(false);
  Sprite("in-ignored-group", disabledGroup, 0);
  world.CreateObject("empty-label")->AddComponent<WorldLabel>();
  Object* quiet = world.CreateObject("idle-effect");
  // Without a call to Play there are no particles, and so nothing to draw.
  quiet->AddComponent<ParticleEffect>();
  EXPECT_EQ(Order(), (Names{"shown", "in-ignored-group"}));
}

// Keeps the count, transform and tint of every shape call and the text of every text call, but the
// shapes themselves, the style and the text position only from the latest one.
class DrawRecordingCanvas : public Canvas {
 public:
  struct ShapeCall {
    size_t shapes;
    Affine2 toWorld;
    Color tint;
  };
  void DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) override {
    shapeCalls.push_back({shapes.size(), toWorld, tint});
    // Copied, so that a test can inspect the shapes after the caller's vector has gone.
    lastShapes = shapes;
  }
  void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& toWorld) override {
    texts.emplace_back(utf8);
    lastStyle = style;
    // Where the text's local origin lands in the world; rotation and scale are not recorded.
    lastTextAt = toWorld.Apply({0, 0});
  }
  std::vector<ShapeCall> shapeCalls;
  std::vector<Shape> lastShapes;
  std::vector<std::string> texts;
  TextStyle lastStyle;
  Vec2 lastTextAt;
};

TEST_F(RenderTest, LocalToWorldAgreesWithTheTransform) {
  Object* parent = world.CreateObject("parent");
  parent->transform().setLocalPosition({3, -2, 0});
  parent->transform().setLocalRotation(30);
  parent->transform().setLocalScale({2, 0.5f, 1});
  Object* child = world.CreateObject("child", parent);
  child->transform().setLocalPosition({1, 4, 0});
  child->transform().setLocalRotation(-75);
  child->transform().setLocalScale({1.5f, 3, 1});
  // An uneven parent scale over a rotated child produces a shear, which a single position, angle
  // and scale could not express. Both levels are rotated and scaled here so that a wrong order of
  // multiplication shows.
  Affine2 m = LocalToWorld(child->transform());
  // Three points that are not on one line determine a 2D affine map, so agreement at these settles
  // the whole matrix.
  for (Vec2 p : {Vec2{0, 0}, Vec2{1, 0}, Vec2{-2.5f, 7}}) {
    Vec3 expected = child->transform().TransformPoint({p.x, p.y, 0});
    Vec2 got = m.Apply(p);
    EXPECT_NEAR(got.x, expected.x, 1e-4);
    EXPECT_NEAR(got.y, expected.y, 1e-4);
  }
}

TEST_F(RenderTest, DrawWorldHandsSpritesAndLabelsToTheCanvas) {
  SpriteRenderer* s = Sprite("flipped");
  s->gameObject().transform().setLocalPosition({4, 1, 0});
  s->flipX = true;
  s->color = Color{1, 0, 0, 0.5f};
  auto* label = world.CreateObject("label")->AddComponent<WorldLabel>();
  label->gameObject().transform().setLocalPosition({0, 2, 0});
  label->text = "×2";
  label->style.fontSize = 0.8f;
  label->sortingOrder = 1;
  DrawRecordingCanvas canvas;
  DrawWorld(world, canvas);
  ASSERT_EQ(canvas.shapeCalls.size(), 1u);
  EXPECT_EQ(canvas.shapeCalls[0].tint, (Color{1, 0, 0, 0.5f}));
  // Without the flip this point would land at x = 4 + 1 = 5.
  Vec2 right = canvas.shapeCalls[0].toWorld.Apply({1, 0});
  EXPECT_FLOAT_EQ(right.x, 3);  // mirrored about the pivot at x = 4
  EXPECT_FLOAT_EQ(right.y, 1);
  EXPECT_EQ(canvas.texts, (std::vector<std::string>{"×2"}));
  EXPECT_FLOAT_EQ(canvas.lastStyle.fontSize, 0.8f);
  EXPECT_EQ(canvas.lastTextAt, (Vec2{0, 2}));
}

class ParticleTest : public RenderTest {
 protected:
  // Sets up six particles living half a second, but leaves the call to Play to the test.
  ParticleEffect* Effect(Vec3 at) {
    Object* o = world.CreateObject("fx");
    o->transform().setLocalPosition(at);
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->burst.count = 6;
    fx->burst.lifetime = 0.5f;
    return fx;
  }
};

TEST_F(ParticleTest, PlayCountsBurstsAndSpawnsAtTheObject) {
  ParticleEffect* fx = Effect({2, 3, 0});
  fx->Play();
  // A second burst adds to the first instead of replacing it: 6 + 6 = 12 particles.
  fx->Play();
  EXPECT_EQ(fx->playCount(), 2);
  ASSERT_EQ(fx->particles().size(), 12u);
  // The world has not been stepped yet, so the particles are still where they were spawned.
  for (const Particle& p : fx->particles()) EXPECT_EQ(p.position, (Vec2{2, 3}));
  fx->gameObject().SetActive(false);
  EXPECT_FALSE(fx->isAlive());
  // Play on an inactive object is ignored and does not raise the count.
  fx->Play();
  EXPECT_EQ(fx->playCount(), 2);
}

TEST_F(ParticleTest, ParticlesLiveExactlyTheirLifetimeInGameTime) {
  ParticleEffect* fx = Effect({0, 0, 0});
  // This frame passes before Play, so age must be counted from the burst: after the next 29 frames
  // the effect is 30 frames old, but its particles are not.
  Frames(1);
  fx->Play();
  Frames(29);
  EXPECT_EQ(fx->particles().size(), 6u);
  EXPECT_EQ(Order(), (Names{"fx"}));
  // The 30th frame after Play brings the age to the full 0.5 seconds, at which the particles are
  // gone.
  Frames(1);
  EXPECT_FALSE(fx->isAlive());
  EXPECT_TRUE(Order().empty());
}

TEST_F(ParticleTest, ParticlesMoveFallAndFade) {
  ParticleEffect* fx = Effect({0, 0, 0});
  // Equal minimum and maximum take the spread out of the burst, so the positions can be predicted.
  fx->burst.speedMin = fx->burst.speedMax = 2;
  fx->burst.angleMin = fx->burst.angleMax = 0;  // straight to the right
  fx->burst.gravity = 10;
  fx->burst.startColor = Color{1, 1, 1, 1};
  fx->burst.endColor = Color{1, 1, 1, 0};
  fx->Play();
  Frames(15);  // a quarter of a second
  // Refers into the effect's own particles, so the world must not be stepped or the effect played
  // again while `p` is in use.
  const Particle& p = fx->particles().front();
  // A speed of 2 for 0.25 seconds gives 0.5. The fall is 0.31 in closed form but depends on how
  // steps are integrated, hence the looser bound. Alpha is at 0.5 because half the lifetime has
  // passed.
  EXPECT_NEAR(p.position.x, 0.5f, 1e-3);
  EXPECT_LT(p.position.y, -0.2f);
  EXPECT_NEAR(fx->ColorOf(p).a, 0.5f, 1e-3);
  DrawRecordingCanvas canvas;
  DrawWorld(world, canvas);
  // The burst reaches the canvas as one call with six shapes, not as six calls.
  ASSERT_EQ(canvas.shapeCalls.size(), 1u);
  EXPECT_EQ(canvas.shapeCalls[0].shapes, 6u);
  EXPECT_EQ(canvas.lastShapes[0].kind, ShapeKind::Ellipse);
  EXPECT_NEAR(canvas.lastShapes[0].center.x, p.position.x, 1e-6);
}

TEST_F(RenderTest, SpriteLibraryReplacesByName) {
  SpriteLibrary& lib = SpriteLibrary::Of(world);
  const Drawing* box = lib.Find("box");
  ASSERT_NE(box, nullptr);
  lib.Add(Drawing{"box", {Shape{}, Shape{}}, {50, 50}});
  // Adding under a known name replaces the contents in place, so a pointer obtained earlier
  // remains valid and shows the new drawing.
  EXPECT_EQ(lib.Find("box"), box);
  EXPECT_EQ(box->shapes.size(), 2u);
  EXPECT_EQ(lib.Find("missing"), nullptr);
  EXPECT_EQ(lib.Names(), (std::vector<std::string>{"box"}));
}

}  // namespace

namespace {

// Floors' highlights tint their sprite with a colour tween, and stat labels can fade.
TEST_F(RenderTest, ColourTweensDriveSpritesAndLabels) {
  SpriteRenderer* sprite = Sprite("glow");
  auto* label = world.CreateObject("label")->AddComponent<WorldLabel>();
  label->text = "+5";
  Tween::ColorTo(sprite->gameObject(), Color(1, 0, 0, 1), 0.5f);
  Tween::AlphaTo(label->gameObject(), 0.0f, 0.5f);
  // 16 frames are about 0.27 of the 0.5 seconds, so the green channel must be on its way from its
  // starting value to 0.
  Frames(16);
  EXPECT_GT(sprite->color.g, 0.0f);
  EXPECT_LT(sprite->color.g, 1.0f);
  // 31 frames in all, one more than the tweens need. The colour is then compared exactly, so the
  // tween has to finish on its target and not merely near it.
  Frames(15);
  EXPECT_EQ(sprite->color, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(label->style.color.a, 0.0f);
}

}  // namespace

namespace {

// A leading division sign is drawn as a bar and two dots, the number after it as text where
// the face would have put it; any other operator is left to the face.
TEST_F(RenderTest, ALeadingDivisionSignIsDrawnAsABarAndTwoDots) {
  auto* divide = world.CreateObject("divide")->AddComponent<WorldLabel>();
  // The escape takes exactly four hex digits, so "25" after it is ordinary text.
  divide->text = "\u00F725";
  divide->style.fontSize = 1;
  DrawRecordingCanvas canvas;
  DrawWorld(world, canvas);
  ASSERT_EQ(canvas.shapeCalls.size(), 1u);
  ASSERT_EQ(canvas.lastShapes.size(), 3u);
  const Shape &bar = canvas.lastShapes[0], &above = canvas.lastShapes[1], &below = canvas.lastShapes[2];
  EXPECT_EQ(bar.kind, ShapeKind::Rect);
  EXPECT_EQ(above.kind, ShapeKind::Ellipse);
  EXPECT_EQ(below.kind, ShapeKind::Ellipse);
  // Compares the dot's lower edge with the bar's upper edge, so there must be a visible gap; the
  // next check mirrors it below.
  EXPECT_GT(above.center.y, bar.center.y + bar.size.y * 0.5f + above.size.y * 0.5f);
  EXPECT_LT(below.center.y, bar.center.y - bar.size.y * 0.5f - below.size.y * 0.5f);
  EXPECT_FLOAT_EQ(above.center.x, bar.center.x);
  ASSERT_EQ(canvas.texts, (std::vector<std::string>{"25"}));
  // The whole reads as one centred text: the sign at its left end, the number right after it.
  const float width = EstimateTextExtent(divide->text, divide->style).x;
  // Centred text starts at minus half its width. The bar begins 0.12 further in, at a font size of
  // 1.
  EXPECT_NEAR(bar.center.x - bar.size.x * 0.5f, -width * 0.5f + 0.12f, 0.01f);
  // The number is placed by its left edge, directly after the sign's estimated width; centring it
  // on that point would push it back over the sign.
  EXPECT_EQ(canvas.lastStyle.alignment, TextAlignment::Left);
  EXPECT_NEAR(canvas.lastTextAt.x, -width * 0.5f + EstimateTextExtent("\u00F7", divide->style).x, 1e-4f);

  divide->text = "\u00D725";
  // A new canvas, because the recorded calls of the first one are not cleared between draws.
  DrawRecordingCanvas plain;
  DrawWorld(world, plain);
  EXPECT_TRUE(plain.shapeCalls.empty());
  EXPECT_EQ(plain.texts, (std::vector<std::string>{"\u00D725"}));
}

TEST(TextExtent, ATextOfSeveralLinesIsAsWideAsItsWidestAndALineHigherForEach) {
  TextStyle style;
  style.fontSize = 10;
  const Vec2 one = EstimateTextExtent("power", style), wide = EstimateTextExtent("MORE power!", style);
  const Vec2 both = EstimateTextExtent("power\nMORE power!\npower", style);
  EXPECT_FLOAT_EQ(both.x, wide.x);
  // Height grows by a full line for each line break, whatever the width of the lines.
  EXPECT_FLOAT_EQ(both.y, one.y * 3);
  // Narrow letters are narrower than wide ones, as the face draws them.
  EXPECT_LT(EstimateTextExtent("iiii", style).x, EstimateTextExtent("WWWW", style).x / 2);
}

TEST(LabelFit, ATextTooLongForItsPlaceIsDrawnSmallerAndNeverLarger) {
  Label label;
  label.fontSize = 40;
  label.text = "The enemy had 190K power";
  const float natural = EstimateTextExtent(label.text, TextStyle{40}).x;
  EXPECT_FLOAT_EQ(label.FittedFontSize({natural * 2, 100}), 40);  // not fitted: as set
  label.shrinkToFit = true;
  EXPECT_FLOAT_EQ(label.FittedFontSize({natural * 2, 100}), 40);  // room to spare: as set
  // Text width is proportional to font size, so half the width calls for half of 40.
  EXPECT_NEAR(label.FittedFontSize({natural / 2, 100}), 20, 0.01f);
  label.text = "one\ntwo\nthree\nfour";
  const float tall = EstimateTextExtent(label.text, TextStyle{40}).y;
  // Here the width leaves ample room and the height decides: a quarter of the height of four lines
  // gives 40 / 4 = 10.
  EXPECT_NEAR(label.FittedFontSize({1000, tall / 4}), 10, 0.01f);
}

}  // namespace
