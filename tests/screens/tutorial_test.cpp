/*
 * Tests the tutorial hand on its own, without a level: a small object tree is wired up by hand and
 * the clock is stepped. HandMove shows the hand, counts a step and starts the sweep; Hide and
 * ShowFigure put away the whole hand or just its picture. The tests read the position, the
 * visibility and the step count after each call.
 */
#include "screens/tutorial.h"

#include <gtest/gtest.h>

#include "platform/engine/render.h"
#include "platform/engine/tween_component.h"
#include "support/screens_fixture.h"

namespace {

class TutorialTest : public ScreensFixture {
 protected:
  TutorialTest() {
    tutorial = world.CreateObject("Tutorial")->AddComponent<Controller::Tutorial>();
    hand = world.CreateObject("Hand", &tutorial->gameObject());
    figure = hand->AddComponent<Engine::SpriteRenderer>();
    sweep = hand->AddComponent<Engine::PositionTween>();
    // World space lets the tween's ends be compared directly with the position HandAt returns.
    sweep->worldSpace = true;
    sweep->duration = 1;
    tutorial->tween = sweep;
    tutorial->hand = figure;
    // Starts hidden, so a visible hand can only come from HandMove.
    hand->SetActive(false);
  }

  Engine::Vec3 HandAt() const { return hand->transform().position(); }

  Controller::Tutorial* tutorial = nullptr;
  Engine::Object* hand = nullptr;
  Engine::SpriteRenderer* figure = nullptr;
  Engine::PositionTween* sweep = nullptr;
};

TEST_F(TutorialTest, HandMoveShowsTheHandSweepingFromARaisedStartToTheEnd) {
  EXPECT_EQ(tutorial->step, 0);
  tutorial->HandMove({0, 0, 0}, {5, -2, 0});
  EXPECT_TRUE(hand->activeInHierarchy());
  EXPECT_EQ(tutorial->step, 1);
  // Only the start is raised, by 1.25; the end is used as given.
  EXPECT_EQ(sweep->from, Engine::Vec3(0, 1.25f, 0));
  EXPECT_EQ(sweep->to, Engine::Vec3(5, -2, 0));
  EXPECT_EQ(HandAt(), Engine::Vec3(0, 1.25f, 0));
  runner.RunFor(1.0 + kFrame);
  EXPECT_EQ(HandAt(), Engine::Vec3(5, -2, 0));
}

TEST_F(TutorialTest, HideThenHandMoveShowsTheHandAgainFromTheNewStart) {
  tutorial->HandMove({1, 1, 0}, {2, 2, 0});
  runner.RunFor(0.5);
  tutorial->Hide();
  EXPECT_FALSE(hand->activeSelf());
  tutorial->HandMove({-3, 0, 0}, {0, 0, 0});
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_EQ(HandAt(), Engine::Vec3(-3, 1.25f, 0));
  EXPECT_EQ(tutorial->step, 2);
}

TEST_F(TutorialTest, HandMoveRestartsASweepThatWasOnItsWayBack) {
  sweep->style = Engine::LoopStyle::PingPong;
  tutorial->HandMove({0, 0, 0}, {4, 0, 0});
  // One second out and half a second back; left alone, the sweep would reach its start again after
  // another 0.5 s, so x above 1 proves the restart.
  runner.RunFor(1.5);  // half-way back
  tutorial->HandMove({0, 0, 0}, {4, 0, 0});
  EXPECT_EQ(HandAt(), Engine::Vec3(0, 1.25f, 0));
  runner.RunFor(0.5);
  EXPECT_GT(HandAt().x, 1.0f);  // heading out again, not back
}

TEST_F(TutorialTest, HidingTheFigureStopsDrawingAndShowingItAgainRestartsTheSweep) {
  tutorial->HandMove({0, 0, 0}, {4, 0, 0});
  runner.RunFor(0.5);
  tutorial->ShowFigure(false);
  EXPECT_FALSE(figure->enabled());
  EXPECT_TRUE(hand->activeSelf());
  tutorial->ShowFigure(true);
  EXPECT_TRUE(figure->enabled());
  EXPECT_EQ(HandAt(), Engine::Vec3(0, 1.25f, 0));
  // Showing the figure again restarts the sweep but does not count as a new step.
  EXPECT_EQ(tutorial->step, 1);
}

}  // namespace
