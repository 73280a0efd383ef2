#include "platform/engine/letterbox.h"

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
                         testing::Values(FitCase{540, 960, {0, 0, 540, 960}},       // 9:16: no bands
                                         FitCase{1080, 1920, {0, 0, 1080, 1920}},   // 9:16 at phone size
                                         FitCase{390, 844, {0, 0, 390, 844}},       // 19.5:9 phone: no bands
                                         FitCase{768, 1024, {0, 0, 768, 1024}},     // 3:4 tablet: no bands
                                         FitCase{900, 2100, {0, 0, 900, 2100}},     // 9:21: no bands
                                         FitCase{540, 1200, {0, 0, 540, 1200}},     // taller than 9:16: no bands
                                         FitCase{800, 800, {100, 0, 600, 800}},     // square: 3:4 with side bands
                                         FitCase{1920, 1080, {555, 0, 810, 1080}},  // landscape: 3:4
                                         FitCase{400, 1000, {0, 33, 400, 933}},     // taller than 9:21: bands above and below
                                         FitCase{0, 500, {0, 0, 0, 0}}));           // a window with no area

TEST(LetterboxTest, DrawablePointsBecomeGameScreenPointsWithYUp) {
  Letterbox b = Letterbox::Fit(800, 800);  // game area x 100..700
  Vec2 topLeft = b.ToScreen({100, 0});
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 800);
  Vec2 bottomRight = b.ToScreen({700, 800});
  EXPECT_FLOAT_EQ(bottomRight.x, 600);
  EXPECT_FLOAT_EQ(bottomRight.y, 0);
  EXPECT_TRUE(b.Contains({100, 10}));
  EXPECT_FALSE(b.Contains({99, 10}));   // in the left band
  EXPECT_FALSE(b.Contains({700, 10}));  // in the right band
}

TEST(ScreenMappingTest, HighDensityWindowsScalePointsToPixels) {
  // A 400x400-point window drawn at twice the density: 800x800 pixels, bands at the sides.
  ScreenMapping m = ScreenMapping::For(400, 400, 800, 800);
  Vec2 centre = m.FromWindow({200, 200});
  EXPECT_FLOAT_EQ(centre.x, 300);
  EXPECT_FLOAT_EQ(centre.y, 400);
  Vec2 finger = m.FromNormalized({0.5f, 0.25f});  // a quarter down from the top
  EXPECT_FLOAT_EQ(finger.x, 300);
  EXPECT_FLOAT_EQ(finger.y, 600);
  EXPECT_FALSE(m.InGame({45, 200}));  // 90 pixels in: the left band
  EXPECT_TRUE(m.InGame({50, 200}));
}

}  // namespace
