// A multicast callback list. Listeners go by the id Add returns or by an owner object, and
// may be added or removed while the event is being raised.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/live.h"
#include "platform/engine/log.h"

namespace Engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Id Add(Handler handler) { return Insert(std::move(handler), nullptr); }
  // A listener that drops out by itself once `owner` is destroyed.
  // An owner already destroyed would never hear: that is refused with a message, and the
  // id returned names no listener.
  Id Add(const Live& owner, Handler handler) {
    if (!owner.IsAlive()) {
      const LiveToken& token = *owner.Token();
      const std::string& name = token.object ? token.object->name : token.name;
      Log::Error("Refused a listener whose owner" + (name.empty() ? std::string() : " (on \"" + name + "\")") +
                 " is destroyed");
      return nextId_++;
    }
    return Insert(std::move(handler), owner.Token());
  }

  void Remove(Id id) {
    Drop([id](const Listener& l) { return l.id == id; });
  }
  // Every listener added with this owner.
  void Remove(const Live& owner) {
    const auto& token = owner.Token();
    Drop([&token](const Listener& l) { return l.owned && l.owner.lock() == token; });
  }

  bool HasListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const auto& l) { return Listening(*l); });
  }

  // Calls the listeners present when the raise begins, in the order they were added; one
  // removed meanwhile is not called, one added meanwhile waits for the next raise.
  void Raise(Args... args) {
    std::vector<std::shared_ptr<Listener>> snapshot = listeners_;
    for (const auto& l : snapshot)
      if (Listening(*l)) l->handler(args...);
    Prune();
  }

 private:
  struct Listener {
    Id id;
    Handler handler;
    std::weak_ptr<LiveToken> owner;
    bool owned;
    bool removed = false;
  };

  static bool Listening(const Listener& l) {
    if (l.removed) return false;
    if (!l.owned) return true;
    auto token = l.owner.lock();
    return token && token->alive;
  }

  Id Insert(Handler handler, std::shared_ptr<LiveToken> owner) {
    Prune();
    Id id = nextId_++;
    bool owned = owner != nullptr;
    listeners_.push_back(std::make_shared<Listener>(Listener{id, std::move(handler), owner, owned}));
    return id;
  }

  template <class Match>
  void Drop(Match match) {
    for (auto& l : listeners_)
      if (match(*l)) l->removed = true;
    Prune();
  }

  void Prune() {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !Listening(*l); }),
                     listeners_.end());
  }

  std::vector<std::shared_ptr<Listener>> listeners_;
  Id nextId_ = 1;
};

}  // namespace Engine
