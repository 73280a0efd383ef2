/*
 * Stores texts per language and fills in their named parameters. Each change raises a revision
 * counter, and the tick compares it with the last applied one, so many changes between two ticks
 * cost a single refresh of the labels.
 */
#include "platform/engine/ui/localization.h"

#include <utility>

#include "platform/engine/ui/localized_label.h"

namespace Engine {

std::string ReplaceNamedParameters(std::string_view text, const std::vector<NamedParameter>& parameters) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('{', i);
    if (open == std::string_view::npos) break;
    size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    // Values go straight to the output and are never rescanned: "{A}{B}" with A = "{B}" and B =
    // "x" gives "{B}x".
    out.append(text, i, open - i);
    std::string_view name = text.substr(open + 1, close - open - 1);
    const NamedParameter* match = nullptr;
    for (const auto& p : parameters)
      if (p.name == name) {
        match = &p;
        break;
      }
    if (match) {
      out += match->value;
      i = close + 1;
    } else {
      // Keep the brace and look again from just after it: "{{NAME}" still finds NAME.
      out += '{';
      i = open + 1;
    }
  }
  // Copies what follows the last replacement, including an opening brace that is never closed.
  out.append(text, i, std::string_view::npos);
  return out;
}

void Localization::SetCurrentLanguage(std::string language) {
  if (language == language_) return;
  language_ = std::move(language);
  ++revision_;
}

void Localization::SetText(const std::string& language, const std::string& term, std::string text) {
  tables_[language].insert_or_assign(term, std::move(text));
  ++revision_;
}

const std::string* Localization::Find(std::string_view term) const {
  auto table = tables_.find(language_);
  if (table == tables_.end()) return nullptr;
  auto it = table->second.find(term);
  // Points into the table, so a later SetText for the same term changes the text behind it.
  return it == table->second.end() ? nullptr : &it->second;
}

void Localization::Tick(World&) {
  if (appliedRevision_ == revision_) return;
  // Recorded before the loop, so a change made while labels refresh is picked up by the next tick.
  appliedRevision_ = revision_;
  for (LocalizedLabel* label : world_.FindObjectsOfType<LocalizedLabel>(true)) label->Apply();
}

}  // namespace Engine
