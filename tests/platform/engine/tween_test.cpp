/*
 * Drives the chained Tween calls against a World stepped in sixtieths of a second and checks where
 * the object stands, and which end actions have run, on exact frames. A running tween is
 * identified by its object and its kind: starting the same kind again replaces it, while other
 * kinds carry on beside it. Further tests hold a tween or cut it short, or make its target or end
 * action fail. The last groups check the easing functions and AnimationCurve directly, with no
 * world.
 */
#include "platform/engine/tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

constexpr float kFrameStep = 1.0f / 60;

class FillBar : public Component, public FillTarget {
 public:
  float GetFillAmount() const override { return fill; }
  void SetFillAmount(float amount) override { fill = amount; }
  float fill = 0;
};

class TintTarget : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color{1, 1, 1, 1};
};

class TweenTest : public testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrameStep);
  }
  World world;
  Object* object = world.CreateObject("mover");
};

// endFrame is (delay + duration) * 60, so 1.5 s and 2 s make 210 frames. A tween with neither
// still needs one frame to end, hence 1 for the zero case.
struct TimingCase {
  float delay;
  float duration;
  int endFrame;  // first frame at which the tween has ended
};

// Takes the parameter through WithParamInterface because TweenTest already brings in
// testing::Test, and TestWithParam would add it a second time.
class TweenTimingTest : public TweenTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTimingTest, EndsOnTheFrameThatReachesDelayPlusDuration) {
  const TimingCase c = GetParam();
  int ended = 0;
  Tween::MoveLocal(*object, {4, 2, 0}, c.duration).SetDelay(c.delay).OnComplete([&] { ++ended; });
  Frames(c.endFrame - 1);
  EXPECT_EQ(ended, 0);
  // With endFrame 1 no frame has run yet, and where a zero-length tween stands before its first
  // frame is left open.
  if (c.endFrame > 1) {
    EXPECT_NE(object->transform().localPosition(), (Vec3{4, 2, 0}));
  }
  Frames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(object->transform().localPosition(), (Vec3{4, 2, 0}));
  Frames(30);
  EXPECT_EQ(ended, 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, TweenTimingTest,
                         testing::Values(TimingCase{0, 0.5f, 30}, TimingCase{1.5f, 2.0f, 210},
                                         TimingCase{0.25f, 0.1f, 21}, TimingCase{0, 0, 1},
                                         TimingCase{1.0f, 0.25f, 75}));

// Had the start been read at creation, the object would be at x 5 half way. Read when the delay
// ends it is 2, and half way from 2 to 10 is 6.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Tween::MoveLocal(*object, {10, 0, 0}, 1.0f).SetDelay(0.5f);
  Frames(10);
  object->transform().setLocalPosition({2, 0, 0});  // moved by someone else during the delay
  Frames(20);                                       // delay over at frame 30, no time moved yet
  EXPECT_NEAR(object->transform().localPosition().x, 2, 1e-4);
  Frames(30);  // half of the move
  EXPECT_NEAR(object->transform().localPosition().x, 6, 1e-3);
}

TEST_F(TweenTest, StartedDuringAFrameFirstMovesOnTheNext) {
  class Starter : public Component {
   public:
    void Update() override {
      // Update runs every frame, and a second start would replace the tween under test.
      if (started) return;
      started = true;
      Tween::MoveLocal(gameObject(), {1, 0, 0}, 2 * kFrameStep).OnComplete([this] { endFrame = world().time().frameCount; });
    }
    bool started = false;
    long endFrame = -1;
  };
  auto* s = object->AddComponent<Starter>();
  Frames(1);  // frame 1: started in Update, the tween phase leaves it at rest
  EXPECT_EQ(object->transform().localPosition().x, 0);
  // The two-frame move takes frames 2 and 3. Stepping on to frame 4 leaves one to spare, so an end
  // one frame late would be recorded as 4.
  Frames(3);
  EXPECT_EQ(s->endFrame, 3);
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheOldOneAndItsEndAction) {
  std::vector<std::string> ends;
  Tween::MoveLocal(*object, {10, 0, 0}, 1.0f).OnComplete([&] { ends.push_back("first"); });
  Frames(30);
  // x is 5 here, half of the first move. The second tween takes 30 frames from there to 0, so one
  // frame later x is 5 * 29 / 30, about 4.83.
  const float x = object->transform().localPosition().x;
  Tween::MoveLocal(*object, {0, 5, 0}, 0.5f).OnComplete([&] { ends.push_back("second"); });
  Frames(1);
  EXPECT_NEAR(object->transform().localPosition().x, x * (1 - 1.0f / 30), 1e-3);  // from where the first stopped
  Frames(120);
  EXPECT_EQ(ends, (std::vector<std::string>{"second"}));
  EXPECT_EQ(object->transform().localPosition(), (Vec3{0, 5, 0}));
}

TEST_F(TweenTest, AReplacedDelayedFillKeepsOnlyTheLastEndAction) {
  auto* bar = object->AddComponent<FillBar>();
  std::vector<int> ends;
  Tween::FillTo(*object, 0.8f, 0.5f).SetDelay(2).OnComplete([&] { ends.push_back(1); });
  Frames(60);
  Tween::FillTo(*object, 0.8f, 0.5f).SetDelay(2).OnComplete([&] { ends.push_back(2); });
  // The restart at frame 60 needs 150 more frames, and this stops one short. The first tween would
  // have ended at frame 150, inside this span, so an end action that survived the replacement
  // would show.
  Frames(60 + 60 + 29);
  EXPECT_TRUE(ends.empty());
  Frames(1);  // 2.5 s after the second start
  EXPECT_EQ(ends, (std::vector<int>{2}));
  EXPECT_FLOAT_EQ(bar->fill, 0.8f);
}

TEST_F(TweenTest, DifferentKindsOnOneObjectRunSideBySide) {
  int ends = 0;
  Tween::MoveLocal(*object, {1, 1, 0}, 0.5f).OnComplete([&] { ++ends; });
  Tween::ScaleTo(*object, {2, 2, 2}, 0.5f).OnComplete([&] { ++ends; });
  Frames(30);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(object->transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(object->transform().localPosition(), (Vec3{1, 1, 0}));
}

// The end action runs within frame 15 and the new tween first moves on frame 16, so the object is
// still at the first target after 15 frames and the second move ends at 30. Clearing away the
// finished tween must not take the new one of the same kind with it.
TEST_F(TweenTest, AnEndActionMayChainATweenOfTheSameKindOnTheSameObject) {
  std::vector<long> endFrames;
  Tween::MoveLocal(*object, {1, 0, 0}, 0.25f).OnComplete([&] {
    endFrames.push_back(world.time().frameCount);
    Tween::MoveLocal(*object, {1, 3, 0}, 0.25f).OnComplete([&] { endFrames.push_back(world.time().frameCount); });
  });
  Frames(15);
  EXPECT_EQ(object->transform().localPosition(), (Vec3{1, 0, 0}));
  Frames(15);
  EXPECT_EQ(endFrames, (std::vector<long>{15, 30}));
  EXPECT_EQ(object->transform().localPosition(), (Vec3{1, 3, 0}));
}

TEST_F(TweenTest, PingPongGoesThereAndBackThenEndsAtTheStart) {
  int ends = 0;
  object->transform().setLocalPosition({0, 0, 0});
  // Each leg counts as one loop, so two loops of 30 frames go out and back in 60.
  Tween::MoveLocal(*object, {8, 0, 0}, 0.5f).SetLoops(2, LoopStyle::PingPong).OnComplete([&] { ++ends; });
  Frames(15);
  EXPECT_NEAR(object->transform().localPosition().x, 4, 1e-3);
  Frames(15);
  EXPECT_NEAR(object->transform().localPosition().x, 8, 1e-3);
  Frames(15);
  EXPECT_NEAR(object->transform().localPosition().x, 4, 1e-3);
  EXPECT_EQ(ends, 0);
  Frames(15);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(object->transform().localPosition().x, 0);
}

TEST_F(TweenTest, AnEndlessLoopRestartsFromTheStartAndNeverEnds) {
  bool ended = false;
  Tween::MoveLocal(*object, {8, 0, 0}, 0.5f).SetLoops(-1, LoopStyle::Loop).OnComplete([&] { ended = true; });
  Frames(45);  // half way through the second pass
  EXPECT_NEAR(object->transform().localPosition().x, 4, 1e-3);
  Frames(600);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(Tween::IsTweening(*object, TweenKind::Position));
}

TEST_F(TweenTest, AnInactiveObjectHoldsItsTweenUntilShownAgain) {
  int ends = 0;
  Tween::MoveLocal(*object, {6, 0, 0}, 0.5f).OnComplete([&] { ++ends; });
  Frames(15);
  object->SetActive(false);
  Frames(100);
  EXPECT_NEAR(object->transform().localPosition().x, 3, 1e-3);
  object->SetActive(true);
  Frames(14);
  EXPECT_EQ(ends, 0);
  Frames(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, ADestroyedObjectEndsItsTweenSilently) {
  int ends = 0;
  Tween::MoveLocal(*object, {6, 0, 0}, 0.5f).OnComplete([&] { ++ends; });
  Frames(5);
  world.Destroy(object);
  Frames(60);
  EXPECT_EQ(ends, 0);
  // The count shows that the tween has left the system and is not merely being skipped.
  EXPECT_EQ(world.Context<TweenSystem>().runningCount(), 0);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheEndAction) {
  int ends = 0;
  TweenHandle h = Tween::MoveLocal(*object, {6, 0, 0}, 0.5f).OnComplete([&] { ++ends; });
  Frames(15);
  h.Kill();
  Frames(30);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(ends, 0);
  EXPECT_NEAR(object->transform().localPosition().x, 3, 1e-3);
}

TEST_F(TweenTest, ColourAndAlphaDriveTheColourTarget) {
  auto* tint = object->AddComponent<TintTarget>();
  tint->color = {1, 0, 0, 1};
  Tween::ColorTo(*object, {0, 0, 1, 1}, 0.5f);
  Frames(15);
  EXPECT_NEAR(tint->color.r, 0.5f, 1e-3);
  EXPECT_NEAR(tint->color.b, 0.5f, 1e-3);
  Tween::AlphaTo(*object, 0, 0.5f);  // another kind: the colour tween keeps running
  Frames(15);
  // At frame 30 the colour tween reaches its end colour, whose alpha is 1, yet alpha has to read
  // 0.5, so its last write must not undo the alpha tween.
  EXPECT_NEAR(tint->color.b, 1, 1e-6);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-3);
  Frames(15);
  EXPECT_EQ(tint->color, (Color{0, 0, 1, 0}));
}

TEST_F(TweenTest, AFillWithoutATargetWarnsAndStillEnds) {
  LogCapture log;
  int ends = 0;
  Tween::FillTo(*object, 1, 0.25f).OnComplete([&] { ++ends; });
  Frames(15);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(log.Contains("fill tween on \"mover\""));
  // One warning for the whole run of 15 frames, not one for each frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(TweenTest, AThrowingEndActionIsReportedAndTheOthersGoOn) {
  LogCapture log;
  Object* other = world.CreateObject("other");
  int ends = 0;
  Tween::MoveLocal(*object, {1, 0, 0}, 0.1f).OnComplete([] { throw std::runtime_error("broken step"); });
  Tween::MoveLocal(*other, {1, 0, 0}, 0.1f).OnComplete([&] { ++ends; });
  // 0.1 s is 6 frames, so both tweens end on the same frame, and the exception from one end action
  // must not keep the other from running.
  Frames(6);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(log.Contains("tween end action of \"mover\": broken step")) << log.Text();
}

TEST_F(TweenTest, EasingShapesTheMove) {
  Tween::MoveLocal(*object, {1, 0, 0}, 1.0f).SetEase(Ease::InQuad);
  Frames(30);
  EXPECT_NEAR(object->transform().localPosition().x, 0.25f, 1e-3);
  auto curve = std::make_shared<AnimationCurve>(std::vector<CurveKey>{{0, 0}, {0.5f, 0.9f}, {1, 1}});
  Object* other = world.CreateObject("other");
  Tween::MoveLocal(*other, {1, 0, 0}, 1.0f).SetEase(Easing(curve));
  // A quarter of the time is half way to the key at 0.5, so the curve gives 0.45.
  Frames(15);
  EXPECT_NEAR(other->transform().localPosition().x, 0.45f, 1e-3);
}

// atHalf is the eased value at time 0.5, such as 0.5 squared for InQuad. The back and elastic
// eases may leave the range 0 to 1, so InBack is below 0 there and OutBack above 1.
struct EaseCase {
  Ease ease;
  float atHalf;
};

class EaseShapeTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseShapeTest, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  const EaseCase c = GetParam();
  EXPECT_NEAR(EaseValue(c.ease, 0), 0, 1e-6);
  EXPECT_NEAR(EaseValue(c.ease, 1), 1, 1e-6);
  EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EaseShapeTest,
                         testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                                         EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                                         EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                                         EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::InSine, 0.2929f},
                                         EaseCase{Ease::OutSine, 0.7071f}, EaseCase{Ease::InOutSine, 0.5f},
                                         EaseCase{Ease::InBack, -0.0877f}, EaseCase{Ease::OutBack, 1.0877f},
                                         EaseCase{Ease::InOutBack, 0.5f}, EaseCase{Ease::OutElastic, 1.0156f}));

// The keys are given out of order, and the 5 at time 0.5 needs them sorted to 0, 1, 2 first. A
// curve without keys returns the time it is given, which makes it linear.
TEST(AnimationCurveTest, InterpolatesBetweenSortedKeysAndStaysFlatOutside) {
  AnimationCurve curve({{1, 10}, {0, 0}, {2, 0}});
  EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 5);
  EXPECT_FLOAT_EQ(curve.Evaluate(3), 0);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.3f);
}

}  // namespace
