// The shared wait cache: one reusable wait object per duration, kept for the whole run.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/engine/routine.h"

namespace Core {

class Yield {
 public:
  // The cached wait of exactly `time` seconds of game time (created on first use).
  static const Engine::WaitForSeconds& GetTime(float time);
  // The shared 0.5 s wait.
  static const Engine::WaitForSeconds& Wait05();

 private:
  static std::unordered_map<float, std::unique_ptr<Engine::WaitForSeconds>>& Table();
};

}  // namespace Core
