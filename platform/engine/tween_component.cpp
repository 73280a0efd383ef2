/*
 * Plays tweens that live on an object as components, each holding its progress as a factor from 0
 * to 1. Enabling registers the component with the tween system, whose Tick then calls Advance;
 * that waits out the delay, moves the factor and has Show pass the eased factor to the subclass's
 * Apply. A Once tween at its end disables itself and then runs its callbacks.
 */
#include "platform/engine/tween_component.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;

void WarnNoTarget(const Object& object, const char* what, bool& warned) {
  if (warned) return;
  warned = true;
  Log::Warning(std::string("A ") + what + " tween component on \"" + object.name() +
               "\" found nothing to drive on its object");
}
}  // namespace

void TweenComponent::Play(bool forward) {
  // Factor and delay state are kept, so a change of direction turns round on the spot: from factor
  // 0.3 with a 2 s duration, reverse takes 0.6 s to end.
  direction_ = forward ? 1 : -1;
  setEnabled(true);
}

void TweenComponent::ResetToBeginning() {
  factor_ = direction_ > 0 ? 0 : 1;
  moving_ = false;
  delayLeft_ = -1;
  Show();
}

void TweenComponent::SetTweenFactor(float factor) {
  factor_ = std::clamp(factor, 0.0f, 1.0f);
  Show();
}

void TweenComponent::OnEnable() {
  system_ = &world().Context<TweenSystem>();
  system_->Register(this);
  holdFrame_ = world().inFrame() ? world().time().frameCount : -1;
}

void TweenComponent::OnDisable() {
  if (system_) system_->Unregister(this);
}

void TweenComponent::Show() { Apply(easing.Evaluate(static_cast<float>(factor_))); }

void TweenComponent::Advance(float frameDt, long frame) {
  if (frame == holdFrame_) return;
  double dt = frameDt;
  if (!moving_) {
    if (delayLeft_ < 0) delayLeft_ = std::max(0.0f, delay);
    delayLeft_ -= dt;
    if (delayLeft_ > kTimeEpsilon) return;
    dt = std::max(0.0, -delayLeft_);
    moving_ = true;
  }

  bool ended = false;
  if (duration <= 0) {
    factor_ = direction_ > 0 ? 1 : 0;
    ended = style == LoopStyle::Once;
  } else {
    factor_ += direction_ * dt / duration;
    // The tolerance in factor units: 1e-6 s over a 0.5 s pass is 2e-6.
    const double slack = kTimeEpsilon / duration;
    switch (style) {
      case LoopStyle::Once:
        if (direction_ > 0 ? factor_ >= 1 - slack : factor_ <= slack) {
          factor_ = direction_ > 0 ? 1 : 0;
          ended = true;
        }
        break;
      case LoopStyle::Loop:
        // Wraps both ways: 1.2 becomes 0.2, and -0.3 in reverse becomes 0.7.
        factor_ -= std::floor(factor_);
        break;
      case LoopStyle::PingPong:
        // Repeats because one long frame may cross several ends: 2.3 folds to -0.3, then to 0.3,
        // and the two flips leave the direction as it was.
        while (factor_ > 1 || factor_ < 0) {
          factor_ = factor_ > 1 ? 2 - factor_ : -factor_;
          direction_ = -direction_;
        }
        break;
    }
  }
  Show();
  if (!ended) return;

  // Comes before the callbacks, since one of them may call Play again and that must not be undone
  // here.
  setEnabled(false);
  // Callbacks may add or clear callbacks; this end runs the ones present now.
  std::vector<std::function<void()>> callbacks = onFinished;
  for (auto& fn : callbacks)
    if (fn) world().Guard(this, "tween finished callback", fn);
}

void PositionTween::Apply(float t) {
  Vec3 p = Lerp(from, to, t);
  if (worldSpace)
    transform().setPosition(p);
  else
    transform().setLocalPosition(p);
}

void ScaleTween::Apply(float t) { transform().setLocalScale(Lerp(from, to, t)); }

void FillTween::Apply(float t) {
  // Looked up on each call, so a target added later is still driven.
  if (auto* target = GetComponent<FillTarget>())
    target->SetFillAmount(Lerp(from, to, t));
  else
    WarnNoTarget(gameObject(), "fill", warned_);
}

void ColorTween::Apply(float t) {
  if (auto* target = GetComponent<ColorTarget>())
    target->SetColor(Lerp(from, to, t));
  else
    WarnNoTarget(gameObject(), "colour", warned_);
}

void AlphaTween::Apply(float t) {
  float a = Lerp(from, to, t);
  if (auto* alphaTarget = GetComponent<AlphaTarget>()) {
    alphaTarget->SetAlpha(a);
  } else if (auto* colorTarget = GetComponent<ColorTarget>()) {
    Color c = colorTarget->GetColor();
    c.a = a;
    colorTarget->SetColor(c);
  } else {
    WarnNoTarget(gameObject(), "alpha", warned_);
  }
}

}  // namespace Engine
