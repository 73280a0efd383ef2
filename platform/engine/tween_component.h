// Tween components: a tween configured in content and living on its object (the needle that
// sweeps a bar, a panel's entrance, a highlight that pulses, a fade overlay).
//
// A tween component plays while it is enabled and its object is active; disabling it stops it
// where it is, enabling it again goes on from there. Content that wants one idle until played
// creates it disabled. The tween factor runs from 0 (the `from` value) to 1 (the `to` value):
// PlayForward runs it towards 1, PlayReverse towards 0. A Once tween that reaches its end sets
// the exact end value, disables itself, then runs its finished callbacks; Loop and PingPong
// tweens never finish. The delay is waited once per play, after ResetToBeginning or the first
// enabling. Timing is that of tween.h (game time, a tween enabled during a frame first moves on
// the next one). These run beside the fire-and-forget tweens of the same object, which never
// replace them.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/easing.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/tween.h"

namespace Engine {

class TweenComponent : public Component {
 public:
  float duration = 1;  // seconds of one pass
  float delay = 0;     // seconds before the first pass of a play
  Easing easing;
  LoopStyle style = LoopStyle::Once;
  // Run, in order, each time a Once tween reaches its end.
  std::vector<std::function<void()>> onFinished;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Sets the direction and enables the component; the factor stays where it is.
  void Play(bool forward);
  // Back to the start of the current direction (factor 0 forward, 1 in reverse), the delay to
  // be waited again, and the start value shown at once.
  void ResetToBeginning();
  // Jumps to a factor in [0, 1] and shows its value.
  void SetTweenFactor(float factor);

  float tweenFactor() const { return static_cast<float>(factor_); }
  bool playingForward() const { return direction_ > 0; }

  // One frame of the tween system: advances by dt unless enabled during `frame`.
  void Advance(float dt, long frame);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Shows the value at an eased factor (0: from, 1: to; easings may overshoot).
  virtual void Apply(float easedFactor) = 0;

 private:
  void Show();

  double factor_ = 0;
  int direction_ = 1;
  double delayLeft_ = -1;  // < 0: not yet armed for this play
  bool moving_ = false;
  long holdFrame_ = -1;
  TweenSystem* system_ = nullptr;
};

// Moves the object's local position (or its world position with worldSpace).
class PositionTween : public TweenComponent {
 public:
  Vec3 from;
  Vec3 to;
  bool worldSpace = false;

 protected:
  void Apply(float t) override;
};

class ScaleTween : public TweenComponent {
 public:
  Vec3 from{1, 1, 1};
  Vec3 to{1, 1, 1};

 protected:
  void Apply(float t) override;
};

// Drives the FillTarget on the same object.
class FillTween : public TweenComponent {
 public:
  float from = 0;
  float to = 1;

 protected:
  void Apply(float t) override;

 private:
  bool warned_ = false;
};

// Drives the ColorTarget on the same object.
class ColorTween : public TweenComponent {
 public:
  Color from{1, 1, 1, 1};
  Color to{1, 1, 1, 1};

 protected:
  void Apply(float t) override;

 private:
  bool warned_ = false;
};

// Drives the AlphaTarget on the same object, else the alpha of its ColorTarget.
class AlphaTween : public TweenComponent {
 public:
  float from = 0;
  float to = 1;

 protected:
  void Apply(float t) override;

 private:
  bool warned_ = false;
};

}  // namespace Engine
