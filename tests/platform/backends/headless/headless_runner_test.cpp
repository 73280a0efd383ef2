/*
 * Checks the runner that advances a World by a fixed step per frame, so game time follows from the
 * number of frames. RunFor turns seconds into whole frames, and RunUntil stops early when its
 * condition holds. Constructing a runner also sets the world's screen size.
 */
#include "platform/backends/headless/headless_runner.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

// Raises its flag a fixed stretch of game time after its first frame.
class Alarm : public Component {
 public:
  explicit Alarm(float after) : after_(after) {}
  void Start() override {
    Invoke([this] { rung = true; }, after_);
  }
  bool rung = false;

 private:
  float after_;
};

struct StepCase {
  float step;
  double seconds;
  long frames;
};

class HeadlessRunForTest : public testing::TestWithParam<StepCase> {};

TEST_P(HeadlessRunForTest, RunsWholeFramesCoveringTheTime) {
  World world;
  HeadlessRunner runner(world, {.step = GetParam().step});
  runner.RunFor(GetParam().seconds);
  EXPECT_EQ(runner.framesRun(), GetParam().frames);
  EXPECT_EQ(world.time().frameCount, GetParam().frames);
  // Time is frames times step, so it can pass what was asked for: 0.51 s at 1/60 takes 31 frames,
  // about 0.517 s.
  EXPECT_NEAR(world.time().time, GetParam().frames * static_cast<double>(GetParam().step), 1e-6);
}

// A part frame is rounded up, 30.6 to 31, yet 0.5 s must stay at 30 although 1/60 is not exact as
// a float. Zero seconds runs nothing.
INSTANTIATE_TEST_SUITE_P(Headless, HeadlessRunForTest,
                         testing::Values(StepCase{1.0f / 60, 0.5, 30}, StepCase{1.0f / 30, 0.5, 15},
                                         StepCase{0.02f, 1.0, 50}, StepCase{1.0f / 60, 0.51, 31},
                                         StepCase{1.0f / 60, 0.0, 0}));

TEST(HeadlessRunnerTest, HalfASecondAtTheDefaultStepIsThirtyFrames) {
  World world;
  HeadlessRunner runner(world);
  runner.RunFor(0.5);
  EXPECT_EQ(world.time().frameCount, 30);
  EXPECT_NEAR(world.time().time, 0.5, 1e-6);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 60);
}

TEST(HeadlessRunnerTest, TargetFrameRateIsKeptButDoesNotPaceTheClock) {
  World world;
  world.time().targetFrameRate = 30;
  HeadlessRunner runner(world);
  runner.RunFor(0.5);
  EXPECT_EQ(runner.framesRun(), 30);
  EXPECT_EQ(world.time().targetFrameRate, 30);
}

TEST(HeadlessRunnerTest, SetsTheVirtualScreenSize) {
  World world;
  // A size unlike the default shows that the runner sets it.
  world.setScreenSize(1, 1);
  HeadlessRunner defaults(world);
  EXPECT_EQ(world.screenWidth(), 1080);
  EXPECT_EQ(world.screenHeight(), 1920);
  HeadlessRunner custom(world, {.screenWidth = 720, .screenHeight = 1280});
  EXPECT_EQ(world.screenWidth(), 720);
  EXPECT_EQ(world.screenHeight(), 1280);
}

TEST(HeadlessRunnerTest, RunUntilStopsOnTheFrameThePredicateHolds) {
  World world;
  auto* alarm = world.CreateObject("alarm")->AddComponent<Alarm>(0.25f);
  HeadlessRunner runner(world);
  EXPECT_TRUE(runner.RunUntil([&] { return alarm->rung; }, 2.0));
  EXPECT_GE(world.time().time, 0.25);
  // Two frames of slack, since the delay starts counting in Start, on the first frame.
  EXPECT_LT(world.time().time, 0.25 + 2.0 / 60 + 1e-6);
  long stoppedAt = runner.framesRun();
  // The condition already holds, so no further frame may run.
  EXPECT_TRUE(runner.RunUntil([&] { return alarm->rung; }, 2.0));
  EXPECT_EQ(runner.framesRun(), stoppedAt);
}

TEST(HeadlessRunnerTest, RunUntilReportsFalseWhenTimeRunsOut) {
  World world;
  HeadlessRunner runner(world);
  EXPECT_FALSE(runner.RunUntil([] { return false; }, 0.5));
  EXPECT_EQ(runner.framesRun(), 30);
  EXPECT_NEAR(world.time().time, 0.5, 1e-6);
}

TEST(HeadlessRunnerTest, StepThatWouldNotAdvanceIsRefused) {
  World world;
  // Must exist before the runner, because the constructor gives the first of the two warnings.
  LogCapture log;
  HeadlessRunner runner(world, {.step = 0});
  runner.SetStep(-0.1f);
  EXPECT_FLOAT_EQ(runner.step(), 1.0f / 60);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  runner.RunFor(0.5);
  EXPECT_EQ(runner.framesRun(), 30);
}

}  // namespace
