/*
 * Builds a label's text from a term and its parameters and writes it to the Label beside it. Each
 * setter applies at once, so the label follows without waiting for the table's tick.
 */
#include "platform/engine/ui/localized_label.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/localization.h"

namespace Engine {

void LocalizedLabel::SetTerm(std::string term) {
  term_ = std::move(term);
  Apply();
}

void LocalizedLabel::SetParameterValue(const std::string& name, std::string value, bool localize) {
  // Names stay unique: setting a known one overwrites its value and localize flag.
  for (auto& p : parameters_)
    if (p.name == name) {
      p.value = std::move(value);
      p.localize = localize;
      Apply();
      return;
    }
  parameters_.push_back({name, std::move(value), localize});
  Apply();
}

const std::string* LocalizedLabel::parameterValue(const std::string& name) const {
  for (auto& p : parameters_)
    if (p.name == name) return &p.value;
  return nullptr;
}

std::string LocalizedLabel::Text() const {
  const Localization& table = Localization::Of(world());
  std::vector<NamedParameter> values;
  values.reserve(parameters_.size());
  for (auto& p : parameters_) {
    // A value that is no term in the current language is shown as given, so numbers and player
    // names pass through.
    const std::string* translated = p.localize ? table.Find(p.value) : nullptr;
    values.push_back({p.name, translated ? *translated : p.value});
  }
  const std::string* text = table.Find(term_);
  return ReplaceNamedParameters(text ? *text : term_, values);
}

void LocalizedLabel::Apply() {
  Label* label = GetComponent<Label>();
  if (!label) return;
  label->text = Text();
  // Only the last reported term is remembered, which keeps repeated refreshes from logging it
  // again; an empty term is not reported.
  if (!term_.empty() && term_ != warnedTerm_ && !Localization::Of(world()).Find(term_)) {
    warnedTerm_ = term_;
    Log::Warning("No " + Localization::Of(world()).currentLanguage() + " text for the term \"" + term_ +
                 "\" (label on " + gameObject().name() + ")");
  }
}

}  // namespace Engine
