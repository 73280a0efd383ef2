// Asks the store for its rating dialog: one request, then one launch with what it gave back.
#pragma once

#include <memory>
#include <optional>

#include "core/singleton.h"
#include "platform/engine/routine.h"
#include "platform/engine/services/store_review.h"

namespace Controller {

class InAppReview : public Core::Singleton<InAppReview> {
 public:
  // Runs one request-and-launch sequence. Whether a dialog shows is the store's decision.
  void Review();

 protected:
  void Start() override;

 private:
  Engine::Routine ReviewRoutine();

  std::shared_ptr<Engine::StoreReview> _reviewManager;
  std::optional<Engine::ReviewInfo> _playReviewInfo;
  Engine::RoutineHandle _reviewCache;
};

}  // namespace Controller
