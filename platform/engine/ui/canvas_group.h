// A panel's group settings that reach every widget below it: an alpha that multiplies
// down the tree, and switches for taking the pointer and for interaction.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/tween.h"

namespace Engine {

class CanvasGroup : public Component, public AlphaTarget {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;  // false: nothing below it is hit by the pointer
  bool interactable = true;    // false: buttons, toggles and drag items below ignore the pointer

  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

// Product of the alphas of the enabled groups on the object and above it, up to its canvas.
float EffectiveAlpha(const Object& object);
// False when an enabled group on the object or above it turns raycasts off.
bool GroupsAllowRaycasts(const Object& object);
// False when an enabled group on the object or above it is not interactable.
bool GroupsAllowInteraction(const Object& object);

}  // namespace Engine
