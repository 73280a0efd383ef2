/*
 * Drives the local consent service in a headless world: asks for the form, answers it by tap or by
 * call, and checks what is stored and reported. The answer lives in the world's plain prefs, so a
 * test can plant one there and skip the form. Results arrive through callbacks, and a test steps
 * the runner before it counts them. The last test runs the form through the installed services
 * together with an ad manager.
 */
#include "platform/outside/local/local_consent.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/services/services.h"
#include "services/ads_manager.h"
#include "tests/platform/outside/local/local_fixture.h"

namespace AdsTest {
namespace {

using Engine::LocalConsentService;

// The base class owns the world and is built first, so the service can take it in its constructor.
// These tests don't call Install; the service stands alone.
class LocalConsentTest : public LocalServicesFixture {
 public:
  LocalConsentTest() : consent(world) {}

  // Asks for the form and records each dismissal.
  void AskForForm() {
    consent.LoadAndShowFormIfRequired(
        [this](const std::optional<Engine::ServiceError>& e) { dismissals.push_back(e); });
  }
  // Dereferences both the form and the child it finds, so call it only while a form is open and
  // with the name of a button in it.
  Engine::Object& Choice(const char* name) { return *consent.form()->Find(name); }

  LocalConsentService consent;
  std::vector<std::optional<Engine::ServiceError>> dismissals;
};

struct AnswerCase {
  const char* name;
  const char* button;
  const char* stored;
};

class LocalConsentAnswerTest : public LocalConsentTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(LocalConsentAnswerTest, TappingAChoiceStoresTheConsentStringAndDismissesTheForm) {
  EXPECT_FALSE(consent.CanRequestAds());
  AskForForm();
  ASSERT_NE(consent.form(), nullptr);
  runner.Step();
  EXPECT_TRUE(dismissals.empty()) << "the form waits for the player";
  Tap(Choice(GetParam().button));
  runner.Step();
  EXPECT_EQ(consent.form(), nullptr);
  EXPECT_EQ(world.plainPrefs().GetString(LocalConsentService::kAddtlConsentKey, "NO"), GetParam().stored);
  ASSERT_EQ(dismissals.size(), 1u);
  EXPECT_FALSE(dismissals[0].has_value());
  EXPECT_TRUE(consent.CanRequestAds()) << "answered either way";
}

INSTANTIATE_TEST_SUITE_P(Choices, LocalConsentAnswerTest,
                         testing::Values(AnswerCase{"Accept", "Accept", LocalConsentService::kAcceptedString},
                                         AnswerCase{"Decline", "Decline", LocalConsentService::kDeclinedString}),
                         [](const auto& test) { return test.param.name; });

// A stored refusal counts as an answer too: no form opens, yet the request still completes.
TEST_F(LocalConsentTest, AnsweredConsentNeedsNoForm) {
  world.plainPrefs().SetString(LocalConsentService::kAddtlConsentKey, LocalConsentService::kDeclinedString);
  AskForForm();
  EXPECT_EQ(consent.form(), nullptr);
  runner.Step();
  EXPECT_EQ(dismissals.size(), 1u);
}

TEST_F(LocalConsentTest, ResetForgetsTheAnswer) {
  world.plainPrefs().SetString(LocalConsentService::kAddtlConsentKey, LocalConsentService::kAcceptedString);
  consent.Reset();
  EXPECT_FALSE(consent.CanRequestAds());
  EXPECT_FALSE(world.plainPrefs().HasKey(LocalConsentService::kAddtlConsentKey));
}

TEST_F(LocalConsentTest, InformationUpdateFailsOffline) {
  std::vector<std::optional<Engine::ServiceError>> updates;
  auto record = [&updates](const std::optional<Engine::ServiceError>& e) { updates.push_back(e); };
  // Made while still online. The network is gone by the time of the step, yet this request
  // succeeds: the outcome is settled by the call.
  consent.RequestInfoUpdate({}, record);
  world.app().reachability = Engine::Reachability::NotReachable;
  consent.RequestInfoUpdate({}, record);
  runner.Step();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_FALSE(updates[0].has_value());
  EXPECT_TRUE(updates[1].has_value());
}

TEST_F(LocalConsentTest, SecondRequestTakesTheOpenFormOver) {
  AskForForm();
  Engine::Object* first = consent.form();
  AskForForm();
  EXPECT_EQ(consent.form(), first);
  // Nobody has answered yet, so the one dismissal seen here belongs to the first request; the
  // answer below brings the second.
  runner.Step();
  EXPECT_EQ(dismissals.size(), 1u) << "the first request completes";
  consent.Answer(true);
  runner.Step();
  EXPECT_EQ(dismissals.size(), 2u);
}

TEST_F(LocalServicesFixture, AcceptingTheFormGivesTheAdManagerConsentOnAPlatformThatAsks) {
  world.app().platform = "iOS";
  Install();
  world.BeginConstruction();
  auto* ads = world.CreateObject("AdsManager")->AddComponent<::Services::AdsManager>();
  world.EndConstruction();
  EXPECT_FALSE(ads->IsCmpConsent());
  // The cast is unchecked; it relies on Install having put a LocalConsentService in this slot.
  auto consent = std::static_pointer_cast<LocalConsentService>(Engine::ServicesOf(world).consent);
  ASSERT_TRUE(runner.RunUntil([&] { return consent->form() != nullptr; }, 2));
  Tap(*consent->form()->Find("Accept"));
  EXPECT_TRUE(ads->IsCmpConsent());
  EXPECT_TRUE(runner.RunUntil([&] { return ads->IsAdAvailable(); }, 3)) << "an app-open ad is loaded after the answer";
}

}  // namespace
}  // namespace AdsTest
