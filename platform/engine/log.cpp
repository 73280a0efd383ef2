/*
 * Filters log lines by the global switch and the minimum level, then hands them to the sink or to
 * standard error. Log and LogCapture share one LogState, so a capture affects the whole program
 * while it lives.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <utility>

namespace Engine {
namespace {

struct LogState {
  bool enabled = true;
  LogLevel minimum = LogLevel::Info;
  Log::Sink sink;
};

// Built on first use, so logging also works while other files' globals are being constructed.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (!s.enabled || level < s.minimum) return;
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  // A string_view need not end in a zero byte, so the length is passed along.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }
void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

// The old level is saved before the body lowers it. The enabled switch is left alone: with the log
// off, nothing is captured.
LogCapture::LogCapture() : previousLevel_(State().minimum) {
  State().minimum = LogLevel::Debug;
  // The sink holds this, so it must be removed before the capture is gone; the destructor does so.
  Log::SetSink([this](LogLevel level, std::string_view text) {
    counts_[static_cast<int>(level)]++;
    text_ += Log::LevelName(level);
    text_ += ": ";
    text_ += text;
    text_ += '\n';
  });
}

LogCapture::~LogCapture() {
  Log::SetSink({});
  State().minimum = previousLevel_;
}

bool LogCapture::Contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }

}  // namespace Engine
