// Pointer input: one pointer (mouse or a finger) in screen pixels, origin lower left.
// Presses go to the topmost UI widget under the pointer, else to the world collider
// under it (through the main camera); drags and the release go to whoever got the press.
// While the pointer is held, the pressed handler hears a drag every frame, moved or not.
//
// Which device drives the pointer is decided here, for every backend: the source whose press
// holds it (the mouse or one finger) drives it until it lifts or is cancelled, and the others'
// events are ignored meanwhile, unless that press landed on nothing that takes the pointer
// (a finger resting on the sky, or on a surface that only blocks): then the next press from
// another source takes the pointer over and the resting finger is forgotten.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace Engine {

struct PointerEventData {
  Vec2 position;       // screen pixels
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // movement since the previous event
};

// Implemented by components that receive the pointer (world objects with a collider,
// and UI widgets). A handler that is not a Component never receives anything.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // The system took the touch away (a call, the notification shade): the press ends without
  // a release, so nothing it started may count as done; put back what the press moved.
  virtual void OnPointerCancel(const PointerEventData&) {}
  // False for a handler that only stops a press from falling through: a press held by it
  // lets another finger take the pointer over.
  virtual bool KeepsPointer() const { return true; }
};

enum class PointerAction { Press, Move, Release, Cancel };

// The device an event comes from: the mouse, or one finger by the id its backend gives it.
struct PointerSource {
  bool finger = false;
  std::int64_t id = 0;
  static PointerSource Mouse() { return {}; }
  static PointerSource Finger(std::int64_t id) { return {true, id}; }
  bool operator==(const PointerSource&) const = default;
};

struct PointerInput {
  PointerAction action;
  Vec2 position;
  PointerSource source{};
};

class InputSystem : public System {
 public:
  static constexpr Phase kPhase = Phase::Input;
  explicit InputSystem(World& world) : world_(world) {}

  // Backends (or tests) feed pointer input from every source, translated to screen pixels;
  // it is dispatched at the next frame's input phase, which decides which source drives.
  void Push(PointerInput input) { queue_.push_back(input); }
  Vec2 pointerPosition() const { return position_; }
  bool pointerDown() const { return down_; }

  // The UI toolkit installs its hit test here: the topmost widget under a screen point.
  std::function<PointerHandler*(Vec2)> uiHitTest;
  // What every button and toggle does on a click before its own action (the game's click
  // sound), so no screen can forget it.
  std::function<void()> uiClick;

  // The back key (Esc in a window, a phone's back button): taken at the next input phase by
  // the newest handler whose owner is still alive and active; nothing happens without one.
  void PushBack() { backPending_ = true; }
  void OnBack(Object& owner, std::function<void()> handler);

  // Dispatches the queued input in order, then the held pointer's per-frame drag.
  void Tick(World& world) override;

 private:
  using Callback = void (PointerHandler::*)(const PointerEventData&);
  PointerHandler* WorldHitTest(Vec2 screen) const;
  PointerHandler* HitTest(Vec2 screen);
  void Press(Vec2 screen);
  void Move(Vec2 screen);
  void Release(Vec2 screen);
  void Cancel();
  // The press in progress holds the pointer against other sources.
  bool PressHolds() const;
  // Calls the pressed handler unless its component has been destroyed meanwhile.
  void Send(Callback callback, const char* where, Vec2 delta);
  World& world_;
  std::deque<PointerInput> queue_;
  Vec2 position_;
  Vec2 pressPosition_;
  bool down_ = false;
  PointerSource source_;  // who holds the pointer while down_
  Ref<Component> pressedComponent_;
  struct BackHandler {
    Ref<Object> owner;
    std::function<void()> handler;
  };
  std::vector<BackHandler> backHandlers_;
  bool backPending_ = false;
  PointerHandler* pressed_ = nullptr;
};

// The pointer's screen position in `world`.
Vec2 PointerScreenPosition(World& world);

// Pointer input fed by hand (tests, the simulator): queued for the next frame's input phase.
void PressAtScreen(World& world, Vec2 screen);
void MoveToScreen(World& world, Vec2 screen);
void ReleaseAtScreen(World& world, Vec2 screen);
void CancelPointer(World& world);
// The same at world points, seen through the main camera; false (and nothing queued) without one.
bool PressAtWorld(World& world, Vec3 point);
bool MoveToWorld(World& world, Vec3 point);
bool ReleaseAtWorld(World& world, Vec3 point);

// A whole gesture, one event per frame of dt: press at `from`, `steps` even moves ending at
// `to`, then the release there. Runs steps + 2 frames.
void DragScreen(World& world, Vec2 from, Vec2 to, int steps, float dt = 1.0f / 60);
bool DragWorld(World& world, Vec3 from, Vec3 to, int steps, float dt = 1.0f / 60);

}  // namespace Engine
