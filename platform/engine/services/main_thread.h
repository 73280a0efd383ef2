// Hands callbacks from outside services to the main thread: they queue here from any
// thread and run during a world frame, so game code never sees another thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/world.h"

namespace Engine {

class MainThreadDispatcher : public System {
 public:
  static constexpr Phase kPhase = Phase::Input;
  explicit MainThreadDispatcher(World& world) : world_(world) {}
  static MainThreadDispatcher& Of(World& world) { return world.Context<MainThreadDispatcher>(); }

  // Any thread: runs fn at the dispatcher's next turn in a frame.
  void Post(std::function<void()> fn);
  // Main thread only: runs fn in the frame `frames` frames after the current one
  // (1: the next frame; outside a frame, the current one is the last frame run).
  void PostAfterFrames(int frames, std::function<void()> fn);
  size_t pending() const;

  // Runs what is due, in the order it was posted; what a callback posts waits for a later turn.
  void Tick(World& world) override;

 private:
  struct Item {
    long dueFrame;  // 0: due at the next turn
    std::function<void()> fn;
  };
  World& world_;
  mutable std::mutex mutex_;
  std::vector<Item> items_;
};

}  // namespace Engine
