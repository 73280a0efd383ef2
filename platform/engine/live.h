// Liveness tokens and handles: a Ref reads as missing once its target is destroyed
// or its scene unloaded, so nothing in the game ever holds a dangling pointer.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Engine {

struct LiveToken {
  bool alive = true;
  // Written when the holder dies, so a reference that outlives it can say what it was:
  // an object's name, or the token of the object a component was on.
  std::string name;
  std::shared_ptr<const LiveToken> object;
};

// Thrown by dereferencing a Ref whose target is gone or that was never set. The engine's
// guard around the call in progress logs it and stops only that call.
class DeadRefError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Throws DeadRefError naming the type and, where the token knows it, the object.
[[noreturn]] void RefuseDeadRef(const std::type_info& type, const LiveToken* token);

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
  // Reaching through a missing target is refused (see DeadRefError); asking with get() or
  // `if (ref)` is how code finds out first.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* Checked() const {
    if (T* p = get()) return p;
    RefuseDeadRef(typeid(T), token_.get());
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LiveToken> token_;
};

}  // namespace Engine
