// A push button: clicks (press and release over it) reach the onClick listeners while it
// is interactable; it shrinks a little while held. Shown or hidden through its object.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace Engine {

class Button : public Selectable {
 public:
  Button() { pressedScale = 0.95f; }
  UiEvent<> onClick;

 protected:
  void OnClick() override { onClick.Invoke(); }
};

}  // namespace Engine
