/*
 * Moves values through three stages: a successful fetch copies remoteValues to fetchedValues_,
 * Activate copies those to activeValues_, and reads look there before the defaults.
 */
#include "platform/outside/fakes/fake_remote_config.h"

#include <utility>

namespace Engine {

void FakeRemoteConfig::FetchAsync(std::chrono::seconds cacheLifetime, std::function<void()> completion) {
  fetches.push_back(cacheLifetime);
  FakeAnswer answer = fetch.Next();
  replies_.Send(answer, [this, ok = answer.result != FakeAnswer::Result::Failure, completion = std::move(completion)] {
    // State is updated before completion runs, so the completion can check the outcome and
    // activate at once.
    lastFetchSucceeded_ = ok;
    if (ok) {
      fetchedValues_ = remoteValues;
      fetched_ = true;
    }
    completion();
  });
}

void FakeRemoteConfig::Activate() {
  ++activations;
  // A failed fetch leaves fetched_ alone, so values from an earlier success can still be
  // activated.
  if (!fetched_) return;
  activeValues_ = fetchedValues_;
  fetched_ = false;
}

std::string FakeRemoteConfig::GetString(const std::string& key) {
  if (auto it = activeValues_.find(key); it != activeValues_.end()) return ConfigValueText(it->second);
  if (auto it = defaults.find(key); it != defaults.end()) return ConfigValueText(it->second);
  return "";
}

}  // namespace Engine
