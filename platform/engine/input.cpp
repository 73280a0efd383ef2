/*
 * Turns queued pointer events into calls on the one handler that took the press, and runs the
 * newest usable back handler. Push queues events; Tick drains them, decides whether each event's
 * source may drive the pointer, and calls Press, Move, Release or Cancel. Press picks the target
 * through HitTest and the later calls reach it through Send, so down_, source_, pressed_ and
 * pressedComponent_ describe one press and must change together. pressed_ is a raw pointer, to be
 * used only after the Ref beside it has been checked.
 */
#include "platform/engine/input.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"

namespace Engine {
namespace {

// The first enabled pointer handler among an object's components.
PointerHandler* HandlerOn(const Object& object) {
  // The cast goes sideways from Component to PointerHandler and gives null for a component that
  // takes no pointer. With several handlers on one object, component order decides.
  for (auto& c : object.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) return h;
  return nullptr;
}

bool WorldToScreen(World& world, Vec3 point, Vec2& screen) {
  Camera* cam = Camera::main(world);
  if (!cam) {
    Log::Error("Pointer input at a world point needs a main camera");
    return false;
  }
  screen = cam->WorldToScreenPoint(point).xy();
  return true;
}

}  // namespace

void InputSystem::OnBack(Object& owner, std::function<void()> handler) {
  // Appended, so the newest is last and Tick searches from the back. The Ref does not keep the
  // owner alive.
  backHandlers_.push_back({Ref<Object>(&owner), std::move(handler)});
}

void InputSystem::Tick(World&) {
  if (backPending_) {
    // Cleared first, so a PushBack from inside the handler waits for the next Tick. It is a flag,
    // so several back presses between two Ticks count as one.
    backPending_ = false;
    while (!backHandlers_.empty() && !backHandlers_.back().owner) backHandlers_.pop_back();
    // A dead owner's entry lying under a live one is still in the list, and an inactive owner
    // keeps its entry for later, so both are passed over here.
    for (auto it = backHandlers_.rbegin(); it != backHandlers_.rend(); ++it) {
      Object* owner = it->owner.get();
      if (!owner || !owner->activeInHierarchy()) continue;
      std::function<void()> handler = it->handler;  // the handler may add or drop handlers
      handler();
      break;
    }
  }
  // A frame that already carried a press or a move while held needs no extra drag.
  bool dragged = false;
  while (!queue_.empty()) {
    PointerInput input = queue_.front();
    // Popped before dispatch, so a handler may Push: its event joins the end and is handled by
    // this same loop.
    queue_.pop_front();
    // While a source holds the pointer, the others' events are not its concern.
    const bool holder = down_ && input.source == source_;
    switch (input.action) {
      case PointerAction::Press:
        if (down_) {
          if (holder)
            Release(position_);  // a release went missing: end that press first
          else if (PressHolds())
            break;  // a second finger (or the mouse) during a drag
          else
            Cancel();  // the finger resting on nothing gives way
        }
        source_ = input.source;
        Press(input.position);
        dragged = true;
        break;
      case PointerAction::Move:
        // With nothing held, a move from any source is a hover: it updates position_ and calls no
        // handler.
        if (down_ && !holder) break;
        if (down_) dragged = true;
        Move(input.position);
        break;
      case PointerAction::Release:
        if (down_ && !holder) break;
        Release(input.position);
        break;
      case PointerAction::Cancel:
        if (holder) Cancel();
        break;
    }
  }
  // Example: a press in frame 1 sends only the down; frame 2 without input sends one drag with
  // zero delta; frame 3 with two moves sends two drags and no extra one.
  if (down_ && !dragged) Send(&PointerHandler::OnPointerDrag, "OnPointerDrag", {});
}

void InputSystem::Press(Vec2 screen) {
  Vec2 delta = screen - position_;
  position_ = pressPosition_ = screen;
  down_ = true;
  pressed_ = HitTest(screen);
  pressedComponent_ = dynamic_cast<Component*>(pressed_);
  // Without a Component there is no Ref to tell when the handler dies, so it is dropped. down_
  // stays true with no target, and PressHolds then lets another source take over.
  if (!pressedComponent_) pressed_ = nullptr;
  Send(&PointerHandler::OnPointerDown, "OnPointerDown", delta);
}

void InputSystem::Move(Vec2 screen) {
  Vec2 delta = screen - position_;
  position_ = screen;
  if (down_) Send(&PointerHandler::OnPointerDrag, "OnPointerDrag", delta);
}

void InputSystem::Release(Vec2 screen) {
  Vec2 delta = screen - position_;
  position_ = screen;
  if (!down_) return;
  // Sent before the fields are cleared, because Send reads them; pointerDown() is still true
  // inside OnPointerUp.
  Send(&PointerHandler::OnPointerUp, "OnPointerUp", delta);
  down_ = false;
  pressed_ = nullptr;
  pressedComponent_.reset();
}

// Ends the press at the last known position; the position carried by a Cancel event is not used.
void InputSystem::Cancel() {
  Send(&PointerHandler::OnPointerCancel, "OnPointerCancel", {});
  down_ = false;
  pressed_ = nullptr;
  pressedComponent_.reset();
}

bool InputSystem::PressHolds() const {
  const Component* owner = pressedComponent_.get();
  // The Ref is tested first, since pressed_ dangles once its component is freed.
  return owner && !owner->gameObject().destroying() && pressed_->KeepsPointer();
}

void InputSystem::Send(Callback callback, const char* where, Vec2 delta) {
  Component* owner = pressedComponent_.get();
  if (!owner || owner->gameObject().destroying()) return;
  PointerHandler* handler = pressed_;
  PointerEventData data{position_, pressPosition_, delta};
  world_.Guard(owner, where, [&] { (handler->*callback)(data); });
}

PointerHandler* InputSystem::HitTest(Vec2 screen) {
  PointerHandler* hit = nullptr;
  // Whatever the UI returns wins, so a widget that only blocks still hides the colliders behind
  // it. hit stays null if the callback gives no answer, and the world is tried.
  if (uiHitTest) world_.Guard("UI hit test", [&] { hit = uiHitTest(screen); });
  return hit ? hit : WorldHitTest(screen);
}

PointerHandler* InputSystem::WorldHitTest(Vec2 screen) const {
  Camera* cam = Camera::main(world_);
  if (!cam) return nullptr;
  Vec2 point = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
  // The filter makes colliders without an enabled handler transparent to the pointer: a press goes
  // through them to the topmost one that has a handler.
  BoxCollider* top = world_.Context<ColliderRegistry>().Topmost(
      point, Physics::kAllLayers, [](const BoxCollider& c) { return HandlerOn(c.gameObject()) != nullptr; });
  return top ? HandlerOn(top->gameObject()) : nullptr;
}

Vec2 PointerScreenPosition(World& world) { return world.Context<InputSystem>().pointerPosition(); }

// No source is given here or in the helpers below, so they all act as the mouse: while a finger
// holds the pointer, their moves, releases and cancels are ignored.
void PressAtScreen(World& world, Vec2 screen) { world.Context<InputSystem>().Push({PointerAction::Press, screen}); }
void MoveToScreen(World& world, Vec2 screen) { world.Context<InputSystem>().Push({PointerAction::Move, screen}); }
void ReleaseAtScreen(World& world, Vec2 screen) {
  world.Context<InputSystem>().Push({PointerAction::Release, screen});
}

void CancelPointer(World& world) {
  InputSystem& input = world.Context<InputSystem>();
  input.Push({PointerAction::Cancel, input.pointerPosition()});
}

bool PressAtWorld(World& world, Vec3 point) {
  Vec2 screen;
  if (!WorldToScreen(world, point, screen)) return false;
  PressAtScreen(world, screen);
  return true;
}

bool MoveToWorld(World& world, Vec3 point) {
  Vec2 screen;
  if (!WorldToScreen(world, point, screen)) return false;
  MoveToScreen(world, screen);
  return true;
}

bool ReleaseAtWorld(World& world, Vec3 point) {
  Vec2 screen;
  if (!WorldToScreen(world, point, screen)) return false;
  ReleaseAtScreen(world, screen);
  return true;
}

void DragScreen(World& world, Vec2 from, Vec2 to, int steps, float dt) {
  PressAtScreen(world, from);
  world.Step(dt);
  // A count of zero or less sends no moves, and the release then carries the whole distance as its
  // delta.
  int n = std::max(steps, 0);
  for (int i = 1; i <= n; ++i) {
    // With 4 steps from x = 0 to x = 100 the moves land on 25, 50, 75 and 100; i starts at 1
    // because the press already stands at the start.
    float t = static_cast<float>(i) / n;
    MoveToScreen(world, from + (to - from) * t);
    world.Step(dt);
  }
  ReleaseAtScreen(world, to);
  world.Step(dt);
}

bool DragWorld(World& world, Vec3 from, Vec3 to, int steps, float dt) {
  Vec2 a, b;
  // Both ends are converted before the first frame runs, so a camera that moves during the drag
  // does not shift the target.
  if (!WorldToScreen(world, from, a) || !WorldToScreen(world, to, b)) return false;
  DragScreen(world, a, b, steps, dt);
  return true;
}

}  // namespace Engine
