// Pointer input: one pointer (mouse or a finger) in screen pixels, origin lower left.
// Presses go to the topmost UI widget under the pointer, else to the world collider
// under it (through the main camera); drags and the release go to whoever got the press.
#pragma once

#include <deque>
#include <functional>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/world.h"

namespace Engine {

struct PointerEventData {
  Vec2 position;       // screen pixels
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // movement since the previous event
};

// Implemented by components that receive the pointer (world objects with a collider,
// and UI widgets).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
};

enum class PointerAction { Press, Move, Release };

struct PointerInput {
  PointerAction action;
  Vec2 position;
};

class InputSystem : public System {
 public:
  static constexpr Phase kPhase = Phase::Input;
  explicit InputSystem(World& world) : world_(world) {}

  // Backends (or tests) feed pointer input; it is dispatched at the next frame's input phase.
  void Push(PointerInput input) { queue_.push_back(input); }
  Vec2 pointerPosition() const { return position_; }
  bool pointerDown() const { return down_; }

  // The UI toolkit installs its hit test here: the topmost widget under a screen point.
  std::function<PointerHandler*(Vec2)> uiHitTest;

  void Tick(World& world) override;

 private:
  PointerHandler* WorldHitTest(Vec2 screen) const;
  World& world_;
  std::deque<PointerInput> queue_;
  Vec2 position_;
  Vec2 pressPosition_;
  bool down_ = false;
  Ref<Component> pressedComponent_;
  PointerHandler* pressed_ = nullptr;
};

// The pointer's screen position in the current world.
Vec2 PointerScreenPosition();

}  // namespace Engine
