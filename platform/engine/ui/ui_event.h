// A notification of the UI toolkit (button clicks, toggle changes, drag steps), with the
// names UI code uses: the engine's multicast Event underneath, and a listener that throws
// is reported without keeping the others from hearing it.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/live.h"
#include "platform/engine/world.h"

namespace Engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { ids_.push_back(event_.Add(Guarded(std::move(listener), nullptr))); }
  // A listener that drops out by itself once `owner` is destroyed.
  void AddListener(const Live& owner, Listener listener) {
    ids_.push_back(event_.Add(owner, Guarded(std::move(listener), &owner)));
  }
  void RemoveAllListeners() {
    for (auto id : ids_) event_.Remove(id);
    ids_.clear();
  }
  bool HasListeners() const { return event_.HasListeners(); }

  // Listeners run in the order added; see Event::Raise for changes made while it runs.
  void Invoke(Args... args) { event_.Raise(args...); }

 private:
  // The owner is only named, and only read while it is there: an owned listener is called
  // only then.
  static typename Event<Args...>::Handler Guarded(Listener listener, const Live* owner) {
    return [listener = std::move(listener), owner](Args... args) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        World::ReportError(Where(owner).c_str(), e.what());
      } catch (...) {
        World::ReportError(Where(owner).c_str(), "unknown error");
      }
    };
  }
  static std::string Where(const Live* owner) {
    if (auto* c = dynamic_cast<const Component*>(owner)) return "UI event listener of " + Describe(*c);
    if (auto* o = dynamic_cast<const Object*>(owner)) return "UI event listener of " + Describe(*o);
    return "UI event";
  }

  Event<Args...> event_;
  std::vector<typename Event<Args...>::Id> ids_;
};

}  // namespace Engine
