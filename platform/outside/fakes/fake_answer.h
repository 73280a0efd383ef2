// How the scriptable service fakes answer: succeed, fail or come back empty, in the next
// frame, after some frames, when the test says so, or never; always on the main thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/live.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/world.h"

namespace Engine {

struct FakeAnswer {
  // Empty: the call completes with neither a result nor an error (an app-open load with
  // no ad); a service that has no such answer treats it as success.
  enum class Result { Success, Failure, Empty };
  enum class Timing { NextFrame, AfterFrames, OnDeliver, Never };

  Result result = Result::Success;
  Timing timing = Timing::NextFrame;
  int frames = 1;

  static FakeAnswer Succeed() { return {}; }
  static FakeAnswer Fail() { return {Result::Failure}; }
  static FakeAnswer Empty() { return {Result::Empty}; }
  static FakeAnswer Silent() { return {Result::Success, Timing::Never}; }
  static FakeAnswer Late(int frames, Result result = Result::Success) { return {result, Timing::AfterFrames, frames}; }
  static FakeAnswer Held(Result result = Result::Success) { return {result, Timing::OnDeliver}; }
};

// The answers for one operation, call by call: queued answers first, then `always`.
class AnswerScript {
 public:
  FakeAnswer always;
  void Queue(FakeAnswer answer) { queued_.push_back(answer); }
  // Answers every later call this way, dropping what was queued.
  void Set(FakeAnswer answer) {
    always = answer;
    queued_.clear();
  }
  FakeAnswer Next();

 private:
  std::deque<FakeAnswer> queued_;
};

// Sends a fake's replies through the world's main-thread dispatcher on their scripted
// timing. Replies still queued when the fake goes away are dropped. A fake lives no
// longer than its world.
class FakeReplies {
 public:
  explicit FakeReplies(World& world);
  ~FakeReplies();
  FakeReplies(const FakeReplies&) = delete;
  FakeReplies& operator=(const FakeReplies&) = delete;

  void Send(const FakeAnswer& answer, std::function<void()> reply);
  // Releases every held reply to the next frame; returns how many.
  int Deliver();
  size_t held() const { return held_.size(); }

 private:
  std::function<void()> Guarded(std::function<void()> reply) const;
  MainThreadDispatcher& dispatcher_;
  std::shared_ptr<LiveToken> alive_;
  std::vector<std::function<void()>> held_;
};

}  // namespace Engine
