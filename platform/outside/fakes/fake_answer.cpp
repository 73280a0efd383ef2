/*
 * Turns scripted answers into delayed calls. A fake draws an answer with Next and hands it to Send
 * with a reply, which is posted to the dispatcher, held for Deliver or dropped.
 */
#include "platform/outside/fakes/fake_answer.h"

#include <utility>

namespace Engine {

FakeAnswer AnswerScript::Next() {
  // After one Queue(Fail()), the first call fails and the second gets `always`.
  if (queued_.empty()) return always;
  FakeAnswer next = queued_.front();
  queued_.pop_front();
  return next;
}

FakeReplies::FakeReplies(World& world)
    : dispatcher_(MainThreadDispatcher::Of(world)), alive_(std::make_shared<LiveToken>()) {}

FakeReplies::~FakeReplies() { alive_->alive = false; }

std::function<void()> FakeReplies::Guarded(std::function<void()> reply) const {
  // The closure shares the token rather than using `this`, so it can still check it once this
  // object is gone.
  return [alive = alive_, reply = std::move(reply)] {
    if (alive->alive) reply();
  };
}

void FakeReplies::Send(const FakeAnswer& answer, std::function<void()> reply) {
  switch (answer.timing) {
    case FakeAnswer::Timing::NextFrame:
      dispatcher_.PostAfterFrames(1, Guarded(std::move(reply)));
      break;
    case FakeAnswer::Timing::AfterFrames:
      dispatcher_.PostAfterFrames(answer.frames, Guarded(std::move(reply)));
      break;
    case FakeAnswer::Timing::OnDeliver:
      held_.push_back(std::move(reply));
      break;
    case FakeAnswer::Timing::Never:
      break;
  }
}

int FakeReplies::Deliver() {
  std::vector<std::function<void()>> releasing;
  // Emptying held_ first means a reply held later waits for the next Deliver.
  releasing.swap(held_);
  for (auto& reply : releasing) dispatcher_.PostAfterFrames(1, Guarded(std::move(reply)));
  return static_cast<int>(releasing.size());
}

}  // namespace Engine
