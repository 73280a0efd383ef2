// A scriptable consent service for tests: info updates and the form complete with an
// error or none, on the scripted timing; whether ads can be requested is a plain setting.
#pragma once

#include <vector>

#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/services/consent.h"

namespace Engine {

class FakeConsentService : public ConsentService {
 public:
  explicit FakeConsentService(World& world) : replies_(world) {}

  bool canRequestAds = true;
  AnswerScript infoUpdate;
  AnswerScript form;
  ServiceError infoError{2, "Consent information unavailable"};
  ServiceError formError{5, "Consent form unavailable"};

  int resets = 0;
  std::vector<ConsentRequest> infoRequests;
  int formRequests = 0;

  int Deliver() { return replies_.Deliver(); }

  bool CanRequestAds() override { return canRequestAds; }
  void Reset() override { ++resets; }
  void RequestInfoUpdate(const ConsentRequest& request, Completion completion) override;
  void LoadAndShowFormIfRequired(Completion onDismissed) override;

 private:
  void Answer(AnswerScript& script, const ServiceError& error, Completion completion);
  FakeReplies replies_;
};

}  // namespace Engine
