// A notification of the UI toolkit (button clicks, toggle changes, drag steps), with the
// names UI code uses: the engine's multicast Event underneath, and a listener that throws
// is reported without keeping the others from hearing it.
#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/live.h"
#include "platform/world.h"

namespace Engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { ids_.push_back(event_.Add(Guarded(std::move(listener)))); }
  // A listener that drops out by itself once `owner` is destroyed.
  void AddListener(const Live& owner, Listener listener) {
    ids_.push_back(event_.Add(owner, Guarded(std::move(listener))));
  }
  void RemoveAllListeners() {
    for (auto id : ids_) event_.Remove(id);
    ids_.clear();
  }
  bool HasListeners() const { return event_.HasListeners(); }

  // Listeners run in the order added; see Event::Raise for changes made while it runs.
  void Invoke(Args... args) { event_.Raise(args...); }

 private:
  static typename Event<Args...>::Handler Guarded(Listener listener) {
    return [listener = std::move(listener)](Args... args) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        World::ReportError("UI event", e.what());
      } catch (...) {
        World::ReportError("UI event", "unknown error");
      }
    };
  }

  Event<Args...> event_;
  std::vector<typename Event<Args...>::Id> ids_;
};

}  // namespace Engine
