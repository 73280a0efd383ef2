// A scriptable remote-configuration service for tests: the "server" values are set by the
// test, a fetch succeeds or fails as scripted, and reads follow activation like the real one.
#pragma once

#include <chrono>
#include <vector>

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/remote_config.h"

namespace Engine {

class FakeRemoteConfig : public RemoteConfig {
 public:
  explicit FakeRemoteConfig(World& world) : replies_(world) {}

  ConfigDefaults remoteValues;  // what a successful fetch brings
  AnswerScript fetch;

  ConfigDefaults defaults;  // as the game set them
  std::vector<std::chrono::seconds> fetches;
  int activations = 0;

  int Deliver() { return replies_.Deliver(); }

  void SetDefaults(const ConfigDefaults& d) override { defaults = d; }
  // The fetch's outcome is known when its completion is delivered, not before.
  void FetchAsync(std::chrono::seconds cacheLifetime, std::function<void()> completion) override;
  bool LastFetchSucceeded() override { return lastFetchSucceeded_; }
  void Activate() override;
  std::string GetString(const std::string& key) override;

 private:
  FakeReplies replies_;
  bool lastFetchSucceeded_ = false;
  bool fetched_ = false;
  ConfigDefaults fetchedValues_;
  ConfigDefaults activeValues_;
};

}  // namespace Engine
