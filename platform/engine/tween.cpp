/*
 * Runs timed changes of an object's values from a start value to an end value, one step per tick.
 * Starting one appends a state to the system's list, which owns it; the returned handle holds only
 * a weak pointer, so its setters do nothing once the state is gone. Tick walks the list, Advance
 * uses up the delay, reads the start value and writes the eased blend, and Finish writes the end
 * value and runs the end action. Killing only sets a dead flag, and Tick erases dead states after
 * its walk.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/tween_component.h"

namespace Engine {
namespace {
// Elapsed time compares with this tolerance, so that 30 steps of 1/60 s make 0.5 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct TweenState {
  Ref<Object> target;
  const Object* identity = nullptr;  // the target's address, to find it among the running ones
  TweenKind kind = TweenKind::Position;
  TweenValue from{};
  TweenValue to{};
  double duration = 0;
  // Seconds still to wait; goes below zero on the frame that ends the wait, and the excess counts
  // as playing time.
  double delayLeft = 0;
  Easing easing;
  LoopStyle style = LoopStyle::Once;
  int passes = 1;  // -1: forever
  // Playing time summed over all passes, without the delay.
  double elapsed = 0;
  long startFrame = -1;  // frame in which it was started; it first moves on the next one
  bool moving = false;   // the delay is over and `from` has been read
  bool dead = false;
  bool warned = false;
  std::function<void()> onComplete;
};

// ---- handle ----

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // A new delay replaces what is left of the old one, and is ignored once the start value has been
  // read. Negative seconds count as 0.
  if (auto s = state_.lock(); s && !s->dead && !s->moving) s->delayLeft = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Easing easing) {
  if (auto s = state_.lock(); s && !s->dead) s->easing = std::move(easing);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int passes, LoopStyle style) {
  if (auto s = state_.lock(); s && !s->dead) {
    // Any negative count becomes -1 and 0 becomes 1, so a finite tween plays at least one pass.
    s->passes = passes < 0 ? -1 : std::max(1, passes);
    s->style = style;
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  if (auto s = state_.lock(); s && !s->dead) s->onComplete = std::move(action);
  return *this;
}

void TweenHandle::Kill() {
  if (auto s = state_.lock()) {
    s->dead = true;
    s->onComplete = nullptr;
  }
}

bool TweenHandle::IsActive() const {
  auto s = state_.lock();
  return s && !s->dead && s->target;
}

// ---- fire-and-forget ----

TweenHandle Tween::MoveLocal(Object& object, Vec3 to, float duration) {
  return object.world().Context<TweenSystem>().Start(object, TweenKind::Position, {to.x, to.y, to.z, 0}, duration);
}

TweenHandle Tween::ScaleTo(Object& object, Vec3 to, float duration) {
  return object.world().Context<TweenSystem>().Start(object, TweenKind::Scale, {to.x, to.y, to.z, 0}, duration);
}

TweenHandle Tween::FillTo(Object& object, float to, float duration) {
  return object.world().Context<TweenSystem>().Start(object, TweenKind::Fill, {to, 0, 0, 0}, duration);
}

TweenHandle Tween::ColorTo(Object& object, Color to, float duration) {
  return object.world().Context<TweenSystem>().Start(object, TweenKind::Color, {to.r, to.g, to.b, to.a}, duration);
}

TweenHandle Tween::AlphaTo(Object& object, float to, float duration) {
  return object.world().Context<TweenSystem>().Start(object, TweenKind::Alpha, {to, 0, 0, 0}, duration);
}

void Tween::Kill(Object& object, TweenKind kind) { object.world().Context<TweenSystem>().Kill(object, kind); }

void Tween::KillAll(Object& object) { object.world().Context<TweenSystem>().KillAll(object); }

bool Tween::IsTweening(Object& object, TweenKind kind) {
  return object.world().Context<TweenSystem>().IsTweening(object, kind);
}

// ---- values ----

bool TweenSystem::Read(Object& object, TweenKind kind, TweenValue& value) {
  switch (kind) {
    case TweenKind::Position: {
      Vec3 p = object.transform().localPosition();
      value = {p.x, p.y, p.z, 0};
      return true;
    }
    case TweenKind::Scale: {
      Vec3 s = object.transform().localScale();
      value = {s.x, s.y, s.z, 0};
      return true;
    }
    case TweenKind::Fill:
      if (auto* t = object.GetComponent<FillTarget>()) {
        value = {t->GetFillAmount(), 0, 0, 0};
        return true;
      }
      return false;
    case TweenKind::Color:
      if (auto* t = object.GetComponent<ColorTarget>()) {
        Color c = t->GetColor();
        value = {c.r, c.g, c.b, c.a};
        return true;
      }
      return false;
    case TweenKind::Alpha:
      // The order of lookup must match Write's, or the start value would come from one component
      // and the blend go to another.
      if (auto* t = object.GetComponent<AlphaTarget>()) {
        value = {t->GetAlpha(), 0, 0, 0};
        return true;
      }
      if (auto* t = object.GetComponent<ColorTarget>()) {
        value = {t->GetColor().a, 0, 0, 0};
        return true;
      }
      return false;
  }
  return false;
}

bool TweenSystem::Write(Object& object, TweenKind kind, const TweenValue& v) {
  switch (kind) {
    case TweenKind::Position:
      object.transform().setLocalPosition({v[0], v[1], v[2]});
      return true;
    case TweenKind::Scale:
      object.transform().setLocalScale({v[0], v[1], v[2]});
      return true;
    case TweenKind::Fill:
      if (auto* t = object.GetComponent<FillTarget>()) {
        t->SetFillAmount(v[0]);
        return true;
      }
      return false;
    case TweenKind::Color:
      if (auto* t = object.GetComponent<ColorTarget>()) {
        t->SetColor({v[0], v[1], v[2], v[3]});
        return true;
      }
      return false;
    case TweenKind::Alpha:
      if (auto* t = object.GetComponent<AlphaTarget>()) {
        t->SetAlpha(v[0]);
        return true;
      }
      if (auto* t = object.GetComponent<ColorTarget>()) {
        // The current colour is read again for each write, so r, g and b set meanwhile, say by a
        // colour tween, are kept.
        Color c = t->GetColor();
        c.a = v[0];
        t->SetColor(c);
        return true;
      }
      return false;
  }
  return false;
}

TweenValue TweenSystem::Blend(const TweenValue& from, const TweenValue& to, float t) {
  return {Lerp(from[0], to[0], t), Lerp(from[1], to[1], t), Lerp(from[2], to[2], t), Lerp(from[3], to[3], t)};
}

const char* TweenSystem::KindName(TweenKind kind) {
  switch (kind) {
    case TweenKind::Position:
      return "position";
    case TweenKind::Scale:
      return "scale";
    case TweenKind::Fill:
      return "fill";
    case TweenKind::Color:
      return "colour";
    case TweenKind::Alpha:
      return "alpha";
  }
  return "?";
}

// ---- system ----

TweenSystem::TweenSystem(World& world) : world_(world) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::Register(TweenComponent* component) { components_.Add(component); }
void TweenSystem::Unregister(const TweenComponent* component) { components_.Remove(component); }

TweenHandle TweenSystem::Start(Object& object, TweenKind kind, TweenValue to, float duration) {
  Kill(object, kind);
  auto s = std::make_shared<TweenState>();
  s->target = &object;
  s->identity = &object;
  s->kind = kind;
  s->to = to;
  s->duration = std::max(0.0f, duration);
  // Inside a frame its number is kept, so that Tick skips the tween for that frame; -1 lets the
  // next Tick move it.
  s->startFrame = world_.inFrame() ? world_.time().frameCount : -1;
  tweens_.push_back(s);
  return TweenHandle(s);
}

void TweenSystem::Kill(const Object& object, TweenKind kind) {
  // Besides the address, `target` must still be set, so that a new object at a destroyed one's
  // address does not match the old tweens. States are only marked, since Tick may be walking the
  // list by index.
  for (auto& s : tweens_)
    if (!s->dead && s->identity == &object && s->target && s->kind == kind) {
      s->dead = true;
      s->onComplete = nullptr;
    }
}

void TweenSystem::KillAll(const Object& object) {
  for (auto& s : tweens_)
    if (!s->dead && s->identity == &object && s->target) {
      s->dead = true;
      s->onComplete = nullptr;
    }
}

bool TweenSystem::IsTweening(const Object& object, TweenKind kind) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenState>& s) {
    return !s->dead && s->identity == &object && s->target && s->kind == kind;
  });
}

int TweenSystem::runningCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const std::shared_ptr<TweenState>& s) { return !s->dead && s->target; }));
}

void TweenSystem::Tick(World& world) {
  const long frame = world.time().frameCount;
  const double dt = world.time().deltaTime;
  // Tweens started by end actions join the list meanwhile and wait for the next frame.
  for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
    // The copy keeps the state alive and reachable while an end action appends to tweens_, which
    // may reallocate the vector.
    std::shared_ptr<TweenState> s = tweens_[i];
    if (s->dead) continue;
    Object* o = s->target.get();
    if (!o || o->destroying()) {
      s->dead = true;
      s->onComplete = nullptr;
      continue;
    }
    // Neither case touches the delay or the elapsed time, so the tween of an inactive object later
    // goes on from the same point.
    if (s->startFrame == frame || !o->activeInHierarchy()) continue;
    Advance(*s, dt);
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->dead; }), tweens_.end());

  components_.ForEach([&](TweenComponent& c) { c.Advance(static_cast<float>(dt), frame); });
}

void TweenSystem::Advance(TweenState& s, double dt) {
  Object& o = *s.target.get();
  if (!s.moving) {
    s.delayLeft -= dt;
    if (s.delayLeft > kTimeEpsilon) return;
    // The part of the frame beyond the delay is played at once: with 0.1 s left and a frame of
    // 0.25 s, 0.15 s go into elapsed.
    dt = std::max(0.0, -s.delayLeft);
    s.moving = true;
    // The start value is taken here and not in Start, so changes made to the object during the
    // delay count.
    if (!Read(o, s.kind, s.from) && !s.warned) {
      s.warned = true;
      Log::Warning(std::string("A ") + KindName(s.kind) + " tween on \"" + o.name() +
                   "\" found nothing to drive on its object; it only keeps time");
    }
  }
  s.elapsed += dt;

  // Three passes of 0.5 s end at 1.5 s. A finite tween of zero duration ends here on its first
  // move; one that loops forever skips this test.
  if (s.passes >= 0 && s.elapsed + kTimeEpsilon >= s.duration * s.passes) {
    Finish(s);
    return;
  }
  if (s.duration <= 0) {  // looping forever with no length: it rests at the end
    Write(o, s.kind, s.to);
    return;
  }
  // With a duration of 0.5 s, elapsed 0.7 s is pass 1 at 0.4, which a ping-pong turns into 0.6
  // before easing. Just short of a boundary the tolerance already counts the next pass, and the
  // clamp turns the slightly negative fraction into 0.
  double pass = std::floor((s.elapsed + kTimeEpsilon) / s.duration);
  double f = std::clamp((s.elapsed - pass * s.duration) / s.duration, 0.0, 1.0);
  if (s.style == LoopStyle::PingPong && std::fmod(pass, 2.0) == 1.0) f = 1 - f;
  Write(o, s.kind, Blend(s.from, s.to, s.easing.Evaluate(static_cast<float>(f))));
}

void TweenSystem::Finish(TweenState& s) {
  // A ping-pong of an even number of passes ends back where it started.
  bool endsAtStart = s.style == LoopStyle::PingPong && s.passes % 2 == 0;
  // The stored value is written, not an eased one, so an easing's own value at 1 cannot shift the
  // result.
  Write(*s.target.get(), s.kind, endsAtStart ? s.from : s.to);
  s.dead = true;
  // Moved into a local so that the function being run stays whole even if it calls Kill on its own
  // handle, which clears onComplete.
  std::function<void()> action = std::move(s.onComplete);
  s.onComplete = nullptr;
  if (!action) return;
  const Ref<Object> target = s.target;  // s may move as the action starts tweens
  world_.GuardAs([&] { return "tween end action of " + World::DescribeIfLive(target); }, action);
}

WaitForCallback TweenEnd(TweenHandle tween) {
  // The resume callback replaces any end action set before. On a tween already dead OnComplete
  // drops it and the routine is not resumed, so wait only on one still running.
  return WaitForCallback([tween](WaitForCallback::Resume resume) mutable { tween.OnComplete(std::move(resume)); });
}

}  // namespace Engine
