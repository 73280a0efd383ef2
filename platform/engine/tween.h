// Tweens: timed changes of an object's local position, scale, fill amount, colour or alpha,
// started from code and forgotten (Tween::MoveLocal and friends), with a delay, an easing,
// a loop style and an end action. The editor-style tween components are in tween_component.h.
//
// Timing, for every tween of the engine:
// - Time is game time (World::time().deltaTime), advanced in Phase::Tweens. A tween started
//   during a frame first moves on the next one, so it ends `delay + duration` seconds of game
//   time after it was started, on the first frame that reaches that time (within 1e-6 s).
// - The last frame sets the exact end value, then runs the end action.
// - A tween whose object is inactive in the hierarchy does not advance (it resumes where it
//   was when the object shows again); one whose object is destroyed ends silently.
// - End actions go through World::Guard and may start new tweens on the same object.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component_list.h"
#include "platform/engine/easing.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace Engine {

// The target interfaces. Components that can be tweened implement them; a tween finds its
// target on its own object with GetComponent. A fill, colour or alpha tween whose object has
// no target logs a warning once and only keeps time (its end action still runs), so a chain
// of steps never stalls on a missing target.

// Something shown in part: fill tweens drive it (UI images with a fill amount).
class FillTarget {
 public:
  virtual ~FillTarget() = default;
  virtual float GetFillAmount() const = 0;
  virtual void SetFillAmount(float amount) = 0;
};

// Something tinted: colour tweens drive it, and alpha tweens drive its colour's alpha when
// the object has no AlphaTarget (sprites, labels, images, skeletons).
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

// Something with an alpha of its own (panel groups); alpha tweens prefer it to a ColorTarget.
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

enum class TweenKind { Position, Scale, Fill, Color, Alpha };

enum class LoopStyle {
  Once,      // plays one pass and ends
  Loop,      // every pass starts again from the start value
  PingPong,  // passes go there and back
};

// Up to four floats: x, y, z of a vector, r, g, b, a of a colour, or one fill or alpha.
using TweenValue = std::array<float, 4>;

struct TweenState;

// A started tween, as its starter sees it: set the delay, easing, loops and end action right
// after starting it. Once the tween has ended or been replaced, every call does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Easing easing);
  // `passes` passes in this style; -1 loops forever (and never runs the end action).
  TweenHandle& SetLoops(int passes, LoopStyle style = LoopStyle::Loop);
  // Replaces the end action.
  TweenHandle& OnComplete(std::function<void()> action);
  // Ends the tween where it is, without its end action.
  void Kill();
  bool IsActive() const;

 private:
  std::weak_ptr<TweenState> state_;
};

// Fire-and-forget tweens. Starting one replaces (kills, end action and all) a tween of the
// same kind still running or waiting on the same object. The start value is read when the
// tween starts moving, after its delay.
class Tween {
 public:
  static TweenHandle MoveLocal(Object& object, Vec3 to, float duration);
  static TweenHandle ScaleTo(Object& object, Vec3 to, float duration);
  static TweenHandle FillTo(Object& object, float to, float duration);
  static TweenHandle ColorTo(Object& object, Color to, float duration);
  static TweenHandle AlphaTo(Object& object, float to, float duration);

  // Ends the object's tween of this kind (or all of them) without end actions.
  static void Kill(Object& object, TweenKind kind);
  static void KillAll(Object& object);
  static bool IsTweening(Object& object, TweenKind kind);
};

class TweenComponent;

// Runs every tween of a world, in Phase::Tweens: the fire-and-forget ones first, in the
// order they were started, then the enabled tween components, in the order they were enabled.
class TweenSystem : public System {
 public:
  static constexpr Phase kPhase = Phase::Tweens;
  explicit TweenSystem(World& world);
  ~TweenSystem() override;

  TweenHandle Start(Object& object, TweenKind kind, TweenValue to, float duration);
  void Kill(const Object& object, TweenKind kind);
  void KillAll(const Object& object);
  bool IsTweening(const Object& object, TweenKind kind) const;
  int runningCount() const;

  void Register(TweenComponent* component);
  void Unregister(const TweenComponent* component);

  void Tick(World& world) override;

  // Reading and writing a kind of value on an object, shared with the tween components.
  // Both return whether the object has a target for the kind; without one, Read leaves
  // `value` as it is and Write does nothing.
  static bool Read(Object& object, TweenKind kind, TweenValue& value);
  static bool Write(Object& object, TweenKind kind, const TweenValue& value);
  static TweenValue Blend(const TweenValue& from, const TweenValue& to, float t);
  static const char* KindName(TweenKind kind);

 private:
  void Advance(TweenState& tween, double dt);
  void Finish(TweenState& tween);

  World& world_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
  ComponentList<TweenComponent> components_;
};

// Waits in a routine (`co_await TweenEnd(Tween::MoveLocal(...))`) for the tween to reach its
// end. It takes the tween's end action. A tween killed or replaced before its end never ends.
WaitForCallback TweenEnd(TweenHandle tween);

}  // namespace Engine
