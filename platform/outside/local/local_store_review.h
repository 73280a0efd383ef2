// The store review service on this machine: no store to ask, so the rating dialog is a small
// "Enjoying Spireleap?" prompt drawn with the UI toolkit over the game; either of its two
// buttons dismisses it, which completes the launch.
#pragma once

#include <functional>
#include <optional>

#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/services/store_review.h"
#include "platform/engine/world.h"

namespace Engine {

class LocalStoreReview : public StoreReview {
 public:
  static constexpr const char* kPromptName = "StoreReviewPrompt";
  static constexpr int kPromptSortOrder = 500;  // over every screen of the game

  explicit LocalStoreReview(World& world) : world_(world) {}

  // Always gives review info, on the next frame.
  void RequestReviewFlow(std::function<void(const ReviewFlowRequest&)> completion) override;
  // Shows the prompt (replacing one still open, whose launch then completes at once).
  void LaunchReviewFlow(const ReviewInfo& info,
                        std::function<void(const std::optional<ServiceError>&)> completion) override;

  // The prompt on screen, or none.
  Object* prompt() const { return prompt_.get(); }
  // How the last prompt was answered: true for "Rate", false for "Not now".
  std::optional<bool> lastAnswer() const { return lastAnswer_; }

 private:
  void Dismiss(bool rated);

  World& world_;
  Ref<Object> prompt_;
  std::function<void(const std::optional<ServiceError>&)> pending_;
  std::optional<bool> lastAnswer_;
};

}  // namespace Engine
