#include <gtest/gtest.h>

#include <ostream>

#include "platform/engine/ui/screen_anchor.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

struct AnchorCase {
  const char* name;
  int width, height;
  World::Insets insets;
  // Screen pixels from the top of a header laid out 60 reference pixels under the reference
  // area's top, and from the bottom of a bar laid out 60 above its bottom.
  float headerGap, barGap;
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class ScreenAnchorTest : public testing::TestWithParam<AnchorCase> {};

// Every upright shape keeps the header at the top of the safe area and the bar at its bottom,
// each as far from the edge as on a 9:16 screen (in the screen's own scale), and the
// background covers the whole screen.
TEST_P(ScreenAnchorTest, KeepsToTheSafeEdgesAndCoversTheScreen) {
  const AnchorCase& c = GetParam();
  World world;
  world.setScreenSize(c.width, c.height);
  world.setSafeInsets(c.insets);
  Object* root = world.CreateObject("canvas");
  auto* canvas = root->AddComponent<UiCanvas>();
  auto add = [&](const char* name, Vec2 at, Vec2 size) {
    Object* o = world.CreateObject(name, root);
    o->transform().setLocalPosition({at.x, at.y, 0});
    o->AddComponent<Widget>()->size = size;
    return o;
  };
  Object* header = add("header", {0, 960 - 60 - 50}, {600, 100});
  header->AddComponent<ScreenAnchor>()->edge = {0, 1};
  Object* bar = add("bar", {-200, -960 + 60 + 50}, {400, 100});
  bar->AddComponent<ScreenAnchor>()->edge = {0, -1};
  Object* background = add("background", {0, 0}, {1080, 1920});
  background->AddComponent<ScreenAnchor>()->cover = true;
  world.Step(1.0f / 60);

  const float scale = canvas->fit().scale;
  Rect h = header->GetComponent<Widget>()->ScreenRect();
  Rect b = bar->GetComponent<Widget>()->ScreenRect();
  EXPECT_NEAR(c.height - (h.y + h.h), c.headerGap * scale, 0.01f);
  EXPECT_NEAR(b.y, c.barGap * scale, 0.01f);
  EXPECT_NEAR(h.x + h.w * 0.5f, c.width * 0.5f, 0.01f);  // the axis not anchored stays
  Rect g = background->GetComponent<Widget>()->ScreenRect();
  EXPECT_LE(g.x, 0.01f);
  EXPECT_LE(g.y, 0.01f);
  EXPECT_GE(g.x + g.w, c.width - 0.01f);
  EXPECT_GE(g.y + g.h, c.height - 0.01f);
  EXPECT_NEAR(g.w / g.h, 1080.0f / 1920, 1e-3f);  // its shape kept
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenAnchorTest,
    testing::Values(AnchorCase{"9:16", 1080, 1920, {}, 60, 60},
                    AnchorCase{"19.5:9 phone", 1170, 2532, {}, 60, 60},
                    // A notch of 141 pixels and a home bar of 102, at 1170/1080 pixels per reference pixel.
                    AnchorCase{"19.5:9 phone with a notch", 1170, 2532, {141, 102, 0, 0}, 60 + 141 / (1170.0f / 1080),
                               60 + 102 / (1170.0f / 1080)},
                    AnchorCase{"3:4 tablet", 1536, 2048, {}, 60, 60},
                    AnchorCase{"9:21", 900, 2100, {}, 60, 60}));

TEST(ScreenAnchorResize, FollowsTheScreenWhenItChangesShape) {
  World world;
  world.setScreenSize(1080, 1920);
  Object* root = world.CreateObject("canvas");
  root->AddComponent<UiCanvas>();
  Object* header = world.CreateObject("header", root);
  header->transform().setLocalPosition({0, 860, 0});
  header->AddComponent<Widget>()->size = {600, 100};
  header->AddComponent<ScreenAnchor>()->edge = {0, 1};
  world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(header->transform().localPosition().y, 860);
  world.setScreenSize(1080, 2520);  // 9:21: 300 reference pixels more above and below
  world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(header->transform().localPosition().y, 1160);
  world.setScreenSize(1080, 1920);
  world.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(header->transform().localPosition().y, 860);
}

}  // namespace
