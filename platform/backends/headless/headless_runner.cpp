#include "platform/backends/headless/headless_runner.h"

#include <string>

#include "platform/engine/log.h"

namespace Engine {
namespace {
// Float steps add up with rounding error (30 steps of 1/60 s make 0.50000004 s); a deadline
// is met when game time is this close to it, so no extra frame is run for the rounding.
constexpr double kDeadlineTolerance = 1e-6;
}  // namespace

HeadlessRunner::HeadlessRunner(World& world, HeadlessOptions options) : world_(world), options_(options) {
  options_.step = HeadlessOptions{}.step;
  SetStep(options.step);
  world_.setScreenSize(options_.screenWidth, options_.screenHeight);
}

void HeadlessRunner::SetStep(float seconds) {
  if (seconds > 0) {
    options_.step = seconds;
    return;
  }
  Log::Warning("Headless step of " + std::to_string(seconds) + " s refused; keeping " + std::to_string(options_.step) +
               " s");
}

void HeadlessRunner::Step() {
  world_.Step(options_.step);
  ++framesRun_;
  if (afterStep) afterStep();
}

void HeadlessRunner::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void HeadlessRunner::RunFor(double seconds) {
  const double deadline = world_.time().time + seconds - kDeadlineTolerance;
  while (world_.time().time < deadline) Step();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const double deadline = world_.time().time + maxSeconds - kDeadlineTolerance;
  while (!done()) {
    if (world_.time().time >= deadline) return false;
    Step();
  }
  return true;
}

}  // namespace Engine
