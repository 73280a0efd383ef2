// The revenue reports of the ad manager: every paid impression goes to the attribution
// service as an ad-revenue record and to analytics as "ad_impression".
#include "platform/engine/services/services.h"
#include "services/ads_manager.h"

namespace Services {

namespace {
// An app-open ad's value comes in millionths of a currency unit: valueMicros 2500000 becomes 2.5.
constexpr double kMicrosPerUnit = 1000000.0;
}

// Both reports get the same optional record and each checks it for itself, so a missing
// attribution service does not keep the analytics event from going out, nor the other way round.
void AdsManager::ImpressionDataReadyEvent(const std::optional<Engine::ImpressionData>& impressionData) {
  sendRevenueMediationToAttribution(impressionData);
  sendRevenueMediationToAnalytics(impressionData);
}

void AdsManager::sendRevenueMediationToAttribution(const std::optional<Engine::ImpressionData>& impressionData) {
  // Presence is tested, not the amount: an impression without a revenue is dropped, while one with
  // a revenue of 0 is still reported. The test must come first, since the lines below dereference
  // both.
  if (!impressionData || !impressionData->revenue) return;
  auto attribution = Engine::ServicesOf(world()).attribution;
  if (!attribution) return;
  Engine::AdRevenueRecord record;
  record.source = "ironsource_sdk";
  record.revenue = *impressionData->revenue;
  // The impression's revenue is sent as it came, with no conversion, under a fixed currency code.
  record.currency = "USD";
  record.network = impressionData->adNetwork;
  record.unit = impressionData->adUnit;
  record.placement = impressionData->placement;
  attribution->TrackAdRevenue(record);
}

void AdsManager::sendRevenueMediationToAnalytics(const std::optional<Engine::ImpressionData>& impressionData) {
  // The same test as for attribution, so both reports cover the same impressions.
  if (!impressionData || !impressionData->revenue) return;
  auto analytics = Engine::ServicesOf(world()).analytics;
  if (!analytics) return;
  analytics->LogEvent("ad_impression", {
                                           {"ad_platform", std::string("ironSource")},
                                           {"ad_source", impressionData->adNetwork},
                                           {"ad_unit_name", impressionData->adUnit},
                                           {"ad_format", impressionData->instanceName},
                                           {"currency", std::string("USD")},
                                           {"value", *impressionData->revenue},
                                       });
}

// Takes the currency from the ad's own value, unlike the mediation report with its fixed code, and
// sets no network, unit or placement: the record keeps whatever those fields default to.
void AdsManager::sendRevenueAppOpenToAttribution(const Engine::AdValue& value) {
  auto attribution = Engine::ServicesOf(world()).attribution;
  if (!attribution) return;
  Engine::AdRevenueRecord record;
  record.source = "admob_sdk";
  record.revenue = static_cast<double>(value.valueMicros) / kMicrosPerUnit;
  record.currency = value.currencyCode;
  attribution->TrackAdRevenue(record);
}

// The event has no ad_unit_name or ad_format, which the mediation event carries, so a query over
// "ad_impression" must allow for their absence.
void AdsManager::sendRevenueAppOpenToAnalytics(const Engine::AdValue& value) {
  auto analytics = Engine::ServicesOf(world()).analytics;
  if (!analytics) return;
  // The analytics side is always booked in US dollars, whatever the ad network paid in.
  analytics->LogEvent("ad_impression", {
                                           {"ad_platform", std::string("AdMob")},
                                           {"ad_source", std::string("AdMob")},
                                           {"value", static_cast<double>(value.valueMicros) / kMicrosPerUnit},
                                           {"currency", std::string("USD")},
                                       });
}

}  // namespace Services
