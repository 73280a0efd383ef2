/*
 * Walks the local store review through its two stages: a request that yields info on a later
 * frame, then a launch that opens a prompt with that info. The launch's callback is held back
 * until a button is tapped or another launch takes the prompt's place. The tests count those
 * callbacks to show that each launch ends once.
 */
#include "platform/outside/local/local_store_review.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/backends/headless/headless_runner.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

namespace {

// The world is declared before the runner and the review because both take it in their
// constructors, and members are built in declaration order.
class LocalStoreReviewTest : public testing::Test {
 protected:
  LocalStoreReviewTest() : runner(world), review(world) {}

  // Needs an open prompt, since the pointer is used before any check. Steps twice, so the press
  // and the release fall in different frames.
  void Tap(const char* button) {
    Engine::Object* node = review.prompt()->Find(button);
    ASSERT_NE(node, nullptr) << button;
    Engine::Rect r = node->GetComponent<Engine::Widget>()->ScreenRect();
    Engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    Engine::PressAtScreen(world, at);
    runner.Step();
    Engine::ReleaseAtScreen(world, at);
    runner.Step();
  }
  // Requests, then launches with what the request gave; records the launch's end.
  void Launch() {
    review.RequestReviewFlow([this](const Engine::ReviewFlowRequest& r) { request = r; });
    runner.Step();
    ASSERT_TRUE(request && request->info);
    review.LaunchReviewFlow(*request->info, [this](const std::optional<Engine::ServiceError>& e) {
      ++launchEnds;
      launchError = e;
    });
  }

  Engine::World world;
  Engine::HeadlessRunner runner;
  Engine::LocalStoreReview review;
  std::optional<Engine::ReviewFlowRequest> request;
  int launchEnds = 0;
  std::optional<Engine::ServiceError> launchError;
};

TEST_F(LocalStoreReviewTest, TheRequestAlwaysGivesInfoOnTheNextFrame) {
  review.RequestReviewFlow([this](const Engine::ReviewFlowRequest& r) { request = r; });
  EXPECT_FALSE(request);
  runner.Step();
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->info);
  EXPECT_FALSE(request->error);
}

TEST_F(LocalStoreReviewTest, ThePromptStaysUntilAButtonDismissesItAndOnlyThenTheLaunchEnds) {
  Launch();
  runner.RunFrames(120);
  ASSERT_NE(review.prompt(), nullptr);
  EXPECT_EQ(launchEnds, 0);
  Tap("Rate");
  runner.Step();
  EXPECT_EQ(review.prompt(), nullptr);
  EXPECT_EQ(world.FindObject(Engine::LocalStoreReview::kPromptName), nullptr);
  EXPECT_EQ(launchEnds, 1);
  EXPECT_FALSE(launchError);
  EXPECT_EQ(review.lastAnswer(), true);
}

TEST_F(LocalStoreReviewTest, NotNowDismissesItToo) {
  Launch();
  runner.Step();
  Tap("NotNow");
  runner.Step();
  EXPECT_EQ(review.prompt(), nullptr);
  EXPECT_EQ(launchEnds, 1);
  EXPECT_EQ(review.lastAnswer(), false);
}

TEST_F(LocalStoreReviewTest, ThePromptSurvivesASceneChange) {
  // The scene builds nothing, so a prompt found after the load can only be the one opened before
  // it.
  world.scenes().Register("Next", [](Engine::Scene&) {});
  Launch();
  world.scenes().LoadScene("Next");
  runner.Step();
  ASSERT_NE(review.prompt(), nullptr);
  Tap("Rate");
  runner.Step();
  EXPECT_EQ(launchEnds, 1);
}

TEST_F(LocalStoreReviewTest, ASecondLaunchReplacesAnOpenPromptAndEndsTheFirstLaunch) {
  Launch();
  runner.Step();
  Launch();
  runner.Step();
  // This end belongs to the first launch, closed by the second; the new prompt is still waiting,
  // and tapping it brings the count to 2.
  EXPECT_EQ(launchEnds, 1);
  ASSERT_NE(review.prompt(), nullptr);
  Tap("Rate");
  runner.Step();
  EXPECT_EQ(launchEnds, 2);
}

}  // namespace
