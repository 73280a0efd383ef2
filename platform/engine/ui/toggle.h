// An on/off switch: a click flips it; every change of value, by click or by SetIsOn,
// reaches the onValueChanged listeners. Its graphic object is shown while it is on.
#pragma once

#include "platform/engine/live.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_event.h"

namespace Engine {

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // For showing a saved value without treating it as the player's change.
  void SetIsOnWithoutNotify(bool on);

  Object* graphic() const { return graphic_.get(); }
  void setGraphic(Object* graphic);

 protected:
  void OnClick() override { SetIsOn(!isOn_); }

 private:
  void ShowGraphic();
  bool isOn_ = false;
  Ref<Object> graphic_;
};

}  // namespace Engine
