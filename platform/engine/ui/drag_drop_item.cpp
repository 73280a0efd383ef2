/*
 * Runs a drag as a small state machine: a press arms it, movement past the threshold begins it,
 * and a release or cancel closes it. Begin records the parent, position and grab offset that
 * following and returning rely on. The release handler or the default rule then decides the new
 * parent, and listeners hear the end last.
 */
#include "platform/engine/ui/drag_drop_item.h"

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/drop_container.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/ui_tree.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

namespace Engine {

void DragDropItem::MoveInto(DropContainer& container) {
  Object& target = container.target();
  gameObject().SetParent(&target);
  Vec3 p = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, 0});
}

void DragDropItem::ReturnToOrigin() {
  Object* home = origin_.get();
  // The origin may have gone during the drag; the item then stays where it is.
  if (!home) return;
  gameObject().SetParent(home);
  transform().setLocalPosition(startLocal_);
}

void DragDropItem::DefaultRelease(DropContainer* found) {
  if (found && found->enabled()) {
    // A disabled container is still found, but here it counts as a miss and the item goes home.
    MoveInto(*found);
    OnDone.Invoke(&found->gameObject(), this);
    return;
  }
  ReturnToOrigin();
  OnDone.Invoke(origin_.get(), this);
}

DropContainer* DragDropItem::FindContainerAt(Vec2 screen) const {
  UiCanvas* canvas = UiCanvas::Of(gameObject());
  if (!canvas) return nullptr;
  // The item is left out of the raycast, since it sits under the pointer and would hide what lies
  // below.
  Widget* surface = UiRaycast(world(), screen, RaycastFor::Drop, canvas, &gameObject());
  for (Object* o = surface ? &surface->gameObject() : nullptr; o; o = o->parent()) {
    if (auto* container = o->GetComponent<DropContainer>()) return container;
    // Stops after the canvas's own object, so a container there can match but one above it cannot.
    if (o == &canvas->gameObject()) break;
  }
  return nullptr;
}

bool DragDropItem::CanDrag() const {
  return isActiveAndEnabled() && gameObject().parent() && UiCanvas::Of(gameObject()) &&
         GroupsAllowInteraction(gameObject());
}

void DragDropItem::OnPointerDown(const PointerEventData&) { pressed_ = CanDrag(); }

void DragDropItem::OnPointerDrag(const PointerEventData& e) {
  if (!pressed_) return;
  if (!dragging_) {
    Vec2 moved = e.position - e.pressPosition;
    // Squared lengths avoid a root: at threshold 10, a move of (6, 8) gives 100, not less than
    // 100, and starts the drag.
    if (moved.x * moved.x + moved.y * moved.y < dragThreshold * dragThreshold) return;
    BeginDrag(e);
  }
  Follow(e.position);
}

void DragDropItem::OnPointerUp(const PointerEventData& e) {
  pressed_ = false;
  if (!dragging_) return;
  dragging_ = false;  // the container is looked for with the item back in its canvas's order
  Release(FindContainerAt(e.position));
}

void DragDropItem::OnPointerCancel(const PointerEventData&) {
  pressed_ = false;
  if (dragging_) Release(nullptr);
}

void DragDropItem::OnDisable() {
  pressed_ = false;
  dragging_ = false;
}

void DragDropItem::BeginDrag(const PointerEventData& e) {
  origin_ = gameObject().parent();
  startLocal_ = transform().localPosition();
  // Measured from the press point, not the current one, so the item does not jump by the threshold
  // distance. Item at 50, press at 30: offset 20, and a pointer at 45 puts it at 65.
  grabOffset_ = startLocal_.xy() - PointerInOrigin(e.pressPosition);
  dragging_ = true;
  onDragAction.Invoke(true);
}

void DragDropItem::Follow(Vec2 screen) {
  if (!origin_) return;
  Vec2 p = PointerInOrigin(screen) + grabOffset_;
  transform().setLocalPosition({p.x, p.y, transform().localPosition().z});
}

void DragDropItem::Release(DropContainer* found) {
  dragging_ = false;
  Object* from = origin_.get();
  // A failing game rule must not leave the drag half finished: the closing steps still run.
  world().Guard("drag release", [&] {
    if (releaseHandler)
      releaseHandler(*this, found, from);
    else
      DefaultRelease(found);
  });
  // From here origin() names the parent the item ended up under, whichever rule ran.
  origin_ = gameObject().parent();
  onDragAction.Invoke(false);
}

Vec2 DragDropItem::PointerInOrigin(Vec2 screen) const {
  UiCanvas* canvas = UiCanvas::Of(gameObject());
  Object* home = origin_.get();
  if (!canvas || !home) return {};
  return CanvasToLocal(*home, canvas->ScreenToReference(screen));
}

}  // namespace Engine
