// The one animated number label of a level: counts a board label from the last value it was
// given to the new one, a few steps a second, so every stat change reads as a tally.
#pragma once

#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/routine.h"

namespace Core {

class NumberCounter : public Engine::Component {
 public:
  Engine::Ref<Engine::WorldLabel> Text;  // the label being counted now
  int CountFPS = 30;                     // label writes per second while counting
  float Duration = 1;                    // seconds one count takes

  // The last target value. Writing it counts the current label to the new value.
  int Value() const { return _value; }
  void SetValue(int value);

  // Moves the counter onto `text` and counts it from the last target to `value`; a count
  // still running on the previous label stops there.
  void SetUp(Engine::WorldLabel* text, int value);
  // Stops a running count and starts one to `newValue`; its first write happens at once.
  void UpdateText(int newValue);
  Engine::Routine CountText(int newValue);

 private:
  void Write(long long value);

  int _value = 0;
  Engine::RoutineHandle _count;
};

}  // namespace Core
