/*
 * Plays tween components on an object in a real World and checks them frame by frame. The world
 * steps in sixtieths of a second, so a duration of 0.5 is 30 frames and the expected positions and
 * finish frames can be worked out by hand. IdleMove supplies a disabled position tween whose
 * callback records the frame number in finishes, and most tests then start, reset, reverse or
 * disable it. Tint and Bar give the colour, alpha and fill tweens something to drive.
 */
#include "platform/engine/tween_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/world.h"

using namespace Engine;

namespace {

constexpr float kTweenStep = 1.0f / 60;

class Tint : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color{1, 1, 1, 1};
};

class Bar : public Component, public FillTarget {
 public:
  float GetFillAmount() const override { return fill; }
  void SetFillAmount(float amount) override { fill = amount; }
  float fill = 0;
};

class TweenComponentTest : public testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kTweenStep);
  }
  float X() const { return object->transform().localPosition().x; }
  // A disabled position tween from x 0 to x 10, as content would leave it before playing.
  PositionTween* IdleMove(float duration, LoopStyle style) {
    auto* t = object->AddComponent<PositionTween>();
    t->setEnabled(false);
    t->from = {0, 0, 0};
    t->to = {10, 0, 0};
    t->duration = duration;
    t->style = style;
    t->onFinished.push_back([this] { finishes.push_back(world.time().frameCount); });
    return t;
  }
  World world;
  Object* object = world.CreateObject("hand");
  std::vector<long> finishes;
};

// The delay takes frames 1 to 15 and the move frames 16 to 45, so frame 30 is half way at x 5 and
// the callback first appears at 45. The extra 30 frames show that it does not fire twice.
TEST_F(TweenComponentTest, PlayForwardWaitsTheDelayThenEndsDisabledWithItsCallbacks) {
  PositionTween* t = IdleMove(0.5f, LoopStyle::Once);
  t->delay = 0.25f;
  t->ResetToBeginning();
  t->PlayForward();
  Frames(15);
  EXPECT_NEAR(X(), 0, 1e-4);
  Frames(15);
  EXPECT_NEAR(X(), 5, 1e-3);
  Frames(14);
  EXPECT_TRUE(finishes.empty());
  Frames(1);
  EXPECT_EQ(finishes, (std::vector<long>{45}));
  EXPECT_EQ(X(), 10);
  EXPECT_FALSE(t->enabled());
  Frames(30);
  EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(TweenComponentTest, PlayReverseRunsBackToTheStart) {
  PositionTween* t = IdleMove(0.5f, LoopStyle::Once);
  t->SetTweenFactor(1);
  EXPECT_EQ(X(), 10);
  t->PlayReverse();
  Frames(15);
  EXPECT_NEAR(X(), 5, 1e-3);
  Frames(15);
  EXPECT_EQ(finishes, (std::vector<long>{30}));
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(t->playingForward());
}

TEST_F(TweenComponentTest, ResetToBeginningShowsTheStartAndReplaysWithNewEnds) {
  PositionTween* t = IdleMove(0.5f, LoopStyle::Once);
  t->PlayForward();
  Frames(30);
  ASSERT_EQ(finishes.size(), 1u);
  // The tutorial hand: reset, new start and end, play forward.
  t->ResetToBeginning();
  // No frame has run since the reset, so it must itself write the start value to the transform.
  EXPECT_EQ(X(), 0);
  t->from = {2, 1.25f, 0};
  t->to = {6, 0, 0};
  t->PlayForward();
  Frames(15);
  EXPECT_NEAR(X(), 4, 1e-3);
  EXPECT_NEAR(object->transform().localPosition().y, 0.625f, 1e-3);
  Frames(15);
  EXPECT_EQ(finishes, (std::vector<long>{30, 60}));
  EXPECT_EQ(object->transform().localPosition(), (Vec3{6, 0, 0}));
}

TEST_F(TweenComponentTest, PlayingForwardAFinishedTweenWithoutResetEndsAtOnce) {
  PositionTween* t = IdleMove(0.5f, LoopStyle::Once);
  t->PlayForward();
  Frames(30);
  // The tween still stands at its end, so there is nothing left to play and it finishes again on
  // the next frame, 31.
  t->PlayForward();
  Frames(1);
  EXPECT_EQ(finishes, (std::vector<long>{30, 31}));
}

// Disabling keeps both the position and the direction: from x 5 on the way back, 15 frames reach 0
// and 15 more climb to 5 again.
TEST_F(TweenComponentTest, ADisabledPingPongNeedleStopsWhereItIsAndResumesFromThere) {
  PositionTween* t = IdleMove(0.5f, LoopStyle::PingPong);
  t->PlayForward();
  Frames(45);  // there in 30 frames, half way back after 15 more
  EXPECT_NEAR(X(), 5, 1e-3);
  EXPECT_FALSE(t->playingForward());
  t->setEnabled(false);
  Frames(100);
  EXPECT_NEAR(X(), 5, 1e-3);
  t->setEnabled(true);
  Frames(15);
  EXPECT_NEAR(X(), 0, 1e-3);
  Frames(15);
  EXPECT_NEAR(X(), 5, 1e-3);
  EXPECT_TRUE(finishes.empty());
}

TEST_F(TweenComponentTest, LoopWrapsBackToTheStart) {
  PositionTween* t = IdleMove(0.5f, LoopStyle::Loop);
  t->PlayForward();
  // 30 frames finish the first pass and 10 go into the second, a third of the way from 0 to 10.
  Frames(40);
  EXPECT_NEAR(X(), 10 * (10.0f / 30), 1e-3);
  Frames(600);
  EXPECT_TRUE(finishes.empty());
  EXPECT_TRUE(t->enabled());
}

TEST_F(TweenComponentTest, ATweenOnAnInactiveObjectWaits) {
  PositionTween* t = IdleMove(0.5f, LoopStyle::Once);
  t->PlayForward();
  Frames(15);
  object->SetActive(false);
  Frames(60);
  EXPECT_TRUE(finishes.empty());
  object->SetActive(true);
  Frames(15);
  EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(TweenComponentTest, AnEnabledTweenPlaysFromTheStart) {
  auto* tint = object->AddComponent<Tint>();
  auto* t = object->AddComponent<ColorTween>();
  t->from = {1, 1, 1, 0};
  t->to = {0, 0, 0, 1};
  t->duration = 1;
  Frames(30);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-3);
  EXPECT_NEAR(tint->color.r, 0.5f, 1e-3);
}

TEST_F(TweenComponentTest, FillAndAlphaFollowACustomCurve) {
  auto* bar = object->AddComponent<Bar>();
  auto* tint = object->AddComponent<Tint>();
  auto curve = std::make_shared<AnimationCurve>(std::vector<CurveKey>{{0, 0}, {0.5f, 1}, {1, 1}});
  auto* fill = object->AddComponent<FillTween>();
  fill->duration = 1;
  fill->easing = Easing(curve);
  auto* alpha = object->AddComponent<AlphaTween>();
  alpha->from = 1;
  alpha->to = 0;
  alpha->duration = 1;
  // At frame 15 of 60 the time is 0.25, half way to the curve's key at 0.5, so the fill is 0.5,
  // while the alpha without a curve has dropped by a quarter to 0.75.
  Frames(15);
  EXPECT_NEAR(bar->fill, 0.5f, 1e-3);
  EXPECT_NEAR(tint->color.a, 0.75f, 1e-3);
  Frames(15);
  EXPECT_NEAR(bar->fill, 1, 1e-4);
}

TEST_F(TweenComponentTest, AFinishedCallbackMayPlayTheTweenBack) {
  PositionTween* t = IdleMove(0.25f, LoopStyle::Once);
  // Without the direction check the end of the reverse run would start yet another one. The tween
  // must be disabled before its callbacks run, or the restart made here would be switched off
  // again.
  t->onFinished.push_back([t] {
    if (t->playingForward()) t->PlayReverse();
  });
  t->PlayForward();
  Frames(15);
  EXPECT_EQ(X(), 10);
  EXPECT_TRUE(t->enabled());
  Frames(15);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(finishes, (std::vector<long>{15, 30}));
}

}  // namespace
