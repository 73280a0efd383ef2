// A scriptable store review service for tests: the request gives review info or an error,
// the launch completes with an error or none, each on its scripted timing.
#pragma once

#include <vector>

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/store_review.h"

namespace Engine {

class FakeStoreReview : public StoreReview {
 public:
  explicit FakeStoreReview(World& world) : replies_(world) {}

  AnswerScript request;
  AnswerScript launch;
  ReviewInfo info{"fake-review-info"};
  ServiceError requestError{-1, "Review flow unavailable"};
  ServiceError launchError{-2, "Review flow could not launch"};

  int requests = 0;
  std::vector<ReviewInfo> launches;

  int Deliver() { return replies_.Deliver(); }

  void RequestReviewFlow(std::function<void(const ReviewFlowRequest&)> completion) override;
  void LaunchReviewFlow(const ReviewInfo& reviewInfo,
                        std::function<void(const std::optional<ServiceError>&)> completion) override;

 private:
  FakeReplies replies_;
};

}  // namespace Engine
