/*
 * Fills a pose from the rig's setup values and turns it into bone matrices. Later changes to bones
 * or scale reach world_ only through another UpdateWorldTransform.
 */
#include "platform/engine/skeleton.h"

namespace Engine {
namespace {
const std::shared_ptr<const SkeletonData>& NoData() {
  static const std::shared_ptr<const SkeletonData> empty = std::make_shared<const SkeletonData>();
  return empty;
}
}  // namespace

// Null data becomes one shared empty rig, so data_ can be read without a check.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(data ? std::move(data) : NoData()) {
  bones_.resize(data_->bones().size());
  slotColors_.resize(data_->slots().size());
  world_.resize(data_->bones().size());
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  const auto& bones = data_->bones();
  for (size_t i = 0; i < bones.size(); ++i)
    bones_[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
  const auto& slots = data_->slots();
  for (size_t i = 0; i < slots.size(); ++i) slotColors_[i] = slots[i].color;
}

void Skeleton::UpdateWorldTransform() {
  const Affine2 root = Affine2::TRS({0, 0}, 0, {scaleX, scaleY});
  const auto& bones = data_->bones();
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& p = bones_[i];
    Affine2 local = Affine2::TRS({p.x, p.y}, p.rotation, {p.scaleX, p.scaleY});
    // Uses the parent's matrix from this same pass, so parents must precede their children in
    // bones().
    world_[i] = (bones[i].parent < 0 ? root : world_[bones[i].parent]) * local;
  }
}

}  // namespace Engine
