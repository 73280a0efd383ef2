// A widget the player drags with the pointer. While it moves it stays under its origin
// (the parent it had when the drag began). On release the drop container under the
// pointer, on the item's canvas and outside the item, decides where it ends up: a release
// handler set by the game applies its own rules, the default one below applies otherwise.
#pragma once

#include <functional>

#include "platform/engine/input.h"
#include "platform/engine/live.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/ui_event.h"

namespace Engine {

class DropContainer;

class DragDropItem : public Component, public PointerHandler {
 public:
  // found: the container under the pointer (enabled or not), or nullptr over nothing.
  using ReleaseHandler = std::function<void(DragDropItem& item, DropContainer* found, Object* origin)>;

  // true when a drag starts, after the item has set itself up; false as the very last
  // step of a release, once the item sits where it landed.
  UiEvent<bool> onDragAction;
  // Raised during a release for the object the drop concerns, with the item. The default
  // handler raises it for the accepting container's object, or for the origin.
  UiEvent<Object*, DragDropItem*> OnDone;
  // Empty: DefaultRelease.
  ReleaseHandler releaseHandler;
  // How far (screen pixels) the pointer must move from the press before the drag starts.
  float dragThreshold = 10;

  bool dragging() const { return dragging_; }
  Object* origin() const { return origin_.get(); }

  // The moves release handlers are made of.
  // Into the container's target, keeping local x and y, local z 0.
  void MoveInto(DropContainer& container);
  // Back under the origin, where the item was when the drag began.
  void ReturnToOrigin();
  // An enabled container takes the item; otherwise it goes back to its origin.
  void DefaultRelease(DropContainer* found);

  // The drop container for a release at a screen point: the nearest one on the widget
  // under the point or above it, on this item's canvas, ignoring the item itself.
  DropContainer* FindContainerAt(Vec2 screen) const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  // A drag taken away by the system ends as a release over nothing: under the game's rules
  // the item goes back where it came from.
  void OnPointerCancel(const PointerEventData& e) override;

 protected:
  // A drag cut short by the item being switched off ends without a drop or notification.
  void OnDisable() override;

 private:
  bool CanDrag() const;
  void BeginDrag(const PointerEventData& e);
  void Follow(Vec2 screen);
  void Release(DropContainer* found);
  Vec2 PointerInOrigin(Vec2 screen) const;

  bool pressed_ = false;
  bool dragging_ = false;
  Ref<Object> origin_;
  Vec3 startLocal_;
  Vec2 grabOffset_;  // from the pointer to the item's position, in the origin's space
};

}  // namespace Engine
