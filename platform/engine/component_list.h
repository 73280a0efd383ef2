// The components an engine system visits every frame, in the order they joined. Members may
// join or leave while the list is being visited; a destroyed component drops out by itself.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/live.h"

namespace Engine {

template <class T>
class ComponentList {
 public:
  void Add(T* component) {
    for (const Ref<T>& r : items_)
      if (r.get() == component) return;
    items_.emplace_back(component);
  }

  void Remove(const T* component) {
    for (Ref<T>& r : items_)
      if (r.get() == component) r.reset();
    Compact();
  }

  // Visits the members present when the visit begins; one that joins meanwhile waits for
  // the next visit, one that leaves or dies meanwhile is skipped.
  template <class F>
  void ForEach(F&& visit) {
    ++visiting_;
    for (size_t i = 0, n = items_.size(); i < n; ++i)
      if (T* t = items_[i].get()) visit(*t);
    --visiting_;
    Compact();
  }

  size_t size() const {
    return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](const Ref<T>& r) { return bool(r); }));
  }

 private:
  void Compact() {
    if (visiting_ > 0) return;
    items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Ref<T>& r) { return !r; }), items_.end());
  }

  std::vector<Ref<T>> items_;
  int visiting_ = 0;
};

}  // namespace Engine
