// A test's app-state notifier: the test reports foreground and background moves, which
// reach the game on the main thread.
#pragma once

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/app_state.h"

namespace Engine {

class FakeAppStateNotifier : public AppStateNotifier {
 public:
  explicit FakeAppStateNotifier(World& world) : replies_(world) {}
  void Report(AppState state, FakeAnswer when = {}) {
    replies_.Send(when, [this, state] { stateChanged.Raise(state); });
  }
  int Deliver() { return replies_.Deliver(); }

 private:
  FakeReplies replies_;
};

}  // namespace Engine
