// The game's string tables: per language, a term key gives a text that may hold named
// parameters written {NAME}. Localised labels follow a change of language or of the
// tables at the next frame.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/world.h"

namespace Engine {

struct NamedParameter {
  std::string name;
  std::string value;
};

// Replaces every {NAME} whose name is given by its value, in one pass (values are not
// searched again). Names not given, and unmatched braces, stay as written.
std::string ReplaceNamedParameters(std::string_view text, const std::vector<NamedParameter>& parameters);

class Localization : public System {
 public:
  static constexpr Phase kPhase = Phase::Input;
  static constexpr const char* kDefaultLanguage = "English";
  explicit Localization(World& world) : world_(world) {}
  static Localization& Of(World& world) { return world.Context<Localization>(); }

  const std::string& currentLanguage() const { return language_; }
  void SetCurrentLanguage(std::string language);

  // Adds or replaces one text of a language's table.
  void SetText(const std::string& language, const std::string& term, std::string text);
  // The text of a term in the current language, or nullptr.
  const std::string* Find(std::string_view term) const;
  // Counts every change of language or table, so readers can tell when to refresh.
  long revision() const { return revision_; }

  // Refreshes every localised label once after a change.
  void Tick(World& world) override;

 private:
  World& world_;
  std::string language_ = kDefaultLanguage;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
  long revision_ = 0;
  long appliedRevision_ = 0;
};

}  // namespace Engine
