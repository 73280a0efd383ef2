/*
 * Records consent calls and completes both operations through Answer, which differs only in the
 * script and error passed to it.
 */
#include "platform/outside/fakes/fake_consent.h"

#include <optional>
#include <utility>

namespace Engine {

void FakeConsentService::RequestInfoUpdate(const ConsentRequest& request, Completion completion) {
  infoRequests.push_back(request);
  Answer(infoUpdate, infoError, std::move(completion));
}

void FakeConsentService::LoadAndShowFormIfRequired(Completion onDismissed) {
  ++formRequests;
  Answer(form, formError, std::move(onDismissed));
}

void FakeConsentService::Answer(AnswerScript& script, const ServiceError& error, Completion completion) {
  FakeAnswer answer = script.Next();
  // Stays empty for Success and Empty alike. The error is copied at the call, so changing it later
  // does not affect a pending reply.
  std::optional<ServiceError> outcome;
  if (answer.result == FakeAnswer::Result::Failure) outcome = error;
  replies_.Send(answer, [outcome, completion = std::move(completion)] { completion(outcome); });
}

}  // namespace Engine
