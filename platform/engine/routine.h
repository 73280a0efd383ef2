// Routines: C++20 coroutines owned by a component. A routine waits on a shared
// WaitForSeconds (game time), on NextFrame, or on a callback (an animation's completion or
// event, a tween's end: see WaitForCallback), and stops with its owner.
#pragma once

#include <functional>
#include <memory>

// libc++ 14 (the browser build's) has the coroutine library only under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace Engine::coro
#else
#include <experimental/coroutine>
namespace Engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace Engine::coro
#endif

namespace Engine {

class Component;

// A wait of a fixed duration of game time, written where it is awaited:
// `co_await WaitForSeconds(0.5f)`. It carries no per-use state.
class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  float seconds() const { return seconds_; }

 private:
  float seconds_;
};

struct NextFrame {};

// Waits until a callback fires. `arm` is handed the routine's resume call when the routine
// suspends, and installs it where the engine calls back (an entry's onComplete, an event
// listener, a tween's end action). The routine resumes inside that callback, so what follows
// the co_await runs exactly where a continuation written as the callback would have run.
// A callback that never comes (an entry replaced, a tween killed) leaves the routine waiting
// until its owner stops it, as it would have left the continuation unrun. A callback that
// fires while it is being installed lets the routine go straight on without suspending.
// Resuming is once only; a stopped routine or a gone owner ignores it.
class WaitForCallback {
 public:
  using Resume = std::function<void()>;
  using Arm = std::function<void(Resume resume)>;
  explicit WaitForCallback(Arm arm) : arm_(std::move(arm)) {}
  const Arm& arm() const { return arm_; }

 private:
  Arm arm_;
};

struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* state = nullptr;  // set by the scheduler when started
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      promise_type* promise;
      double seconds;  // < 0: next frame
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept;
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(const WaitForSeconds& w) { return {this, w.seconds()}; }
    Awaiter await_transform(NextFrame) { return {this, -1.0}; }

    struct CallbackAwaiter {
      promise_type* promise;
      WaitForCallback::Arm arm;
      bool await_ready() const noexcept { return false; }
      bool await_suspend(Handle) const;
      void await_resume() const noexcept {}
    };
    CallbackAwaiter await_transform(WaitForCallback w) { return {this, w.arm()}; }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Scheduling state of one started routine; shared by the scheduler and the handles.
struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<struct LiveToken> ownerToken;
  long waitFrame = 0;           // frame in which the routine last suspended
  double resumeAt = 0;          // game time at which it may resume
  bool running = false;         // inside resume() right now
  bool untilDestroyed = false;  // a sequence: switching its object off does not stop it
  bool onCallback = false;      // waiting for a WaitForCallback to fire
  long armed = 0;               // which wait on a callback is current (a stale resume is ignored)
  std::weak_ptr<RoutineState> self;
  bool stopped = false;
  bool finished = false;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const { return state_ && !state_->stopped && !state_->finished; }
  explicit operator bool() const { return IsRunning(); }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

}  // namespace Engine
