// Ad consent on this machine: a small form in the window asks once (Accept / Decline) and the
// answer is kept as an IAB additional-consent string in the plain store, where the game reads
// it back. Ads can be requested once the user has answered either way.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/services/consent.h"
#include "platform/engine/world.h"

namespace Engine {

class LocalConsentService : public ConsentService {
 public:
  static constexpr const char* kAddtlConsentKey = "IABTCF_AddtlConsent";
  // Accepting lists the ad partners by provider id; declining lists none.
  static constexpr const char* kAcceptedString = "2~2878.3234.3811~dv.";
  static constexpr const char* kDeclinedString = "1~";
  static constexpr const char* kFormName = "ConsentForm";
  static constexpr int kFormSortOrder = 700;  // over every screen and ad

  explicit LocalConsentService(World& world);
  ~LocalConsentService() override;
  LocalConsentService(const LocalConsentService&) = delete;
  LocalConsentService& operator=(const LocalConsentService&) = delete;

  bool CanRequestAds() override;
  void Reset() override;
  // Answers on the next frame; with the network down it answers with an error.
  void RequestInfoUpdate(const ConsentRequest& request, Completion completion) override;
  // Shows the form unless the user has already answered; completes when it is dismissed.
  void LoadAndShowFormIfRequired(Completion onDismissed) override;

  Object* form() const { return form_.get(); }
  // What the open form's buttons do.
  void Answer(bool accepted);

 private:
  void Complete(Completion completion, std::optional<ServiceError> error);

  World& world_;
  Ref<Object> form_;
  Completion pending_;
  std::shared_ptr<LiveToken> alive_;
};

}  // namespace Engine
