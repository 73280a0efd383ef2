/*
 * Keeps the value and its graphic in step.
 */
#include "platform/engine/ui/toggle.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Updated before the listeners run, so they read the new value.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::setGraphic(Object* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Object* g = graphic_.get()) g->SetActive(isOn_);
}

}  // namespace Engine
