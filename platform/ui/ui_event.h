// A multicast notification of the UI toolkit (button clicks, toggle changes, drag steps):
// listeners run in the order added, and an exception in one never stops the others.
#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/world.h"

namespace Engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Listeners added or removed while this runs take effect from the next call.
  void Invoke(Args... args) {
    std::vector<Listener> snapshot = listeners_;
    for (auto& listener : snapshot) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        World::ReportError("UI event", e.what());
      } catch (...) {
        World::ReportError("UI event", "unknown error");
      }
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace Engine
