/*
 * Jolts the camera by a fresh random offset each frame for `duration` seconds, and does nothing at
 * all when the vibration setting is off.
 */
#include "characters/camera_shake.h"

#include "core/game_data.h"

namespace Character {

void CameraShake::StartShake() {
  if (!Data::GameData::Of(world()).Vibration()) return;
  cache = StartRoutine(Shake());
}

Engine::Routine CameraShake::Shake() {
  const Engine::Vec3 origin = transform().localPosition();
  float elapsed = 0;
  while (elapsed < duration) {
    float u = world().random().Range(-1.0f, 1.0f), v = world().random().Range(-1.0f, 1.0f);
    transform().setLocalPosition(transform().localPosition() + Engine::Vec3(u * magnitude, v * magnitude, -10));
    elapsed += world().time().deltaTime;
    co_await Engine::NextFrame{};
  }
  // The offsets add up, so only the saved start undoes them.
  transform().setLocalPosition(origin);
}

}  // namespace Character
