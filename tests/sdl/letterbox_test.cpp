#include "platform/letterbox.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Engine;

namespace {

struct FitCase {
  int width, height;
  Letterbox expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class LetterboxFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, CentresTheLargestPortraitArea) {
  const FitCase& c = GetParam();
  Letterbox b = Letterbox::Fit(c.width, c.height);
  EXPECT_EQ(b.x, c.expected.x);
  EXPECT_EQ(b.y, c.expected.y);
  EXPECT_EQ(b.width, c.expected.width);
  EXPECT_EQ(b.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFitTest,
                         testing::Values(FitCase{540, 960, {0, 0, 540, 960}},       // exact: no bands
                                         FitCase{1080, 1920, {0, 0, 1080, 1920}},   // exact at phone size
                                         FitCase{800, 800, {175, 0, 450, 800}},     // square: bands at the sides
                                         FitCase{1920, 1080, {656, 0, 608, 1080}},  // landscape
                                         FitCase{540, 1200, {0, 120, 540, 960}},    // taller: bands above and below
                                         FitCase{0, 500, {0, 0, 0, 0}}));           // a window with no area

TEST(LetterboxTest, DrawablePointsBecomeGameScreenPointsWithYUp) {
  Letterbox b = Letterbox::Fit(800, 800);  // game area x 175..625
  Vec2 topLeft = b.ToScreen({175, 0});
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 800);
  Vec2 bottomRight = b.ToScreen({625, 800});
  EXPECT_FLOAT_EQ(bottomRight.x, 450);
  EXPECT_FLOAT_EQ(bottomRight.y, 0);
  EXPECT_TRUE(b.Contains({175, 10}));
  EXPECT_FALSE(b.Contains({174, 10}));  // in the left band
  EXPECT_FALSE(b.Contains({625, 10}));  // in the right band
}

TEST(ScreenMappingTest, HighDensityWindowsScalePointsToPixels) {
  // A 400x400-point window drawn at twice the density: 800x800 pixels, bands at the sides.
  ScreenMapping m = ScreenMapping::For(400, 400, 800, 800);
  Vec2 centre = m.FromWindow({200, 200});
  EXPECT_FLOAT_EQ(centre.x, 225);
  EXPECT_FLOAT_EQ(centre.y, 400);
  Vec2 finger = m.FromNormalized({0.5f, 0.25f});  // a quarter down from the top
  EXPECT_FLOAT_EQ(finger.x, 225);
  EXPECT_FLOAT_EQ(finger.y, 600);
  EXPECT_FALSE(m.InGame({50, 200}));  // 100 pixels in: the left band
  EXPECT_TRUE(m.InGame({100, 200}));
}

}  // namespace
