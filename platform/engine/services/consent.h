// The ad-consent service: what the user agreed to, and the form that asks them.
#pragma once

#include <functional>
#include <optional>

#include "platform/engine/services/service_error.h"

namespace Engine {

struct ConsentRequest {
  bool tagForUnderAgeOfConsent = false;
};

class ConsentService {
 public:
  using Completion = std::function<void(const std::optional<ServiceError>&)>;
  virtual ~ConsentService() = default;

  virtual bool CanRequestAds() = 0;
  // Forgets the stored consent information.
  virtual void Reset() = 0;
  virtual void RequestInfoUpdate(const ConsentRequest& request, Completion completion) = 0;
  // Completes when the form is dismissed, or at once when no form is required.
  virtual void LoadAndShowFormIfRequired(Completion onDismissed) = 0;
};

}  // namespace Engine
