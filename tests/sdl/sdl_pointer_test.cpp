/*
 * Checks how SdlPointer turns raw SDL mouse and finger events into one stream of press, move and
 * release on the game screen. Small builders make the events, and the fixture's Feed passes them
 * in order through one pointer and collects what comes out. That pointer remembers who holds it
 * between events, so the order within a list is part of what is tested.
 */
#include "platform/sdl/sdl_pointer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so the position has to go into the member that matches the type: motion
  // for moves, button for presses and releases.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlPointerTest : public testing::Test {
 protected:
  // A square window: the game area is 450x800 with 175-pixel bands at the sides.
  ScreenMapping mapping = ScreenMapping::For(800, 800, 800, 800);
  SdlPointer pointer;

  // Events that translate to nothing leave no gap or marker in the result, so a test sees dropped
  // events as a shorter list.
  std::vector<PointerInput> Feed(const std::vector<SDL_Event>& events) {
    std::vector<PointerInput> out;
    for (const SDL_Event& e : events)
      if (auto input = pointer.Translate(e, mapping)) out.push_back(*input);
    return out;
  }
};

TEST_F(SdlPointerTest, MouseGestureIsPressMoveReleaseOnTheGameScreen) {
  auto out = Feed(
      {Mouse(SDL_MOUSEBUTTONDOWN, 400, 100), Mouse(SDL_MOUSEMOTION, 420, 150), Mouse(SDL_MOUSEBUTTONUP, 430, 200)});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].action, PointerAction::Press);
  // Window x 400 less the 175-pixel band gives 225. Window y runs down and game y runs up, so 100
  // becomes 800 - 100 = 700.
  EXPECT_FLOAT_EQ(out[0].position.x, 225);
  EXPECT_FLOAT_EQ(out[0].position.y, 700);
  EXPECT_EQ(out[1].action, PointerAction::Move);
  EXPECT_FLOAT_EQ(out[1].position.x, 245);
  EXPECT_EQ(out[2].action, PointerAction::Release);
  EXPECT_FLOAT_EQ(out[2].position.y, 600);
  EXPECT_FALSE(pointer.held());
}

TEST_F(SdlPointerTest, MouseEventsMadeUpFromTouchesAreDropped) {
  // The echoes trail the touch: by then nothing holds the pointer, and they must not press it again.
  auto out = Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
                   Mouse(SDL_MOUSEBUTTONDOWN, 400, 400, SDL_TOUCH_MOUSEID),
                   Mouse(SDL_MOUSEMOTION, 410, 400, SDL_TOUCH_MOUSEID),
                   Mouse(SDL_MOUSEBUTTONUP, 400, 400, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].action, PointerAction::Press);
  EXPECT_FLOAT_EQ(out[0].position.x, 225);
  EXPECT_FLOAT_EQ(out[0].position.y, 400);
  EXPECT_EQ(out[1].action, PointerAction::Release);
}

TEST_F(SdlPointerTest, OnlyTheFirstFingerDrivesThePointer) {
  auto out = Feed({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.6f, 0.6f),
                   Finger(SDL_FINGERMOTION, 2, 0.7f, 0.7f), Finger(SDL_FINGERMOTION, 1, 0.5f, 0.25f),
                   Finger(SDL_FINGERUP, 2, 0.7f, 0.7f), Finger(SDL_FINGERUP, 1, 0.5f, 0.25f)});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].action, PointerAction::Move);
  // Finger positions are shares of the window: 0.25 * 800 = 200 from the top, which is 600 from
  // the bottom.
  EXPECT_FLOAT_EQ(out[1].position.y, 600);
  EXPECT_EQ(out[2].action, PointerAction::Release);
}

TEST_F(SdlPointerTest, PressesInTheBandsAreIgnoredAndLeaveNothingHeld) {
  // Mouse x 100 is left of 175, and the finger at 0.95 * 800 = 760 is right of 625, where the game
  // area ends.
  auto out = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 400), Mouse(SDL_MOUSEBUTTONUP, 100, 400),
                   Finger(SDL_FINGERDOWN, 3, 0.95f, 0.5f), Finger(SDL_FINGERUP, 3, 0.95f, 0.5f)});
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(pointer.held());
}

TEST_F(SdlPointerTest, MouseWaitsWhileAFingerHoldsThePointer) {
  auto out = Feed({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 400, 100),
                   Mouse(SDL_MOUSEMOTION, 400, 120), Mouse(SDL_MOUSEBUTTONUP, 400, 120)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].action, PointerAction::Press);
  // Finger 1 is not lifted here, and the mouse button going up must not release it.
  EXPECT_TRUE(pointer.held());
}

}  // namespace
