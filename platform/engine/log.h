// The engine's log: debug, informational, warning and error lines with one global switch.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // The whole log on or off (the game's root switch drives this).
  static void SetEnabled(bool on);
  static bool Enabled();
  // Lines below this level are dropped before reaching the sink.
  static void SetMinimumLevel(LogLevel level);
  // Replaces where lines go; an empty sink restores standard error.
  static void SetSink(Sink sink);

  static const char* LevelName(LogLevel level);
};

// Captures every line written while alive (for tests); restores the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  bool Contains(std::string_view fragment) const;
  const std::string& Text() const { return text_; }
  int Count(LogLevel level) const { return counts_[static_cast<int>(level)]; }

 private:
  std::string text_;
  int counts_[4] = {0, 0, 0, 0};
  LogLevel previousLevel_;
};

}  // namespace Engine
