/*
 * Checks how SDL mouse and finger events become the game's pointer input, using hand-built events
 * and no window. Feed runs them through one SdlPointer and collects whatever it yields; Play
 * carries that result on through a World's InputSystem to a Recorder, so a test can assert either
 * on the translated inputs or on what a handler finally hears. Both use the fixture's pointer, so
 * anything it remembers carries over between calls within a test.
 */
#include "platform/backends/sdl/sdl_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"

using namespace Engine;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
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
  // SDL gives touch positions as fractions of the window, not pixels: 0.5 across this 800-wide
  // window is 400.
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Hears what the input system hands the press's owner.
class Recorder : public Component, public PointerHandler {
 public:
  void OnPointerDown(const PointerEventData& d) override { heard.push_back({"down", d.position}); }
  void OnPointerDrag(const PointerEventData& d) override { heard.push_back({"drag", d.position}); }
  void OnPointerUp(const PointerEventData& d) override { heard.push_back({"up", d.position}); }
  struct Call {
    std::string what;
    Vec2 at;
  };
  std::vector<Call> heard;
};

class SdlPointerTest : public testing::Test {
 protected:
  // A square window: the game area is 600x800 (3:4) with 100-pixel bands at the sides.
  ScreenMapping mapping = ScreenMapping::For(800, 800, 800, 800);
  SdlPointer pointer;

  std::vector<PointerInput> Feed(const std::vector<SDL_Event>& events) {
    std::vector<PointerInput> out;
    for (const SDL_Event& e : events)
      if (auto input = pointer.Translate(e, mapping)) out.push_back(*input);
    return out;
  }

  // The events as the game hears them: translated, then dispatched in one frame to a handler
  // that takes every press.
  std::vector<Recorder::Call> Play(const std::vector<SDL_Event>& events) {
    World world;
    world.setScreenSize(600, 800);
    auto* recorder = world.CreateObject("target")->AddComponent<Recorder>();
    InputSystem& input = world.Context<InputSystem>();
    // Every press finds this handler wherever it lands, so silence in a test cannot come from a
    // missed target.
    input.uiHitTest = [recorder](Vec2) -> PointerHandler* { return recorder; };
    for (const PointerInput& in : Feed(events)) input.Push(in);
    world.Step(1.0f / 60);
    // Read after the step, once the queued inputs have been dispatched. The world ends with this
    // function, so the recorder's calls are returned as a copy.
    held = input.pointerDown();
    return recorder->heard;
  }
  bool held = false;
};

TEST_F(SdlPointerTest, MouseGestureIsPressMoveReleaseOnTheGameScreen) {
  auto out = Feed(
      {Mouse(SDL_MOUSEBUTTONDOWN, 400, 100), Mouse(SDL_MOUSEMOTION, 420, 150), Mouse(SDL_MOUSEBUTTONUP, 430, 200)});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].action, PointerAction::Press);
  // The 100-pixel band comes off x, and y is flipped to count from the bottom: (400, 100) becomes
  // (300, 700).
  EXPECT_FLOAT_EQ(out[0].position.x, 300);
  EXPECT_FLOAT_EQ(out[0].position.y, 700);
  EXPECT_EQ(out[1].action, PointerAction::Move);
  EXPECT_FLOAT_EQ(out[1].position.x, 320);
  EXPECT_EQ(out[2].action, PointerAction::Release);
  EXPECT_FLOAT_EQ(out[2].position.y, 600);
  for (const PointerInput& in : out) EXPECT_EQ(in.source, PointerSource::Mouse());
}

TEST_F(SdlPointerTest, MouseEventsMadeUpFromTouchesAreDropped) {
  // The echoes trail the touch: by then nothing holds the pointer, and they must not press it again.
  auto out = Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
                   Mouse(SDL_MOUSEBUTTONDOWN, 400, 400, SDL_TOUCH_MOUSEID),
                   Mouse(SDL_MOUSEMOTION, 410, 400, SDL_TOUCH_MOUSEID),
                   Mouse(SDL_MOUSEBUTTONUP, 400, 400, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].action, PointerAction::Press);
  EXPECT_FLOAT_EQ(out[0].position.x, 300);
  EXPECT_FLOAT_EQ(out[0].position.y, 400);
  EXPECT_EQ(out[0].source, PointerSource::Finger(7));
  EXPECT_EQ(out[1].action, PointerAction::Release);
}

TEST_F(SdlPointerTest, OnlyTheFirstFingerDrivesThePointer) {
  auto heard = Play({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.6f, 0.6f),
                     Finger(SDL_FINGERMOTION, 2, 0.7f, 0.7f), Finger(SDL_FINGERMOTION, 1, 0.5f, 0.25f),
                     Finger(SDL_FINGERUP, 2, 0.7f, 0.7f), Finger(SDL_FINGERUP, 1, 0.5f, 0.25f)});
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].what, "drag");
  // 0.25 down an 800-high window is 200 from the top, so 600 from the bottom. The second finger's
  // move to 0.7 would have given 240.
  EXPECT_FLOAT_EQ(heard[1].at.y, 600);
  EXPECT_EQ(heard[2].what, "up");
  EXPECT_FALSE(held);
}

TEST_F(SdlPointerTest, PressesInTheBandsAreIgnoredAndLeaveNothingHeld) {
  // x 50 lies in the left band, which ends at 100; 0.95 of 800 is 760, in the right band, which
  // starts at 700.
  auto events = std::vector<SDL_Event>{Mouse(SDL_MOUSEBUTTONDOWN, 50, 400), Mouse(SDL_MOUSEBUTTONUP, 50, 400),
                                       Finger(SDL_FINGERDOWN, 3, 0.95f, 0.5f), Finger(SDL_FINGERUP, 3, 0.95f, 0.5f)};
  for (const PointerInput& in : Feed(events)) EXPECT_NE(in.action, PointerAction::Press);
  EXPECT_TRUE(Play(events).empty());
  EXPECT_FALSE(held);
}

TEST_F(SdlPointerTest, MouseWaitsWhileAFingerHoldsThePointer) {
  auto heard = Play({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 400, 100),
                     Mouse(SDL_MOUSEMOTION, 400, 120), Mouse(SDL_MOUSEBUTTONUP, 400, 120)});
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].what, "down");
  // The finger is never lifted, so it still holds the pointer; the mouse release must not end its
  // press.
  EXPECT_TRUE(held);
}

}  // namespace
