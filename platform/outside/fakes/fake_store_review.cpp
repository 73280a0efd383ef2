/*
 * Answers the two steps of a store review, request and launch, each from its own script. Outcomes
 * are built at the call and only their delivery is delayed, so later changes to info or the errors
 * miss pending replies.
 */
#include "platform/outside/fakes/fake_store_review.h"

#include <utility>

namespace Engine {

void FakeStoreReview::RequestReviewFlow(std::function<void(const ReviewFlowRequest&)> completion) {
  ++requests;
  FakeAnswer answer = request.Next();
  ReviewFlowRequest outcome;
  // Empty is treated as success and gives info.
  if (answer.result == FakeAnswer::Result::Failure)
    outcome.error = requestError;
  else
    outcome.info = info;
  replies_.Send(answer, [outcome, completion = std::move(completion)] { completion(outcome); });
}

void FakeStoreReview::LaunchReviewFlow(const ReviewInfo& reviewInfo,
                                       std::function<void(const std::optional<ServiceError>&)> completion) {
  // Kept whatever the scripted outcome, even if completion never runs.
  launches.push_back(reviewInfo);
  FakeAnswer answer = launch.Next();
  std::optional<ServiceError> outcome;
  if (answer.result == FakeAnswer::Result::Failure) outcome = launchError;
  replies_.Send(answer, [outcome, completion = std::move(completion)] { completion(outcome); });
}

}  // namespace Engine
