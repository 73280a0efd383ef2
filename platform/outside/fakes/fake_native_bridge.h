// Test stand-ins for the phone's native objects: a vibrator that records its pulses and a
// default-preferences reader over a map, which can also play an unreachable platform.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/services/native_bridge.h"

namespace Engine {

class FakeVibrator : public Vibrator {
 public:
  std::vector<int64_t> pulses;
  void Vibrate(int64_t milliseconds) override { pulses.push_back(milliseconds); }
};

class FakeNativePreferences : public NativePreferences {
 public:
  std::map<std::string, std::string> values;
  bool reachable = true;  // false: the native side cannot be obtained
  std::vector<std::string> lookups;

  std::string GetString(const std::string& key, const std::string& defaultValue) override {
    lookups.push_back(key);
    if (!reachable) return defaultValue;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
  }
};

}  // namespace Engine
