// A push button: clicks (press and release over it) reach the onClick listeners while it
// is interactable; it shrinks a little while held. onPress hears the finger land on it (a
// click follows only if the release is over it too). Shown or hidden through its object.
#pragma once

#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_event.h"

namespace Engine {

class Button : public Selectable {
 public:
  Button() { pressedScale = 0.95f; }
  UiEvent<> onClick;
  UiEvent<> onPress;

 protected:
  void OnClick() override { onClick.Invoke(); }
  void OnPress() override { onPress.Invoke(); }
};

}  // namespace Engine
