#include "screens/in_app_review.h"

#include "platform/engine/services/services.h"

namespace Controller {

void InAppReview::Start() { _reviewManager = Engine::ServicesOf(world()).storeReview; }

void InAppReview::Review() { _reviewCache = StartRoutine(ReviewRoutine()); }

Engine::Routine InAppReview::ReviewRoutine() {
  // A service that is missing never answers, so there is nothing to wait for.
  std::shared_ptr<Engine::StoreReview> store = _reviewManager;
  if (!store) co_return;

  // The answers land here; they may come at once or frames later, and may outlive this routine.
  auto request = std::make_shared<std::optional<Engine::ReviewFlowRequest>>();
  store->RequestReviewFlow([request](const Engine::ReviewFlowRequest& answer) { *request = answer; });
  while (!request->has_value()) co_await Engine::NextFrame{};
  if ((*request)->error || !(*request)->info) co_return;

  _playReviewInfo = (*request)->info;
  auto launched = std::make_shared<bool>(false);
  store->LaunchReviewFlow(*_playReviewInfo,
                          [launched](const std::optional<Engine::ServiceError>&) { *launched = true; });
  while (!*launched) co_await Engine::NextFrame{};
  _playReviewInfo.reset();
}

}  // namespace Controller
