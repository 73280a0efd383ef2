/*
 * Tracks one hold from press to release, cancel or disable. The resting scale is saved at the
 * press and put back by whichever of these ends it.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/widget.h"

namespace Engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  held_ = true;
  restScale_ = transform().localScale();
  transform().setLocalScale(restScale_ * pressedScale);
  OnPress();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  if (!held_) return;
  // Let go before the checks, so the scale is restored even when no click follows.
  EndHold();
  // Judged on the resting rectangle, so the pressed look does not shrink the target.
  Widget* widget = GetComponent<Widget>();
  // Interaction is asked again because a group or the switch may have changed during the hold.
  if (!widget || !widget->TouchRect().Contains(e.position) || !IsInteractable()) return;
  if (const auto& feedback = world().Context<InputSystem>().uiClick) feedback();
  OnClick();
}

void Selectable::OnPointerCancel(const PointerEventData&) {
  if (held_) EndHold();
}

void Selectable::OnDisable() {
  if (held_) EndHold();
}

void Selectable::EndHold() {
  held_ = false;
  transform().setLocalScale(restScale_);
}

}  // namespace Engine
