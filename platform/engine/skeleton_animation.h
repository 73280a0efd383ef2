// The skeletal-animation component of an object: its rig data, the Skeleton posed from it and
// the AnimationState that plays on it; drawn in world space under the object's transform.
// The AnimationSystem updates every active one once per frame, in Phase::Animation.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/animation_state.h"
#include "platform/engine/component_list.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace Engine {

class AnimationSystem;

class SkeletonAnimation : public Component, public WorldDrawable, public ColorTarget {
 public:
  SkeletonAnimation() = default;
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : skeletonData(std::move(data)) {}
  ~SkeletonAnimation() override;

  // Content: the rig, and an animation started on track 0 each time the state is built.
  std::shared_ptr<const SkeletonData> skeletonData;
  std::string startingAnimation;
  bool startingLoop = true;
  float timeScale = 1;

  // Builds the skeleton and the state from skeletonData; without `overwrite` only when not
  // built yet. Rebuilding drops every entry and listener of the old state: callers attach
  // their listeners again.
  void Initialize(bool overwrite);
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

  // Built on first use. The skeleton comes with its bone matrices of the last pose.
  AnimationState& state();
  Skeleton& skeleton();

  float alpha() { return skeleton().alpha(); }
  void setAlpha(float a) { skeleton().setAlpha(a); }
  bool flipX() { return skeleton().flipX(); }
  void setFlipX(bool flip) { skeleton().setFlipX(flip); }

  Color GetColor() const override { return skeleton_ ? skeleton_->color : Color{}; }
  void SetColor(Color c) override { skeleton().color = c; }

  // The map from the skeleton's space to the world: the object's transform through its parents.
  Affine2 SkeletonToWorld() const { return LocalToWorld(transform()); }
  // Visits the slots in draw order, each with its bone's matrix in world space.
  template <class F>
  void ForEachSlot(F&& visit) const {
    if (!skeleton_) return;
    PlaceBones();
    const Affine2 toWorld = SkeletonToWorld();
    skeleton_->ForEachSlot([&](const SlotView& s) {
      const Affine2 m = toWorld * s.toSpace;
      visit(SlotView{s.index, s.data, m, s.tint});
    });
  }

  bool HasContent() const override;
  void Draw(Canvas& canvas) const override;
  // The world rectangle the pose drawn now covers (each shape's box, rotations left out, so
  // a little generous); empty when it draws nothing.
  Rect WorldBounds() const;

  // One frame of the animation system: advance, deliver callbacks, pose.
  void Advance(float dt);

 protected:
  void Awake() override { Initialize(false); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Makes the pose the last Advance left and works out its bone matrices, if not done yet.
  // Both are only ever looked at through skeleton() and ForEachSlot, and nothing changes the
  // pose but through them (the state makes a pose still due before its tracks change), so
  // doing it at the first look gives what doing it at once would; a run that draws nothing
  // (headless) never needs them.
  void PlaceBones() const;

  std::shared_ptr<AnimationState> state_;  // shared so that a rebuild inside its own update is safe
  std::unique_ptr<Skeleton> skeleton_;
  mutable bool bonesPlaced_ = true;
  AnimationSystem* system_ = nullptr;
};

class AnimationSystem : public System {
 public:
  static constexpr Phase kPhase = Phase::Animation;
  explicit AnimationSystem(World&) {}
  void Register(SkeletonAnimation* animation);
  void Unregister(const SkeletonAnimation* animation);
  void Tick(World& world) override;
  size_t size() const { return animations_.size(); }

 private:
  ComponentList<SkeletonAnimation> animations_;
};

}  // namespace Engine
