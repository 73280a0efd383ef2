// The error raised when a stat text cannot be read; its message quotes the text.
#pragma once

#include <stdexcept>
#include <string>

namespace Core {

class StatParseError : public std::runtime_error {
 public:
  StatParseError(const std::string& text, const std::string& problem)
      : std::runtime_error("stat text \"" + text + "\" " + problem), text_(text) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace Core
