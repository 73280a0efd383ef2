/*
 * Plays animations on a skeleton and poses it only when needed. AnimationSystem::Tick calls
 * Advance, which moves the state on and marks the bones as out of date; PlaceBones later applies
 * the waiting pose and rebuilds the matrices for whoever reads them. The skeleton and state are
 * created together, on first use or when the data is replaced.
 */
#include "platform/engine/skeleton_animation.h"

#include <algorithm>

namespace Engine {

void SkeletonAnimation::Initialize(bool overwrite) {
  if (state_ && !overwrite) return;
  if (state_) {
    state_->CancelPending();  // the skeleton it would pose is replaced with it
    state_->Drop();
  }
  skeleton_ = std::make_unique<Skeleton>(skeletonData);
  state_ = std::make_shared<AnimationState>(skeletonData, &world(), this);
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  bonesPlaced_ = true;
}

SkeletonAnimation::~SkeletonAnimation() {
  // The state may outlive this component (a routine holding it); its skeleton does not.
  if (state_) state_->CancelPending();
}

void SkeletonAnimation::PlaceBones() const {
  if (bonesPlaced_ || !skeleton_) return;
  // Set before the pose is applied, so a nested call returns at once.
  bonesPlaced_ = true;
  if (state_) state_->ApplyPending();
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  skeletonData = std::move(data);
  Initialize(true);
}

AnimationState& SkeletonAnimation::state() {
  Initialize(false);
  return *state_;
}

Skeleton& SkeletonAnimation::skeleton() {
  Initialize(false);
  PlaceBones();
  return *skeleton_;
}

bool SkeletonAnimation::HasContent() const {
  return skeleton_ && !skeleton_->data().slots().empty() && skeleton_->color.a > 0;
}

void SkeletonAnimation::Draw(Canvas& canvas) const {
  ForEachSlot([&](const SlotView& s) { canvas.DrawShapes(s.data.shapes, s.toSpace, s.tint); });
}

Rect SkeletonAnimation::WorldBounds() const {
  Vec2 lo{0, 0}, hi{0, 0};
  bool any = false;
  auto add = [&](Vec2 p) {
    // The first point replaces the starting zeros, so the origin does not stretch the box.
    lo = any ? Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)} : p;
    hi = any ? Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)} : p;
    any = true;
  };
  ForEachSlot([&](const SlotView& s) {
    for (const Shape& shape : s.data.shapes) {
      if (shape.points.empty()) {
        const Vec2 h = shape.size * 0.5f;
        // All four corners are mapped, since under a rotated toSpace any of them can end up
        // outermost.
        for (Vec2 d : {Vec2{-h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}, Vec2{h.x, -h.y}})
          add(s.toSpace.Apply(shape.center + d));
      } else {
        // Half the line's width pads each end of a capsule: with size.x 4, the point (10, 0) adds
        // corners from (8, -2) to (12, 2). Polygon points get no padding.
        const float w = shape.kind == ShapeKind::Capsule ? shape.size.x * 0.5f : 0;
        for (Vec2 p : shape.points)
          for (Vec2 d : {Vec2{-w, -w}, Vec2{w, w}, Vec2{-w, w}, Vec2{w, -w}}) add(s.toSpace.Apply(p + d));
      }
    }
  });
  return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

void SkeletonAnimation::Advance(float dt) {
  Initialize(false);
  // A callback inside Update may replace state_ or destroy this component; the local pointer keeps
  // the running state alive until Update returns.
  std::shared_ptr<AnimationState> running = state_;
  Ref<SkeletonAnimation> self(this);
  running->Update(dt * timeScale);
  if (!self) return;  // destroyed by one of its callbacks
  // Uses state_ rather than running, so a state swapped in by a callback is the one that poses the
  // current skeleton.
  state_->ApplyLater(*skeleton_);
  bonesPlaced_ = false;
}

void SkeletonAnimation::OnEnable() {
  system_ = &world().Context<AnimationSystem>();
  system_->Register(this);
}

void SkeletonAnimation::OnDisable() {
  if (system_) system_->Unregister(this);
}

void AnimationSystem::Register(SkeletonAnimation* animation) { animations_.Add(animation); }

void AnimationSystem::Unregister(const SkeletonAnimation* animation) { animations_.Remove(animation); }

void AnimationSystem::Tick(World& world) {
  const float dt = world.time().deltaTime;
  animations_.ForEach([&](SkeletonAnimation& a) {
    if (a.isActiveAndEnabled() && !a.gameObject().destroying()) a.Advance(dt);
  });
}

}  // namespace Engine
