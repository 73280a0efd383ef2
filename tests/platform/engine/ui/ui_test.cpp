/*
 * Checks the geometry and drawing data of the UI: how the reference area fits a screen, where
 * nested widgets land, how group alphas combine and in what order elements are drawn. Apart from
 * the fit cases, the tests build a small tree on the shared fixture's canvas, then read a
 * component, a rectangle or the list from CollectUi. The fixture aliases add no state; they give
 * each topic its own suite name. The last test steps the world so that tweens write into the same
 * kinds of component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/sprite_library.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/ui_tree.h"
#include "platform/engine/ui/widget.h"
#include "tests/platform/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

struct TextFitCase {
  int width, height;
  float scale;
  Rect area;  // where the reference area lands
};

class CanvasFitTest : public testing::TestWithParam<TextFitCase> {};

TEST_P(CanvasFitTest, ScalesToFitAndCentres) {
  const TextFitCase& c = GetParam();
  CanvasFit fit = CanvasFit::ForScreen(c.width, c.height);
  EXPECT_NEAR(fit.scale, c.scale, 1e-5);
  Rect area = fit.ScreenArea();
  EXPECT_NEAR(area.x, c.area.x, 1e-3);
  EXPECT_NEAR(area.y, c.area.y, 1e-3);
  EXPECT_NEAR(area.w, c.area.w, 1e-3);
  EXPECT_NEAR(area.h, c.area.h, 1e-3);
  // The reference corners land on the area's corners, and come back.
  Vec2 topRight = fit.ReferenceToScreen({540, 960});
  // {540, 960} is half of 1080x1920, as reference points are measured from the centre of the area.
  EXPECT_NEAR(topRight.x, c.area.x + c.area.w, 1e-3);
  EXPECT_NEAR(topRight.y, c.area.y + c.area.h, 1e-3);
  Vec2 back = fit.ScreenToReference(topRight);
  EXPECT_NEAR(back.x, 540, 1e-3);
  EXPECT_NEAR(back.y, 960, 1e-3);
}

// The scale is the smaller of width / 1080 and height / 1920, so the whole area fits, and the
// space left over is split evenly. At 1920x1080 that is min(1.78, 0.5625) = 0.5625; the area is
// 1080 * 0.5625 = 607.5 wide and starts at (1920 - 607.5) / 2 = 656.25.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasFitTest,
                         testing::Values(TextFitCase{1080, 1920, 1, {0, 0, 1080, 1920}},
                                         TextFitCase{540, 960, 0.5f, {0, 0, 540, 960}},
                                         TextFitCase{2160, 3840, 2, {0, 0, 2160, 3840}},
                                         // Taller phone: bands above and below.
                                         TextFitCase{1080, 2400, 1, {0, 240, 1080, 1920}},
                                         // Wider window: bands left and right.
                                         TextFitCase{1920, 1080, 0.5625f, {656.25f, 0, 607.5f, 1080}},
                                         TextFitCase{720, 1280, 2.0f / 3, {0, 0, 720, 1280}}));

using UiLayoutTest = UiFixture;

TEST_F(UiLayoutTest, NestedPositionsAndScalesGiveTheScreenRectangle) {
  Object* panel = AddWidget("panel", nullptr, {100, 200}, {400, 400});
  panel->transform().setLocalScale({2, 2, 1});
  Object* icon = AddWidget("icon", panel, {10, -10}, {50, 20});
  Widget* w = icon->GetComponent<Widget>();

  Rect r = w->CanvasRect();  // centre (120, 180), size doubled to 100x40
  // Positions refer to centres, rectangles to their lowest x and y: 120 - 100 / 2 = 70 and 180 -
  // 40 / 2 = 160. The panel's scale also multiplies the icon's offset, 100 + 2 * 10 = 120, while
  // the panel's own size plays no part.
  EXPECT_FLOAT_EQ(r.x, 70);
  EXPECT_FLOAT_EQ(r.y, 160);
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.h, 40);

  Rect s = w->ScreenRect();  // half scale, reference origin at (270, 480)
  EXPECT_FLOAT_EQ(s.x, 270 + 35);
  EXPECT_FLOAT_EQ(s.y, 480 + 80);
  EXPECT_FLOAT_EQ(s.w, 50);
  EXPECT_FLOAT_EQ(s.h, 20);
}

TEST_F(UiLayoutTest, CanvasPointsMapToLocalSpaceAndBack) {
  Object* panel = AddWidget("panel", nullptr, {-300, 500}, {400, 400});
  // Unequal scales would expose a mix-up of the axes. The order matters too: the parent's position
  // is subtracted before dividing by its scale.
  panel->transform().setLocalScale({0.5f, 2, 1});
  Object* inner = AddWidget("inner", panel, {40, 40}, {10, 10});
  Vec2 local = CanvasToLocal(*inner, {0, 0});
  EXPECT_FLOAT_EQ(local.x, 560);   // (0 - -300) / 0.5 - 40
  EXPECT_FLOAT_EQ(local.y, -290);  // (0 - 500) / 2 - 40
  Vec2 back = LocalToCanvas(*inner, local);
  EXPECT_FLOAT_EQ(back.x, 0);
  EXPECT_FLOAT_EQ(back.y, 0);
}

TEST_F(UiLayoutTest, MirroredWidgetKeepsItsArea) {
  Object* o = AddWidget("flipped", nullptr, {0, 0}, {100, 50});
  o->transform().setLocalScale({-1, 1, 1});
  Rect r = o->GetComponent<Widget>()->CanvasRect();
  // The sign of the scale does not reach the size: the rectangle is 100 wide from -50, not -100
  // wide from 50.
  EXPECT_FLOAT_EQ(r.x, -50);
  EXPECT_FLOAT_EQ(r.w, 100);
}

using UiAlphaTest = UiFixture;

TEST_F(UiAlphaTest, GroupAlphasMultiplyDownTheTree) {
  Object* outer = AddWidget("outer", nullptr, {}, {100, 100});
  Object* inner = AddWidget("inner", outer, {}, {100, 100});
  Object* leaf = AddWidget("leaf", inner, {}, {100, 100});
  Object* sibling = AddWidget("sibling", nullptr, {}, {100, 100});
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  inner->AddComponent<CanvasGroup>()->alpha = 0.4f;

  EXPECT_FLOAT_EQ(EffectiveAlpha(*outer), 0.5f);
  // 0.5 * 0.4 = 0.2. The leaf has no group of its own and gets the same product.
  EXPECT_FLOAT_EQ(EffectiveAlpha(*inner), 0.2f);
  EXPECT_FLOAT_EQ(EffectiveAlpha(*leaf), 0.2f);
  EXPECT_FLOAT_EQ(EffectiveAlpha(*sibling), 1);

  // The drawn elements carry the same cascade.
  for (const UiElement& e : CollectUi(world))
    EXPECT_FLOAT_EQ(e.alpha, EffectiveAlpha(e.widget->gameObject())) << e.widget->gameObject().name();
}

TEST_F(UiAlphaTest, DisabledGroupAndGroupsAboveTheCanvasDoNotCount) {
  root->AddComponent<CanvasGroup>()->alpha = 0.5f;  // on the canvas itself: counts
  Object* holder = world.CreateObject("outside");
  holder->AddComponent<CanvasGroup>()->alpha = 0.1f;  // above the canvas: does not
  // Puts the canvas under the holder, whose 0.1 would turn the expected 0.5 into 0.05 if the walk
  // up the tree went past the canvas.
  root->SetParent(holder);
  Object* panel = AddWidget("panel", nullptr, {}, {100, 100});
  auto* off = panel->AddComponent<CanvasGroup>();
  off->alpha = 0.005f;
  off->setEnabled(false);
  EXPECT_FLOAT_EQ(EffectiveAlpha(*panel), 0.5f);
  off->setEnabled(true);
  EXPECT_FLOAT_EQ(EffectiveAlpha(*panel), 0.0025f);
}

using UiDrawOrderTest = UiFixture;

std::vector<std::string> ElementNames(const std::vector<UiElement>& elements) {
  std::vector<std::string> names;
  for (const UiElement& e : elements) names.push_back(e.widget->gameObject().name());
  return names;
}

// The canvases are created with the orders 1, 10 and 5 in that sequence, and the overlay is filled
// first, so the expected list depends on sorting by sortOrder. Within a canvas a child follows its
// parent before the next sibling, and an inactive widget is left out.
TEST_F(UiDrawOrderTest, CanvasesBySortOrderThenTreeDepthFirst) {
  Object* overlayRoot = world.CreateObject("OverlayCanvas");
  overlayRoot->AddComponent<UiCanvas>()->sortOrder = 10;
  canvas->sortOrder = 1;
  Object* header = world.CreateObject("HeaderCanvas");
  header->AddComponent<UiCanvas>()->sortOrder = 5;

  AddWidget("overlay", overlayRoot, {}, {10, 10});
  Object* a = AddWidget("a", nullptr, {}, {10, 10});
  AddWidget("a1", a, {}, {10, 10});
  AddWidget("b", nullptr, {}, {10, 10});
  AddWidget("hidden", nullptr, {}, {10, 10})->SetActive(false);
  AddWidget("coins", header, {}, {10, 10});

  EXPECT_EQ(ElementNames(CollectUi(world)), (std::vector<std::string>{"a", "a1", "b", "coins", "overlay"}));
}

TEST_F(UiDrawOrderTest, ElementsCarryTheirGraphicsAndScreenScale) {
  Object* title = AddWidget("title", nullptr, {0, 0}, {200, 80});
  title->transform().setLocalScale({1.5f, 1.5f, 1});
  title->AddComponent<Label>()->text = "Level 3 × 2";
  Object* bar = AddWidget("bar", nullptr, {0, 0}, {200, 80});
  bar->AddComponent<Image>()->sprite = "bar";

  std::vector<UiElement> elements = CollectUi(world);
  ASSERT_EQ(elements.size(), 2u);
  ASSERT_NE(elements[0].label, nullptr);
  EXPECT_EQ(elements[0].label->text, "Level 3 × 2");
  EXPECT_EQ(elements[0].image, nullptr);
  // Canvas scale times object scale, 0.5 * 1.5 = 0.75; the unscaled bar gets plain 0.5.
  EXPECT_FLOAT_EQ(elements[0].screenScale, 0.75f);
  ASSERT_NE(elements[1].image, nullptr);
  EXPECT_EQ(elements[1].image->sprite, "bar");
  EXPECT_EQ(elements[1].label, nullptr);
  EXPECT_FLOAT_EQ(elements[1].screenScale, 0.5f);
}

using UiImageTest = UiFixture;

TEST_F(UiImageTest, NativeSizeComesFromTheNamedDrawing) {
  SpriteLibrary::Of(world).Add(Drawing{"mine_vang", {}, {240, 180}});
  Object* o = AddWidget("mine", nullptr, {}, {10, 10});
  auto* image = o->AddComponent<Image>();
  image->sprite = "mine_vang";
  EXPECT_TRUE(image->SetNativeSize());
  EXPECT_EQ(o->GetComponent<Widget>()->size, (Vec2{240, 180}));

  image->sprite = "no_such_sprite";
  // An unknown sprite name returns false and leaves the widget at the size from the last success.
  EXPECT_FALSE(image->SetNativeSize());
  EXPECT_EQ(o->GetComponent<Widget>()->size, (Vec2{240, 180}));
}

TEST_F(UiImageTest, PreservedAspectAndHorizontalFillShapeTheVisibleRectangle) {
  SpriteLibrary::Of(world).Add(Drawing{"coin", {}, {100, 50}});
  Object* o = AddWidget("coin", nullptr, {}, {200, 200});
  auto* image = o->AddComponent<Image>();
  image->sprite = "coin";
  Rect widget{0, 0, 200, 200};

  Rect stretched = image->VisibleRect(widget);
  EXPECT_FLOAT_EQ(stretched.w, 200);
  EXPECT_FLOAT_EQ(stretched.h, 200);

  // The 100x50 drawing grows by the smaller of 200 / 100 and 200 / 50, which is 2, giving 200x100.
  // The spare height of 100 is halved into 50 on either side.
  image->preserveAspect = true;
  Rect kept = image->VisibleRect(widget);  // 200x100, centred vertically
  EXPECT_FLOAT_EQ(kept.y, 50);
  EXPECT_FLOAT_EQ(kept.w, 200);
  EXPECT_FLOAT_EQ(kept.h, 100);

  // Keeps a quarter of the 200 width, measured from the left edge, so x stays at 0.
  image->SetFillAmount(0.25f);
  EXPECT_FLOAT_EQ(image->VisibleRect(widget).w, 50);
  EXPECT_FLOAT_EQ(image->VisibleRect(widget).x, 0);
  // A radial fill does not shorten the rectangle: it is 200 wide again although the amount is
  // still 0.25.
  image->fillMethod = FillMethod::Radial360;
  EXPECT_FLOAT_EQ(image->VisibleRect(widget).w, 200);
}

// Amounts out of range are pulled to the nearer end, not refused, so 1.2 gives 1 and -0.1 gives 0.
TEST_F(UiImageTest, FillAmountStaysWithinZeroAndOne) {
  auto* image = AddWidget("bar", nullptr, {}, {10, 10})->AddComponent<Image>();
  image->SetFillAmount(1.2f);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 1);
  image->SetFillAmount(-0.1f);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0);
  image->SetFillAmount(0.6f);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.6f);
}

}  // namespace

using UiTweenTargetTest = UiFixture;

TEST_F(UiTweenTargetTest, TweensDriveImageFillWidgetColoursAndGroupAlpha) {
  Object* bar = AddWidget("bar", nullptr, {}, {600, 40});
  auto* image = bar->AddComponent<Image>();
  image->SetFillAmount(0);
  Object* caption = AddWidget("caption", nullptr, {}, {600, 40});
  auto* label = caption->AddComponent<Label>();
  Object* panel = AddWidget("panel", nullptr, {}, {1080, 1920});
  auto* group = panel->AddComponent<CanvasGroup>();

  // The tweens are handed the object, not the component, and reach the image's fill, the label's
  // colour and the group's alpha through it.
  Tween::FillTo(*bar, 0.6f, 0.5f);
  Tween::ColorTo(*caption, Color{1, 0, 0, 1}, 0.5f);
  Tween::AlphaTo(*panel, 0.005f, 0.5f);
  // A tween of 0.5 seconds needs 30 frames. Running 40 goes past the end, so the checks also show
  // that the final values hold once the tweens are over.
  for (int i = 0; i < 40; ++i) world.Step(kFrame);

  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.6f);
  EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(group->alpha, 0.005f);
}
