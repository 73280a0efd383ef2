/*
 * Lists logged event names and answers the dependency check from its script.
 */
#include "platform/outside/fakes/fake_analytics.h"

namespace Engine {

std::vector<std::string> FakeAnalytics::EventNames() const {
  std::vector<std::string> names;
  names.reserve(events.size());
  for (const LoggedEvent& e : events) names.push_back(e.name);
  return names;
}

void FakeAnalytics::CheckAndFixDependencies(std::function<void(const std::string& status)> completion) {
  ++dependencyChecks;
  FakeAnswer answer = dependencies.Next();
  // Only Failure gives unavailableStatus; Empty counts as available. The text is fixed at the
  // call, so later changes miss a pending reply.
  std::string status = answer.result == FakeAnswer::Result::Failure ? unavailableStatus : kDependenciesAvailable;
  replies_.Send(answer, [status, completion = std::move(completion)] { completion(status); });
}

}  // namespace Engine
