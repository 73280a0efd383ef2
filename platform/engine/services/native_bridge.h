// The phone platform's native objects the game reaches: the vibrator and the platform's
// default preferences (where consent tools keep their strings).
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
};

class NativePreferences {
 public:
  virtual ~NativePreferences() = default;
  // The text stored under `key`, or `defaultValue` when there is none or the platform
  // cannot be reached.
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
};

}  // namespace Engine
