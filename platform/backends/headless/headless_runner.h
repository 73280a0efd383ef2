// Drives a world frame by frame on a virtual clock with a fixed step and a virtual screen,
// for tests, tools and the simulator. Nothing here waits on real time.
#pragma once

#include <functional>

#include "platform/engine/world.h"

namespace Engine {

struct HeadlessOptions {
  float step = 1.0f / 60;  // seconds of game time per frame
  int screenWidth = 1080;
  int screenHeight = 1920;
};

class HeadlessRunner {
 public:
  // Sets the virtual screen size on the world at once; a step that is not positive is
  // refused as in SetStep, leaving the default.
  explicit HeadlessRunner(World& world, HeadlessOptions options = {});

  World& world() const { return world_; }
  float step() const { return options_.step; }
  // A step that is not positive would never advance the clock; it is refused with a warning.
  void SetStep(float seconds);

  // Time::targetFrameRate stays in the world as the game set it, for whoever asks; the virtual
  // clock never paces itself by it, so every frame is one fixed step.
  void Step();
  void RunFrames(int frames);
  // Runs whole frames until at least `seconds` of game time have passed.
  void RunFor(double seconds);
  // Runs frames until `done` holds, checked before the first frame and after each one, or
  // until `maxSeconds` of game time have passed. Returns whether `done` became true.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);

  long framesRun() const { return framesRun_; }

  // Called after every step (a benchmark draws each frame into a window there).
  std::function<void()> afterStep;

 private:
  World& world_;
  HeadlessOptions options_;
  long framesRun_ = 0;
};

}  // namespace Engine
