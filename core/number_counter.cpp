#include "core/number_counter.h"

#include <algorithm>
#include <cmath>

#include "core/game_utils.h"

namespace Core {

void NumberCounter::SetValue(int value) {
  UpdateText(value);
  _value = value;
}

void NumberCounter::SetUp(Engine::WorldLabel* text, int value) {
  Text = text;
  UpdateText(value);
  _value = value;
}

void NumberCounter::UpdateText(int newValue) {
  if (_count) StopRoutine(_count);
  _count = StartRoutine(CountText(newValue));
}

Engine::Routine NumberCounter::CountText(int newValue) {
  const Engine::WaitForSeconds wait(1.0f / static_cast<float>(std::max(1, CountFPS)));
  // 64-bit so that a step past a target near the 32-bit limits cannot wrap before the clamp.
  long long previous = _value;
  const long long target = newValue;
  // Fewer than one write per count still takes one step (the clamp lands it on the target).
  const double writes = std::max(1.0, static_cast<double>(Duration) * CountFPS);
  const double change = static_cast<double>(target - previous) / writes;
  const long long step = static_cast<long long>(change < 0 ? std::floor(change) : std::ceil(change));
  if (previous < target) {
    while (true) {
      previous = std::min(previous + step, target);
      Write(previous);
      if (previous == target) break;
      co_await wait;
    }
  } else if (previous > target) {
    while (true) {
      previous = std::max(previous + step, target);
      Write(previous);
      if (previous == target) break;
      co_await wait;
    }
  }
}

void NumberCounter::Write(long long value) {
  if (Engine::WorldLabel* label = Text.get()) label->text = Core::GameUtils::ToKMB(value);
}

}  // namespace Core
