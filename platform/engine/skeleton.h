// A pose of a rig: each bone's local transform and each slot's colour, the bones' world
// matrices worked out through their parents, and the skeleton-wide tint (its alpha) and
// scale (a negative scaleX flips it horizontally).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton_data.h"

namespace Engine {

struct BonePose {
  float x = 0, y = 0;
  float rotation = 0;  // degrees
  float scaleX = 1, scaleY = 1;
};

// One slot ready to draw: its shapes in the bone's space, the map from that space to the
// skeleton's (or, from SkeletonAnimation, the world's), and the tint to draw them with.
struct SlotView {
  int index;
  const SlotData& data;
  const Affine2& toSpace;
  Color tint;  // skeleton colour times slot colour
};

class Skeleton {
 public:
  // A skeleton without data has no bones and no slots.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data = nullptr);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

  std::vector<BonePose>& bones() { return bones_; }
  const std::vector<BonePose>& bones() const { return bones_; }
  std::vector<Color>& slotColors() { return slotColors_; }
  const std::vector<Color>& slotColors() const { return slotColors_; }

  void SetToSetupPose();
  // Works out every bone's matrix in skeleton space, parents first, under the skeleton's
  // own scale.
  void UpdateWorldTransform();
  const Affine2& boneWorld(int bone) const { return world_[bone]; }

  Color color{1, 1, 1, 1};
  float scaleX = 1, scaleY = 1;

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  bool flipX() const { return scaleX < 0; }
  void setFlipX(bool flip) { scaleX = flip ? -std::abs(scaleX) : std::abs(scaleX); }

  // Visits the slots in draw order, each with its bone's matrix in skeleton space.
  template <class F>
  void ForEachSlot(F&& visit) const {
    const auto& slots = data_->slots();
    for (int i : data_->drawOrder()) visit(SlotView{i, slots[i], world_[slots[i].bone], Tint(i)});
  }
  Color Tint(int slot) const {
    const Color& s = slotColors_[slot];
    return {color.r * s.r, color.g * s.g, color.b * s.b, color.a * s.a};
  }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<BonePose> bones_;
  std::vector<Color> slotColors_;
  std::vector<Affine2> world_;
};

}  // namespace Engine
