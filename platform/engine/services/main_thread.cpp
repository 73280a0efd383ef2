/*
 * Queues callbacks under a mutex; Tick moves the due ones out and runs them in the world's frame.
 */
#include "platform/engine/services/main_thread.h"

#include <algorithm>
#include <utility>

namespace Engine {

void MainThreadDispatcher::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  items_.push_back({0, std::move(fn)});
}

void MainThreadDispatcher::PostAfterFrames(int frames, std::function<void()> fn) {
  // At least one frame ahead: at frame 10, a count of 0 or 1 gives 11, and 3 gives 13.
  long due = world_.time().frameCount + std::max(1, frames);
  std::lock_guard lock(mutex_);
  items_.push_back({due, std::move(fn)});
}

size_t MainThreadDispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void MainThreadDispatcher::Tick(World& world) {
  long frame = world.time().frameCount;
  std::vector<Item> due;
  {
    std::lock_guard lock(mutex_);
    auto split =
        std::stable_partition(items_.begin(), items_.end(), [frame](const Item& i) { return i.dueFrame <= frame; });
    due.assign(std::make_move_iterator(items_.begin()), std::make_move_iterator(split));
    items_.erase(items_.begin(), split);
  }
  // Runs after the lock is released, so a callback can Post without deadlocking.
  for (Item& item : due) world.Guard("service callback", [&] { item.fn(); });
}

}  // namespace Engine
