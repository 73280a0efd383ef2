// A short random shake of the camera on every landed blow, when vibration is on.
#pragma once

#include "platform/engine/world.h"

namespace Character {

class CameraShake : public Engine::Component {
 public:
  float duration = 0.15f;
  float magnitude = 0.12f;
  Engine::RoutineHandle cache;

  void StartShake();

 private:
  Engine::Routine Shake();
};

}  // namespace Character
