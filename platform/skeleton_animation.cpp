/*
 * Plays a rig's animation frame by frame but puts off the posing: Advance moves the state on and
 * leaves its pose pending, and PlaceBones applies it and works out the matrices at the first look
 * through skeleton() or a slot visit. Initialize replaces skeleton and state as a pair. A
 * component registers with the AnimationSystem when enabled, and Tick advances it from there.
 */
#include "platform/skeleton_animation.h"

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
  // Set before the work, so a call that comes back here meanwhile returns at once.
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

void SkeletonAnimation::Advance(float dt) {
  Initialize(false);
  // A callback inside Update may rebuild or destroy this component; the local pointer keeps the
  // running state alive until Update returns.
  std::shared_ptr<AnimationState> running = state_;
  Ref<SkeletonAnimation> self(this);
  running->Update(dt * timeScale);
  if (!self) return;  // destroyed by one of its callbacks
  // After a rebuild in a callback, state_ and skeleton_ are the new pair, so the pose is queued on
  // them and not on `running`.
  state_->ApplyLater(*skeleton_);
  bonesPlaced_ = false;
}

void SkeletonAnimation::OnEnable() {
  system_ = &world().GetSystem<AnimationSystem>();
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
