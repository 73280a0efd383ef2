// The configuration and consent side of the ad manager.
#include <cctype>
#include <charconv>
#include <chrono>
#include <stdexcept>

#include "core/root_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/services/services.h"
#include "services/ads_manager.h"

namespace Services {

using Engine::Log;

namespace {

// Cuts blanks at the two ends only, so " 1 2 " becomes "1 2" and an all-blank text becomes empty.
// The casts to unsigned char are needed because std::isspace is undefined for negative char
// values.
std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// A whole text as a 32-bit integer, blanks around it allowed; anything else throws.
int32_t ParseInt32(const std::string& text) {
  std::string t = Trim(text);
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over here.
  if (first != last && *first == '+') ++first;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // 3000000000 ends here: it is all digits but above the 32-bit maximum of 2147483647.
  if (ec == std::errc::result_out_of_range) throw std::out_of_range("not a 32-bit integer: '" + text + "'");
  // Catches empty text as well as leftovers: for "12a" the parse stops at the a, so end differs
  // from last.
  if (ec != std::errc() || end != last || first == last) throw std::invalid_argument("not an integer: '" + text + "'");
  return value;
}

// "001_1" gives "001" and "1", while "001" alone gives one piece. Empty text gives one empty
// piece, so the result has at least one element.
std::vector<std::optional<std::string>> SplitAtUnderscore(const std::string& text) {
  std::vector<std::optional<std::string>> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find('_', start);
    pieces.emplace_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return pieces;
    start = at + 1;
  }
}

}  // namespace

// The rate list and the version pieces are filled from the built-in values before the fetch, so
// they are usable while it runs or if it fails. SettingShowCMP is not filled until FetchComplete.
void AdsManager::initRemoteConfig() {
  SettingShowRate = ConvertStringToInt(Level_show_rate);
  AdsConfigData = SplitAtUnderscore(Ads_Config);
  Engine::ConfigDefaults defaults{
      {KEY_LEVEL_SHOW_CMP, Level_show_CMP},
      {KEY_AdSetting_ResumeGame, kDefaultAdSettingResumeGame},
      {KEY_Time_ResumeGame, kDefaultTimeResumeGame},
      {KEY_Ads_Config_Version, std::string(kDefaultAdsConfigVersion)},
  };
  if (auto config = Engine::ServicesOf(world()).remoteConfig) config->SetDefaults(defaults);
  FetchDataAsync();
}

void AdsManager::FetchDataAsync() {
  Engine::Ref<AdsManager> self(this);
  auto complete = [self] {
    if (!self) return;
    try {
      self->FetchComplete();
    } catch (const std::exception& e) {
      // A bad server value ends the reading where it is; if the ads did not start because
      // of it, the boot must not wait for them.
      Log::Error(std::string("Remote config: ") + e.what());
      // A bad consent-level list throws before StarCMP, so the flag is still false and the bar is
      // released. A bad Time_ResumeGame throws after it, and by then the ad chain looks after the
      // bar.
      if (!self->servicesStarted_) self->ReleaseBootBar();
    }
  };
  auto config = Engine::ServicesOf(world()).remoteConfig;
  if (!config) {
    Log::Warning("Remote config service missing: the fetch counts as failed");
    // This is reached from Awake, so the release is posted to look at the boot bar later rather
    // than in the middle of the wake-up.
    Engine::MainThreadDispatcher::Of(world()).Post([self] {
      if (self) self->ReleaseBootBar();
    });
    return;
  }
  config->FetchAsync(std::chrono::seconds(0), complete);
}

void AdsManager::FetchComplete() {
  auto config = Engine::ServicesOf(world()).remoteConfig;
  if (!config || !config->LastFetchSucceeded()) {
    Log::Warning("Remote config fetch failed: no ads this run");
    ReleaseBootBar();
    return;
  }
  Log::Info("Remote config fetched");
  config->Activate();
  // A bad value ends the reading with a message naming where it came from and its key.
  auto named = [&config](const char* key, const auto& read) {
    try {
      return read();
    } catch (const std::exception& e) {
      throw std::runtime_error(config->Source() + ": \"" + key + "\" is \"" + config->GetString(key) +
                               "\": " + e.what());
    }
  };
  SettingShowCMP = named(KEY_LEVEL_SHOW_CMP, [&] { return ConvertStringToInt(config->GetString(KEY_LEVEL_SHOW_CMP)); });
  // The ads start here, before the remaining keys are read, so a bad value further down cannot
  // hold them back. The setting that fails and those after it keep their earlier values.
  StarCMP();
  AdSetting_Resume =
      named(KEY_AdSetting_ResumeGame, [&] { return ParseInt32(config->GetString(KEY_AdSetting_ResumeGame)); });
  Timer_Resume = named(KEY_Time_ResumeGame, [&] { return ParseInt32(config->GetString(KEY_Time_ResumeGame)); });
  Level_show_rate = config->GetString(KEY_Level_Show_Rate);
  Ads_Config = config->GetString(KEY_Ads_Config_Version);
  // The list is parsed before it is assigned, so a throw leaves the old SettingShowRate in place
  // although Level_show_rate already holds the new text.
  SettingShowRate = named(KEY_Level_Show_Rate, [&] { return ConvertStringToInt(Level_show_rate); });
  AdsConfigData = SplitAtUnderscore(Ads_Config);
  named(KEY_Ads_Config_Version, [&] {
    CheckAdConfig();
    return 0;
  });
}

// "5, 8,15" gives 5, 8 and 15. An empty piece, as in "5,,8" or after a trailing comma, reaches
// ParseInt32 as empty text and throws, so no partial list is returned.
std::vector<int32_t> AdsManager::ConvertStringToInt(const std::string& value) {
  if (value.empty() || value == "off") return {0};
  std::vector<int32_t> list;
  size_t start = 0;
  while (true) {
    size_t comma = value.find(',', start);
    list.push_back(ParseInt32(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return list;
    start = comma + 1;
  }
}

void AdsManager::CheckAdConfig() {
  std::string version = Core::VersionWithoutDots(world().app().version);
  // The switch is meant for one version: where the dotless version is 001, "001_0" turns test mode
  // on and "001_1" turns it off. Any other version leaves adsTestMode as it was.
  if (AdsConfigData.empty() || AdsConfigData[0] != version) return;
  if (AdsConfigData.size() < 2)
    throw std::out_of_range("it names this version (" + version + ") but no test-mode setting after it, such as " +
                            version + "_1");
  // An absent mode becomes empty text, which ParseInt32 rejects, so it raises an error instead of
  // being read as 0.
  const std::optional<std::string>& mode = AdsConfigData[1];
  adsTestMode = ParseInt32(mode.value_or("")) == 0;
  Log::Info(adsTestMode ? "Ads test mode on" : "Ads test mode off");
}

bool AdsManager::IsCmpConsent() {
  const std::string& platform = world().app().platform;
  std::optional<std::string> value;
  if (platform == "iOS") {
    value = world().plainPrefs().GetString(kAddtlConsentKey, kAddtlConsentDefault);
  } else if (platform == "Android") {
    if (auto reader = Engine::ServicesOf(world()).nativePreferences)
      value = reader->GetString(kAddtlConsentKey, kAddtlConsentDefault);
  } else {
    // Platforms other than iOS and Android have no stored string to look up here and count as
    // consented, so StarCMP skips the form on them.
    return true;
  }
  // Empty, for example, on Android without a native preferences reader; that counts as no consent.
  if (!value) return false;
  // The default "NO" is two characters long and fails both tests, so an absent string counts as no
  // consent.
  return value->find("2878") != std::string::npos || value->size() > 3;
}

// Both paths settle the boot bar in the end: this one through LoadAds, the other through the
// consent steps that finish in OnConsentInfoUpdated. The services are started first, because
// LoadAds itself only requests the app-open ad.
void AdsManager::StarCMP() {
  InitLoadAds(true);
  if (!IsCmpConsent()) {
    ResetCMP();
    return;
  }
  if (auto mediation = Engine::ServicesOf(world()).adMediation) mediation->SetConsent(true);
  LoadAds();
}

void AdsManager::ResetCMP() {
  auto consent = Engine::ServicesOf(world()).consent;
  if (!consent) {
    // A missing service takes the same path as a failed update, which logs it and loads the ads
    // without a form, so the boot is not left waiting.
    OnConsentInfoUpdated(Engine::ServiceError{-1, "Consent service missing"});
    return;
  }
  consent->Reset();
  Engine::Ref<AdsManager> self(this);
  consent->RequestInfoUpdate(Engine::ConsentRequest{false}, [self](const std::optional<Engine::ServiceError>& error) {
    if (self) self->OnConsentInfoUpdated(error);
  });
}

void AdsManager::OnConsentInfoUpdated(const std::optional<Engine::ServiceError>& consentError) {
  if (consentError) {
    Log::Warning("Consent information update failed: " + consentError->message);
    LoadAds();
    return;
  }
  auto consent = Engine::ServicesOf(world()).consent;
  if (!consent) {
    LoadAds();
    return;
  }
  Engine::Ref<AdsManager> self(this);
  // Set before the call because the callback clears it: if the callback ran inside the call,
  // setting it afterwards would leave HoldsTheScreen true with no form open.
  consentFormOpen_ = true;
  consent->LoadAndShowFormIfRequired([self](const std::optional<Engine::ServiceError>& formError) {
    if (!self) return;
    self->consentFormOpen_ = false;
    Engine::Services& services = Engine::ServicesOf(self->world());
    if (formError) {
      Log::Warning("Consent form error: " + formError->message);
      if (services.adMediation) services.adMediation->SetConsent(true);
      self->LoadAds();
      return;
    }
    if (!services.consent || !services.consent->CanRequestAds()) {
      Log::Info("Consent form dismissed; ads cannot be requested");
      // No app-open ad will come, so the boot goes on without one.
      self->ReleaseBootBar();
      return;
    }
    // Read again because the form may have changed the stored string since StarCMP looked at it.
    if (services.adMediation) services.adMediation->SetConsent(self->IsCmpConsent());
    self->LoadAds();
  });
}

// Repeats the consent steps at the configured levels, as long as ads can be requested and consent
// is not yet stored. With the list "5,8,15,19,24", level 8 answers true and level 9 answers false.
// The early return does not call actionResult, so a caller cannot count on an answer.
void AdsManager::CheckReloadCMP_With_Level(int level, std::function<void(bool)> actionResult) {
  auto consent = Engine::ServicesOf(world()).consent;
  if (!consent || !consent->CanRequestAds() || IsCmpConsent()) return;
  if (isCheckLevel_With_CMP_Remote(level)) {
    // The answer goes out before ResetCMP, so the caller has reacted by the time a form can open.
    if (actionResult) actionResult(true);
    ResetCMP();
    return;
  }
  if (actionResult) actionResult(false);
}

// Needs an exact match. The list [0] that "off" produces matches level 0 alone, and an empty list
// matches nothing.
bool AdsManager::isCheckLevel_With_CMP_Remote(int level) const {
  for (int32_t l : SettingShowCMP)
    if (l == level) return true;
  return false;
}

}  // namespace Services
