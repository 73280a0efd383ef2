// The store review service: asks the store for its rating dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/services/service_error.h"

namespace Engine {

// What a review request gives back, needed to launch the dialog.
struct ReviewInfo {
  std::string token;
  bool operator==(const ReviewInfo&) const = default;
};

// A request ends with either the info or an error.
struct ReviewFlowRequest {
  std::optional<ReviewInfo> info;
  std::optional<ServiceError> error;
};

class StoreReview {
 public:
  virtual ~StoreReview() = default;
  virtual void RequestReviewFlow(std::function<void(const ReviewFlowRequest&)> completion) = 0;
  // Whether a dialog actually shows is the store's decision; the completion says only that it ended.
  virtual void LaunchReviewFlow(const ReviewInfo& info,
                                std::function<void(const std::optional<ServiceError>&)> completion) = 0;
};

}  // namespace Engine
