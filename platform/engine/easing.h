// Easing curves shared by tweens and rig keyframes: the usual named shapes and a custom
// curve given as sampled (time, value) keys.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,  // overshoots the end a little, then settles
  InOutBack,
  OutElastic,
  Curve,  // an AnimationCurve (see Easing)
};

struct CurveKey {
  float time = 0;
  float value = 0;
};

// A custom easing: value against time, straight lines between the keys. Before the first
// key and after the last the curve stays flat. An empty curve is the identity.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  }

  const std::vector<CurveKey>& keys() const { return keys_; }

  float Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float time, const CurveKey& k) { return time < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1;
    return a.value + (b.value - a.value) * f;
  }

 private:
  std::vector<CurveKey> keys_;
};

// The named shape at t in [0, 1]; every shape gives 0 at 0 and 1 at 1. Ease::Curve has no
// curve here and reads as linear.
inline float EaseValue(Ease ease, float t) {
  constexpr float kPi = 3.14159265358979f;
  constexpr float kBack = 1.70158f;  // the customary overshoot of the back shapes
  constexpr float kBackInOut = kBack * 1.525f;
  switch (ease) {
    case Ease::Linear:
    case Ease::Curve:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) return (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
      float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::OutElastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    }
  }
  return t;
}

// An easing as content sets it: a named shape, or a custom curve.
struct Easing {
  Ease ease = Ease::Linear;
  std::shared_ptr<const AnimationCurve> curve;  // read when ease is Ease::Curve

  Easing() = default;
  Easing(Ease e) : ease(e) {}  // implicit on purpose: a named shape is an easing
  explicit Easing(std::shared_ptr<const AnimationCurve> c) : ease(Ease::Curve), curve(std::move(c)) {}

  float Evaluate(float t) const {
    if (ease == Ease::Curve) return curve ? curve->Evaluate(t) : t;
    return EaseValue(ease, t);
  }
};

}  // namespace Engine
