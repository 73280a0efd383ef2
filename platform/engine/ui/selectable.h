// What buttons and toggles share: the interactable switch, and the click rule (a press
// and a release both over the widget, with interaction allowed at both moments). The press
// itself is told apart for controls that act the moment the finger lands.
#pragma once

#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace Engine {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // Multiplies the colours of this element and everything below it while it cannot be used.
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  // Local scale factor while held (1: no pressed look).
  float pressedScale = 1;

  // Interactable, enabled, on an active object, and no group above it forbids interaction.
  bool IsInteractable() const;
  bool held() const { return held_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  // No click: the control only lets go.
  void OnPointerCancel(const PointerEventData& e) override;

 protected:
  virtual void OnClick() = 0;
  // A press that starts a hold, before any release.
  virtual void OnPress() {}
  void OnDisable() override;

 private:
  void EndHold();
  bool held_ = false;
  Vec3 restScale_;
};

}  // namespace Engine
