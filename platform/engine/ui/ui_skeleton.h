// A skeleton shown as part of the UI: posed and animated like any skeleton, but painted with
// its canvas, in the UI's draw order and faded by its groups, instead of in world space. Its
// origin sits at the centre of the widget on the same object, and one rig unit spans
// `pixelsPerUnit` reference pixels, so rigs authored in world units fit between UI widgets.
#pragma once

#include "platform/engine/render.h"
#include "platform/engine/skeleton_animation.h"

namespace Engine {

class UiSkeleton : public SkeletonAnimation {
 public:
  float pixelsPerUnit = 100;

  // The world renderer skips it; the UI collects it through its widget.
  bool HasContent() const override { return false; }
  bool HasUiContent() const { return SkeletonAnimation::HasContent(); }

  // Visits the slots in draw order, each with its bone's matrix mapped through `skeletonToTarget`.
  template <class F>
  void ForEachUiSlot(const Affine2& skeletonToTarget, F&& visit) {
    skeleton().ForEachSlot([&](const SlotView& s) {
      const Affine2 m = skeletonToTarget * s.toSpace;
      visit(SlotView{s.index, s.data, m, s.tint});
    });
  }
};

}  // namespace Engine
