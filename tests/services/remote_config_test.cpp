/*
 * Follows the remote settings from the built-in defaults through fetch, activation and parsing
 * into the fields of the ads manager. Tests prepare the fake's answer first and create the manager
 * afterwards. A held or failed fetch leaves the fields at their initial values. A successful one
 * reads the keys in a fixed order, with the ad services starting after the consent levels, so a
 * value that cannot be parsed ends the reading and keeps what was set before it. The version key
 * can also switch the test mode.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/services/ads_fixture.h"

namespace AdsTest {
namespace {

using Engine::FakeAnswer;
using Services::AdsManager;

struct ConvertCase {
  const char* name;
  const char* text;
  std::vector<int32_t> list;
};

class ConvertStringToIntTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertStringToIntTest, ReadsTheList) {
  EXPECT_EQ(AdsManager::ConvertStringToInt(GetParam().text), GetParam().list);
}

// Empty text and the word "off" give a list holding a single 0, not an empty list. Blanks around a
// piece are dropped. The smallest value is written as a subtraction because 2147483648 itself does
// not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertStringToIntTest,
    testing::Values(ConvertCase{"Empty", "", {0}}, ConvertCase{"Off", "off", {0}}, ConvertCase{"One", "7", {7}},
                    ConvertCase{"Default", "5,8,15,19,24", {5, 8, 15, 19, 24}},
                    ConvertCase{"BlanksAround", " 5 , 8 ,  15 ", {5, 8, 15}}, ConvertCase{"Negative", "-3,4", {-3, 4}},
                    ConvertCase{"Limits", "2147483647,-2147483648", {2147483647, -2147483647 - 1}}),
    [](const auto& test) { return test.param.name; });

class ConvertStringToIntErrorTest : public testing::TestWithParam<const char*> {};

TEST_P(ConvertStringToIntErrorTest, PieceThatIsNotA32BitIntegerThrows) {
  EXPECT_ANY_THROW(AdsManager::ConvertStringToInt(GetParam()));
}

// One bad piece fails the whole text. "5,,8" and "5," contain an empty piece, which throws
// although a wholly empty text is accepted; "OFF" throws because the special word is matched in
// lower case; 2147483648 is one above the 32-bit limit.
INSTANTIATE_TEST_SUITE_P(Texts, ConvertStringToIntErrorTest,
                         testing::Values("5,,8", "5,x", "OFF", "1.5", "2147483648", "5,", "4 5"));

TEST_F(AdsFixture, HandsTheBuiltInDefaultsOverAndFetchesWithoutCache) {
  // The answer is held back, so the checks below see the state before any remote value is read.
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  MakeAds();
  Engine::ConfigDefaults expected{
      {"CMP_RESET_GAME", std::string("5,8,15,19,24")},
      {"AdSetting_ResumeGame", int64_t{1}},
      {"Time_ResumeGame", int64_t{15}},
      {"Ads_Config_Version", std::string("001_1")},
  };
  EXPECT_EQ(fakes.remoteConfig->defaults, expected);
  EXPECT_EQ(fakes.remoteConfig->fetches, std::vector<std::chrono::seconds>{std::chrono::seconds(0)});
  EXPECT_EQ(ads->SettingShowRate, (std::vector<int32_t>{4, 10, 26, 56, 100, 186}));
  EXPECT_EQ(ads->AdsConfigData, (std::vector<std::optional<std::string>>{"001", "1"}));
  // 10 is the field's own starting value; the 15 from the defaults table reaches it after a
  // successful fetch.
  EXPECT_EQ(ads->Timer_Resume, 10);
  EXPECT_TRUE(ads->SettingShowCMP.empty());
  EXPECT_FALSE(ads->isCheckLevel_With_CMP_Remote(8)) << "no level matches before a fetch";
}

TEST_F(AdsFixture, ConsentLevelsComeFromTheEditorTextAsTheDefault) {
  fakes.remoteConfig->fetch.Set(FakeAnswer::Held());
  // The change to the manager is made before it hands its defaults over, so the edited text
  // becomes the default of CMP_RESET_GAME.
  MakeAds([](AdsManager& a) { a.Level_show_CMP = "3,6"; });
  EXPECT_EQ(std::get<std::string>(fakes.remoteConfig->defaults.at("CMP_RESET_GAME")), "3,6");
}

TEST_F(AdsFixture, SuccessfulFetchWithoutServerValuesReadsTheDefaults) {
  StartAds();
  EXPECT_EQ(fakes.remoteConfig->activations, 1);
  EXPECT_EQ(ads->SettingShowCMP, (std::vector<int32_t>{5, 8, 15, 19, 24}));
  EXPECT_EQ(ads->AdSetting_Resume, 1);
  EXPECT_EQ(ads->Timer_Resume, 15);
  // This key has no entry in the defaults table, so it reads as empty text, which the list
  // conversion turns into {0}. That replaces the built-in list 4, 10, 26 and so on.
  EXPECT_EQ(ads->Level_show_rate, "");
  EXPECT_EQ(ads->SettingShowRate, std::vector<int32_t>{0});
  EXPECT_EQ(ads->Ads_Config, "001_1");
  EXPECT_FALSE(ads->adsTestMode);
}

TEST_F(AdsFixture, SuccessfulFetchReadsTheServerValues) {
  // The server values are given as text, numbers included: "30" ends up as the timer value 30.
  StartAds({{"CMP_RESET_GAME", std::string(" 5 , 8 , 15 ")},
            {"AdSetting_ResumeGame", std::string("0")},
            {"Time_ResumeGame", std::string("30")},
            {"level_show_rate", std::string("3,9")},
            {"Ads_Config_Version", std::string("200_1")}});
  EXPECT_EQ(ads->SettingShowCMP, (std::vector<int32_t>{5, 8, 15}));
  EXPECT_EQ(ads->AdSetting_Resume, 0);
  EXPECT_EQ(ads->Timer_Resume, 30);
  EXPECT_EQ(ads->SettingShowRate, (std::vector<int32_t>{3, 9}));
  EXPECT_EQ(ads->AdsConfigData, (std::vector<std::optional<std::string>>{"200", "1"}));
}

TEST_F(AdsFixture, FailedFetchStartsNothingAndKeepsTheBuiltInValues) {
  fakes.remoteConfig->fetch.Set(FakeAnswer::Fail());
  MakeAds();
  runner.RunFrames(10);
  EXPECT_EQ(fakes.remoteConfig->activations, 0);
  // The ad services start as part of reading a successful fetch, so a failure leaves both of them
  // untouched.
  EXPECT_TRUE(fakes.adMediation->appKeys.empty());
  EXPECT_EQ(fakes.appOpenAds->initializeCalls, 0);
  EXPECT_TRUE(fakes.appOpenAds->loads.empty());
  EXPECT_EQ(fakes.consent->resets, 0);
  EXPECT_EQ(ads->Timer_Resume, 10);
  EXPECT_EQ(ads->SettingShowRate, (std::vector<int32_t>{4, 10, 26, 56, 100, 186}));
  EXPECT_FALSE(ads->IsAvailableVideo());
}

TEST_F(AdsFixture, BadConsentLevelsKeepTheAdsFromStarting) {
  Engine::LogCapture log;
  // The consent levels are parsed before the services start and before the timer, so "eight"
  // prevents the start and the valid 40 is never reached.
  StartAds({{"CMP_RESET_GAME", std::string("5,eight")}, {"Time_ResumeGame", std::string("40")}});
  runner.RunFrames(5);
  EXPECT_EQ(fakes.remoteConfig->activations, 1);
  EXPECT_TRUE(fakes.adMediation->appKeys.empty());
  EXPECT_TRUE(fakes.appOpenAds->loads.empty());
  EXPECT_EQ(ads->Timer_Resume, 10) << "the reading ended before the resume settings";
  EXPECT_TRUE(log.Contains("eight"));
}

TEST_F(AdsFixture, BadResumeTimerEndsTheReadingAfterTheAdsStarted) {
  Engine::LogCapture log;
  // The consent levels come from the defaults here, so the services do start. The resume setting
  // is read before the timer and keeps its 3, while "soon" stops the reading before the version,
  // which stays at 001_1.
  StartAds({{"Time_ResumeGame", std::string("soon")},
            {"AdSetting_ResumeGame", std::string("3")},
            {"Ads_Config_Version", std::string("300_0")}});
  EXPECT_EQ(fakes.adMediation->appKeys.size(), 1u);
  EXPECT_EQ(ads->AdSetting_Resume, 3);
  EXPECT_EQ(ads->Timer_Resume, 10);
  EXPECT_EQ(ads->Ads_Config, "001_1");
}

struct VersionSwitchCase {
  const char* name;
  const char* remote;
  bool before;
  bool after;
};

class VersionSwitchTest : public AdsFixture, public testing::WithParamInterface<VersionSwitchCase> {};

TEST_P(VersionSwitchTest, OnlyTheMatchingVersionSetsTheTestMode) {
  // The version is compared without its dots, so 1.0.5 matches the 105 in "105_0". After a match,
  // 0 turns the test mode on and the other values tried turn it off.
  world.app().version = "1.0.5";
  fakes.remoteConfig->remoteValues = {{"Ads_Config_Version", std::string(GetParam().remote)}};
  // Starting from the opposite value shows that a match really writes the flag, and starting from
  // true shows that another version leaves it alone.
  MakeAds([](AdsManager& a) { a.adsTestMode = GetParam().before; });
  runner.Step();
  EXPECT_EQ(ads->adsTestMode, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Values, VersionSwitchTest,
                         testing::Values(VersionSwitchCase{"MatchZeroTurnsOn", "105_0", false, true},
                                         VersionSwitchCase{"MatchOneTurnsOff", "105_1", true, false},
                                         VersionSwitchCase{"MatchOtherTurnsOff", "105_7", true, false},
                                         VersionSwitchCase{"OtherVersionKeepsOn", "104_0", true, true},
                                         VersionSwitchCase{"OtherVersionKeepsOff", "104_0", false, false},
                                         VersionSwitchCase{"DefaultKeepsOff", "001_1", false, false}),
                         [](const auto& test) { return test.param.name; });

TEST_F(AdsFixture, MatchingVersionWithoutIndexFailsAfterEverythingWasRead) {
  world.app().version = "1.0.5";
  Engine::LogCapture log;
  // Without an underscore the text splits into one part: the version matches, but there is no
  // second part to give the test mode. The rate list 2,4 was read earlier and stays.
  StartAds({{"Ads_Config_Version", std::string("105")}, {"level_show_rate", std::string("2,4")}});
  EXPECT_EQ(ads->SettingShowRate, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(ads->AdsConfigData, std::vector<std::optional<std::string>>{"105"});
  EXPECT_FALSE(ads->adsTestMode);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("\"Ads_Config_Version\" is \"105\": it names this version (105) but no test-mode setting"))
      << "the message names the key and what is missing";
}

}  // namespace
}  // namespace AdsTest
