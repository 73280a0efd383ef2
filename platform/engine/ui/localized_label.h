// Puts a localised text on the label of its object: the term's text in the current
// language with its named parameters filled in. A missing term shows the term itself.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace Engine {

class LocalizedLabel : public Component {
 public:
  const std::string& term() const { return term_; }
  void SetTerm(std::string term);
  // Sets {name}. With `localize`, a value that is itself a term shows that term's text.
  void SetParameterValue(const std::string& name, std::string value, bool localize = true);
  // The value as given, or nullptr when the parameter was never set.
  const std::string* parameterValue(const std::string& name) const;

  // The text this label shows now.
  std::string Text() const;
  // Writes Text() to the label on this object.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }

 private:
  struct Parameter {
    std::string name;
    std::string value;
    bool localize;
  };
  std::string term_;
  std::vector<Parameter> parameters_;
  std::string warnedTerm_;  // the missing term already reported, so it is reported once
};

}  // namespace Engine
