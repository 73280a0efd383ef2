#include "feedback/vibration_controller.h"

#include "core/game_data.h"
#include "platform/services/services.h"
#include "platform/world.h"

namespace Controller {

std::shared_ptr<Engine::Vibrator> VibrationController::vibrator() {
  return Engine::ServicesOf(Engine::World::Current()).vibrator;
}

void VibrationController::Vibrate(int64_t milliseconds) {
  if (!Data::GameData::Vibration()) return;
  if (auto device = vibrator()) device->Vibrate(milliseconds);
}

}  // namespace Controller
