/*
 * Logs the length of each pulse, then passes it to the rumble callback if one is set.
 */
#include "platform/outside/local/local_vibrator.h"

#include <string>

#include "platform/engine/log.h"

namespace Engine {

void LocalVibrator::Vibrate(int64_t milliseconds) {
  Log::Debug("Vibrate " + std::to_string(milliseconds) + " ms");
  if (rumble_) rumble_(milliseconds);
}

}  // namespace Engine
