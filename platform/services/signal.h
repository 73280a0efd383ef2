// A multicast event: handlers subscribe and are called in subscription order when the
// event is raised. Service events are raised on the main thread, inside a frame.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for Unsubscribe.
  int Subscribe(Handler handler) {
    entries_.push_back(std::make_shared<Entry>(Entry{++lastId_, std::move(handler), true}));
    return lastId_;
  }
  void Unsubscribe(int id) {
    std::erase_if(entries_, [id](const std::shared_ptr<Entry>& e) {
      if (e->id != id) return false;
      e->active = false;
      return true;
    });
  }
  void Clear() {
    for (auto& e : entries_) e->active = false;
    entries_.clear();
  }
  size_t count() const { return entries_.size(); }

  // Calls the handlers subscribed when the raise begins; one unsubscribed meanwhile is skipped.
  void Raise(Args... args) const {
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->active) e->handler(args...);
  }

 private:
  struct Entry {
    int id;
    Handler handler;
    bool active;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int lastId_ = 0;
};

}  // namespace Engine
