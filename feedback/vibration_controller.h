// Short haptic pulses for landed blows and kills, through the device's vibrator service and
// switched off by the Vibration setting.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/services/native_bridge.h"

namespace Engine {
class World;
}

namespace Feedback {

class VibrationController {
 public:
  // A pulse through `world`'s vibrator when that world's Vibration setting is on.
  static void Vibrate(Engine::World& world, int64_t milliseconds);

 private:
  // The world's vibrator, looked up at each pulse: the lookup is a pointer read, and a kept
  // copy would outlive the world that installed it.
  static std::shared_ptr<Engine::Vibrator> vibrator(Engine::World& world);
};

}  // namespace Feedback
