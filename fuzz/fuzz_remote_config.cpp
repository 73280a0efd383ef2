// Remote ad settings from anywhere: level lists either read or throw the documented errors, and
// the per-version test switch copes with any split of the version setting, including missing
// pieces, against any app version.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/root_manager.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/world.h"
#include "services/ads_manager.h"

namespace {

// One world and ad manager for the whole run: only the settings under test change per input.
struct Host {
  Engine::World world;
  Services::AdsManager* ads = nullptr;
  Host() {
    world.BeginConstruction();
    ads = world.CreateObject("AdsManager")->AddComponent<Services::AdsManager>();
    world.EndConstruction();
  }
};

// Pieces split at NUL bytes; a piece that is just 0x01 stands for a missing value.
std::vector<std::optional<std::string>> Pieces(const std::string& text) {
  std::vector<std::optional<std::string>> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t at = text.find('\0', start);
    std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (piece == "\x01")
      pieces.emplace_back(std::nullopt);
    else
      pieces.emplace_back(piece);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  static Host host;
  const std::string text = Fuzz::Text(data, size);
  std::vector<std::optional<std::string>> pieces = Pieces(text);

  for (const auto& piece : pieces) {
    try {
      std::vector<int32_t> list = Services::AdsManager::ConvertStringToInt(piece.value_or(""));
      if (list.empty()) Fuzz::Fail("a level list read as empty");
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
  }

  // The first piece is the app version; the rest are the version setting's pieces, led by the
  // version as the setting names it (so the switch itself is reached as often as not).
  host.world.app().version = pieces[0].value_or("");
  pieces.erase(pieces.begin());
  if (!pieces.empty() && pieces[0] == std::optional<std::string>("="))
    pieces[0] = Core::VersionWithoutDots(host.world.app().version);
  host.ads->AdsConfigData = pieces;
  host.ads->adsTestMode = false;
  try {
    host.ads->CheckAdConfig();
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  return 0;
}
