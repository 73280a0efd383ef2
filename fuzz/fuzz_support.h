// What every fuzz program shares: a quiet log (a damaged input is expected to be reported,
// and the reports would drown the fuzzer's own output) and the input as a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/log.h"

namespace Fuzz {

inline void QuietLog() {
  static const bool silenced = [] {
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)silenced;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Stops the run the way a sanitizer report would, so a broken promise is kept as a crash input.
[[noreturn]] void Fail(const char* what);

}  // namespace Fuzz
