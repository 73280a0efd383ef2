// The vibrator on this machine: a pulse is logged, and handed to a rumble device when the
// backend gives one (a game controller's rumble, say).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/services/native_bridge.h"

namespace Engine {

class LocalVibrator : public Vibrator {
 public:
  using Rumble = std::function<void(int64_t milliseconds)>;
  explicit LocalVibrator(Rumble rumble = {}) : rumble_(std::move(rumble)) {}

  void Vibrate(int64_t milliseconds) override;
  // The backend's rumble, once it has found a device; an empty one goes back to logging only.
  void SetRumble(Rumble rumble) { rumble_ = std::move(rumble); }

 private:
  Rumble rumble_;
};

}  // namespace Engine
