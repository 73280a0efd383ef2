/*
 * Drives the store review flow against a fake store: one call asks for review info and, once that
 * arrives, launches the dialog with it over the following frames.
 */
#include "screens/in_app_review.h"

#include <gtest/gtest.h>

#include "platform/outside/fakes/fake_answer.h"
#include "support/screens_fixture.h"

namespace {

class InAppReviewTest : public ScreensFixture {
 protected:
  // The object needs one step before Review() is called, so the fixture takes it here for every
  // test.
  InAppReviewTest() {
    review = world.CreateObject("InAppReview")->AddComponent<Controller::InAppReview>();
    runner.Step();  // the client is made when the object first updates
  }

  Controller::InAppReview* review = nullptr;
};

TEST_F(InAppReviewTest, ARequestThatGivesInfoLaunchesTheDialogWithIt) {
  review->Review();
  runner.RunFrames(4);
  EXPECT_EQ(fakes.storeReview->requests, 1);
  ASSERT_EQ(fakes.storeReview->launches.size(), 1u);
  EXPECT_EQ(fakes.storeReview->launches[0], fakes.storeReview->info);
}

TEST_F(InAppReviewTest, AFailedRequestEndsWithoutLaunchingAnything) {
  // The answer is set before Review(), which makes the request.
  fakes.storeReview->request.Set(Engine::FakeAnswer::Fail());
  review->Review();
  runner.RunFrames(10);
  EXPECT_EQ(fakes.storeReview->requests, 1);
  EXPECT_TRUE(fakes.storeReview->launches.empty());
}

TEST_F(InAppReviewTest, TheLaunchWaitsForTheRequestHoweverLongItTakes) {
  // A held request stays open until Deliver(), so 120 frames without a launch show that it waits
  // for the answer and not for a time.
  fakes.storeReview->request.Set(Engine::FakeAnswer::Held());
  review->Review();
  runner.RunFrames(120);
  EXPECT_TRUE(fakes.storeReview->launches.empty());
  fakes.storeReview->Deliver();
  runner.RunFrames(3);
  EXPECT_EQ(fakes.storeReview->launches.size(), 1u);
}

TEST_F(InAppReviewTest, EachReviewRunsItsOwnRequestAndLaunch) {
  review->Review();
  runner.RunFrames(4);
  review->Review();
  runner.RunFrames(4);
  EXPECT_EQ(fakes.storeReview->requests, 2);
  EXPECT_EQ(fakes.storeReview->launches.size(), 2u);
}

}  // namespace
