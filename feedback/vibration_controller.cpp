/*
 * Sends a pulse to the world's vibrator once the Vibration setting allows it.
 */
#include "feedback/vibration_controller.h"

#include "core/game_data.h"
#include "platform/engine/services/services.h"
#include "platform/engine/world.h"

namespace Feedback {

std::shared_ptr<Engine::Vibrator> VibrationController::vibrator(Engine::World& world) {
  return Engine::ServicesOf(world).vibrator;
}

void VibrationController::Vibrate(Engine::World& world, int64_t milliseconds) {
  if (!Data::GameData::Of(world).Vibration()) return;
  // A world without a vibrator gives null here, and the pulse is silently dropped.
  if (auto device = vibrator(world)) device->Vibrate(milliseconds);
}

}  // namespace Feedback
