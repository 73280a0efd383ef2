/*
 * Checks how a paid ad impression is reported to two services: as a revenue record for attribution
 * and as an "ad_impression" event for analytics. A test raises the impression on the mediation or
 * app-open fake, steps the runner one frame and then compares the complete lists that the fakes
 * recorded, so a second report would fail as surely as a lost one. Parameterised cases cover
 * impressions that carry no revenue and paid events whose amount comes in micros.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/services/ads_fixture.h"

namespace AdsTest {
namespace {

using Engine::AdRevenueRecord;
using Engine::AnalyticsParameter;
using Engine::FakeAnalytics;
using Engine::ImpressionData;

class RevenueTest : public AdsFixture {
 protected:
  RevenueTest() { StartAds(); }

  // Picks the ad_impression events out of the log in their order, so that other events logged
  // since start-up do not upset the equality checks.
  std::vector<FakeAnalytics::LoggedEvent> Impressions() const {
    std::vector<FakeAnalytics::LoggedEvent> out;
    for (const auto& e : fakes.analytics->events)
      if (e.name == "ad_impression") out.push_back(e);
    return out;
  }
};

TEST_F(RevenueTest, MediationImpressionGoesToBothServices) {
  fakes.adMediation->RaiseImpression(ImpressionData{0.0123, "unity", "rewarded_video", "Home", "bidding-1"});
  runner.Step();
  const AdRevenueRecord record{"ironsource_sdk", 0.0123, "USD", "unity", "rewarded_video", "Home"};
  EXPECT_EQ(fakes.attribution->revenues, std::vector<AdRevenueRecord>{record});
  // The two reports differ in content: the placement "Home" is expected in the attribution record
  // alone, and "bidding-1" in the event alone, as ad_format.
  std::vector<FakeAnalytics::LoggedEvent> expected{{"ad_impression",
                                                    {{"ad_platform", std::string("ironSource")},
                                                     {"ad_source", std::string("unity")},
                                                     {"ad_unit_name", std::string("rewarded_video")},
                                                     {"ad_format", std::string("bidding-1")},
                                                     {"currency", std::string("USD")},
                                                     {"value", 0.0123}}}};
  EXPECT_EQ(Impressions(), expected);
}

struct NoRevenueCase {
  const char* name;
  // An empty optional stands for an impression raised with no data at all, unlike data whose
  // revenue is missing.
  std::optional<ImpressionData> data;
};

class NoRevenueTest : public RevenueTest, public testing::WithParamInterface<NoRevenueCase> {};

TEST_P(NoRevenueTest, ReachesNeitherService) {
  fakes.adMediation->RaiseImpression(GetParam().data);
  runner.Step();
  EXPECT_TRUE(fakes.attribution->revenues.empty());
  EXPECT_TRUE(Impressions().empty());
}

INSTANTIATE_TEST_SUITE_P(Impressions, NoRevenueTest,
                         testing::Values(NoRevenueCase{"MissingRevenue",
                                                       ImpressionData{std::nullopt, "unity", "rv", "Home", "i"}},
                                         NoRevenueCase{"NoImpressionData", std::nullopt}),
                         [](const auto& test) { return test.param.name; });

// The expected revenue is micros divided by one million, so 250000 becomes 0.25.
struct PaidCase {
  const char* name;
  int64_t micros;
  const char* currency;
  double revenue;
};

class AppOpenPaidTest : public RevenueTest, public testing::WithParamInterface<PaidCase> {};

TEST_P(AppOpenPaidTest, ReportsAttributionInItsCurrencyAndAnalyticsInDollars) {
  const PaidCase& c = GetParam();
  runner.Step();  // the start-up loads answer
  // Stops the test here if start-up made no ad, since back() on an empty vector is undefined.
  ASSERT_FALSE(fakes.appOpenAds->ads.empty());
  fakes.appOpenAds->ads.back()->RaisePaid({c.micros, c.currency});
  runner.Step();
  const AdRevenueRecord record{"admob_sdk", c.revenue, c.currency, "", "", ""};
  EXPECT_EQ(fakes.attribution->revenues, std::vector<AdRevenueRecord>{record});
  std::vector<FakeAnalytics::LoggedEvent> expected{{"ad_impression",
                                                    {{"ad_platform", std::string("AdMob")},
                                                     {"ad_source", std::string("AdMob")},
                                                     {"value", c.revenue},
                                                     {"currency", std::string("USD")}}}};
  EXPECT_EQ(Impressions(), expected);
}

// A revenue of zero is still reported to both services, in contrast to a missing one.
INSTANTIATE_TEST_SUITE_P(Values, AppOpenPaidTest,
                         testing::Values(PaidCase{"OneAndAHalfDollars", 1500000, "USD", 1.5},
                                         PaidCase{"Euros", 250000, "EUR", 0.25}, PaidCase{"Zero", 0, "USD", 0.0}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace AdsTest
