/*
 * Builds each wait on first request and hands out references to it; the function-local statics
 * that own them live until the program ends.
 */
#include "core/yield.h"

namespace Core {

std::unordered_map<float, std::unique_ptr<Engine::WaitForSeconds>>& Yield::Table() {
  static std::unordered_map<float, std::unique_ptr<Engine::WaitForSeconds>> table(500);
  return table;
}

const Engine::WaitForSeconds& Yield::GetTime(float time) {
  auto& table = Table();
  auto it = table.find(time);
  // Matches the exact float, so nearly equal durations get separate waits.
  if (it == table.end()) it = table.emplace(time, std::make_unique<Engine::WaitForSeconds>(time)).first;
  return *it->second;
}

const Engine::WaitForSeconds& Yield::Wait05() {
  static const Engine::WaitForSeconds wait(0.5f);
  return wait;
}


}  // namespace Core
