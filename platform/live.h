// Liveness tokens and handles: a Ref reads as missing once its target is destroyed
// or its scene unloaded, so nothing in the game ever holds a dangling pointer.
#pragma once

#include <memory>

namespace Engine {

struct LiveToken {
  bool alive = true;
};

class Live {
 public:
  Live() : token_(std::make_shared<LiveToken>()) {}
  Live(const Live&) = delete;
  Live& operator=(const Live&) = delete;
  virtual ~Live() { token_->alive = false; }
  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LiveToken>& Token() const { return token_; }

 protected:
  void MarkDead() { token_->alive = false; }

 private:
  std::shared_ptr<LiveToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Live*>(p)->Token();
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LiveToken> token_;
};

}  // namespace Engine
