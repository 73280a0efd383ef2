/*
 * Checks how the ad manager decides whether consent is stored, and what it does at start-up and
 * after a level when it is not. The first tests ask IsCmpConsent directly while the remote fetch
 * is held. The flow tests let the fetch succeed and follow the sequence of reset, information
 * update, form and ad load frame by frame. Consent values passed to mediation and the number of
 * app-open loads show which path was taken.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/services/ads_fixture.h"

namespace AdsTest {
namespace {

using Engine::FakeAnswer;
using Services::AdsManager;

// An empty optional means that the key is not written at all, which differs from storing an empty
// text.
struct ConsentCase {
  const char* name;
  const char* platform;
  std::optional<std::string> plain;   // in the engine's plain store
  std::optional<std::string> native;  // in the platform's default preferences
  bool consent;
};

class IsCmpConsentTest : public AdsFixture, public testing::WithParamInterface<ConsentCase> {};

TEST_P(IsCmpConsentTest, AnswersPerPlatform) {
  const ConsentCase& c = GetParam();
  world.app().platform = c.platform;
  if (c.plain) world.plainPrefs().SetString(AdsManager::kAddtlConsentKey, *c.plain);
  if (c.native) fakes.nativePreferences->values[AdsManager::kAddtlConsentKey] = *c.native;
  // With the fetch held the consent flow does not start, so the answer depends on the platform and
  // the two stores alone.
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  MakeAds();
  EXPECT_EQ(ads->IsCmpConsent(), c.consent);
}

// A stored value counts as consent from four characters on: "1~2" fails and "1~23" passes,
// whatever the text says. iOS reads the plain store and Android the native preferences, and a
// value in the other store is ignored. Desktop platforms answer true even for "NO", which would be
// too short elsewhere.
INSTANTIATE_TEST_SUITE_P(Values, IsCmpConsentTest,
                         testing::Values(ConsentCase{"IosNothingStored", "iOS", {}, {}, false},
                                         ConsentCase{"IosThreeCharacters", "iOS", "1~2", {}, false},
                                         ConsentCase{"IosFourCharacters", "iOS", "1~23", {}, true},
                                         ConsentCase{"IosWithTheProviderId", "iOS", "2878", {}, true},
                                         ConsentCase{"IosFullString", "iOS", "2~2878.3234~dv.", {}, true},
                                         ConsentCase{"IosIgnoresNativePreferences", "iOS", {}, "2~2878~dv.", false},
                                         ConsentCase{"AndroidThreeCharacters", "Android", {}, "abc", false},
                                         ConsentCase{"AndroidFourCharacters", "Android", {}, "abcd", true},
                                         ConsentCase{"AndroidIgnoresThePlainStore", "Android", "2~2878~dv.", {}, false},
                                         ConsentCase{"DesktopAlways", "Linux", {}, {}, true},
                                         ConsentCase{"DesktopEvenWithDefault", "Windows", "NO", "NO", true}),
                         [](const auto& test) { return test.param.name; });

// The stored value is long enough to pass, so the refusal comes from the unreachable native side.
TEST_F(AdsFixture, AndroidWithoutReachableNativeSideHasNoConsent) {
  world.app().platform = "Android";
  fakes.nativePreferences->values[AdsManager::kAddtlConsentKey] = "2~2878~dv.";
  fakes.nativePreferences->reachable = false;
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  MakeAds();
  EXPECT_FALSE(ads->IsCmpConsent());
}

// Switching to iOS in the constructor makes consent depend on the plain store, which a test can
// fill before StartAds or between frames.
class ConsentFlowTest : public AdsFixture {
 protected:
  ConsentFlowTest() { WithoutStoredConsent(); }
};

TEST_F(ConsentFlowTest, StoredConsentSkipsTheFormAndLoadsTheAd) {
  world.plainPrefs().SetString(AdsManager::kAddtlConsentKey, "2~2878~dv.");
  StartAds();
  EXPECT_EQ(fakes.consent->resets, 0);
  // The first true is set when the services start, the second after the stored string is checked;
  // the two loads pair up with them in the same way.
  EXPECT_EQ(fakes.adMediation->consents, (std::vector<bool>{true, true}));
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 2u);
}

TEST_F(ConsentFlowTest, MissingConsentAsksAgainThenLoadsWithTheAnswer) {
  StartAds();
  EXPECT_EQ(fakes.consent->resets, 1);
  ASSERT_EQ(fakes.consent->infoRequests.size(), 1u);
  EXPECT_FALSE(fakes.consent->infoRequests[0].tagForUnderAgeOfConsent);
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 1u) << "only the start-up load so far";
  runner.Step();  // the information update answers; the form is asked for
  EXPECT_EQ(fakes.consent->formRequests, 1);
  // Written before the step in which the form's answer arrives, because the string is read at that
  // point. Its two characters are below the minimum of four, so mediation gets false, yet the ad
  // is still loaded.
  world.plainPrefs().SetString(AdsManager::kAddtlConsentKey, "1~");  // the user declined
  runner.Step();
  EXPECT_EQ(fakes.adMediation->consents, (std::vector<bool>{true, false}));
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 2u);
}

// When the update fails the form is skipped and consent is not set again, so the list keeps its
// single start-up value while the second load still goes out.
TEST_F(ConsentFlowTest, FailedInformationUpdateLoadsTheAdAnyway) {
  fakes.consent->infoUpdate.Set(FakeAnswer::Fail());
  StartAds();
  runner.RunFrames(2);
  EXPECT_EQ(fakes.consent->formRequests, 0);
  EXPECT_EQ(fakes.adMediation->consents, std::vector<bool>{true}) << "left true from the start";
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 2u);
}

TEST_F(ConsentFlowTest, FormErrorSetsConsentAndLoads) {
  fakes.consent->form.Set(FakeAnswer::Fail());
  StartAds();
  runner.RunFrames(3);
  // Nothing is stored, so the second true comes from the error path itself and not from a consent
  // string.
  EXPECT_EQ(fakes.adMediation->consents, (std::vector<bool>{true, true}));
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 2u);
}

// The form is still requested, but after it closes neither a new consent value nor a second load
// follows.
TEST_F(ConsentFlowTest, FormDismissedWhileAdsCannotBeRequestedLoadsNothingMore) {
  fakes.consent->canRequestAds = false;
  StartAds();
  runner.RunFrames(3);
  EXPECT_EQ(fakes.consent->formRequests, 1);
  EXPECT_EQ(fakes.adMediation->consents, std::vector<bool>{true});
  EXPECT_EQ(fakes.appOpenAds->loads.size(), 1u);
}

struct ReloadCase {
  const char* name;
  bool storedConsent;
  bool canRequestAds;
  int level;
  // An empty list means that the callback is not called, which is different from being called with
  // false.
  std::vector<bool> answers;
  int resets;  // consent resets after the start
};

class CheckReloadCmpTest : public ConsentFlowTest, public testing::WithParamInterface<ReloadCase> {};

TEST_P(CheckReloadCmpTest, AsksAgainOnlyAtTheConsentLevels) {
  const ReloadCase& c = GetParam();
  if (c.storedConsent) world.plainPrefs().SetString(AdsManager::kAddtlConsentKey, "2~2878~dv.");
  StartAds();
  // Lets the start-up consent flow finish first, so that its own reset falls before resetsBefore
  // and ads are blocked for the level check alone.
  runner.RunFrames(3);
  fakes.consent->canRequestAds = c.canRequestAds;
  int resetsBefore = fakes.consent->resets;
  std::vector<bool> answers;
  ads->CheckReloadCMP_With_Level(c.level, Recorder(answers));
  // Compared without running a frame, so the callback has to be called inside
  // CheckReloadCMP_With_Level.
  EXPECT_EQ(answers, c.answers);
  EXPECT_EQ(fakes.consent->resets - resetsBefore, c.resets);
}

INSTANTIATE_TEST_SUITE_P(Wins, CheckReloadCmpTest,
                         testing::Values(ReloadCase{"ConsentLevel", false, true, 8, {true}, 1},
                                         ReloadCase{"OtherLevel", false, true, 9, {false}, 0},
                                         ReloadCase{"StoredConsentNeverAnswers", true, true, 8, {}, 0},
                                         ReloadCase{"AdsNotRequestableNeverAnswers", false, false, 8, {}, 0}),
                         [](const auto& test) { return test.param.name; });

// Level 8 answers true with the default list, so the false here comes from the "off" value.
TEST_F(ConsentFlowTest, OffListTurnsTheLevelCheckOff) {
  StartAds({{"CMP_RESET_GAME", std::string("off")}});
  std::vector<bool> answers;
  ads->CheckReloadCMP_With_Level(8, Recorder(answers));
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ConsentFlowTest, ReloadWithoutCallbackStillAsksAgain) {
  StartAds();
  runner.RunFrames(3);
  int resetsBefore = fakes.consent->resets;
  // A null callback must be tolerated, and the reset at a consent level must not depend on having
  // one.
  ads->CheckReloadCMP_With_Level(15, nullptr);
  EXPECT_EQ(fakes.consent->resets, resetsBefore + 1);
}

}  // namespace
}  // namespace AdsTest
