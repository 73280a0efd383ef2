// Short haptic pulses for landed blows and kills, through the device's vibrator service and
// switched off by the Vibration setting.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/services/native_bridge.h"

namespace Controller {

class VibrationController {
 public:
  static void Vibrate(int64_t milliseconds);

 private:
  // The running world's vibrator, looked up at each pulse: the lookup is a pointer read,
  // and a kept copy would outlive the world that installed it.
  static std::shared_ptr<Engine::Vibrator> vibrator();
};

}  // namespace Controller
