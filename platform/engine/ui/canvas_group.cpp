/*
 * Combines the settings of the enabled groups between an object and its nearest canvas. The three
 * queries share one upward walk and differ in how they fold a group in; with no enabled group they
 * give 1 or true.
 */
#include "platform/engine/ui/canvas_group.h"

#include "platform/engine/ui/ui_canvas.h"

namespace Engine {
namespace {

// Visits the enabled groups from the object up to and including its canvas's object.
template <class F>
void ForEachGroup(const Object& object, F&& visit) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) visit(*g);
    // Tested after the visit, so a group on the canvas's own object still counts.
    if (o->GetComponent<UiCanvas>()) return;
  }
}

}  // namespace

float EffectiveAlpha(const Object& object) {
  float alpha = 1;
  // Two nested groups at 0.5 give 0.25.
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool GroupsAllowRaycasts(const Object& object) {
  bool allow = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allow = allow && g.blocksRaycasts; });
  return allow;
}

bool GroupsAllowInteraction(const Object& object) {
  bool allow = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allow = allow && g.interactable; });
  return allow;
}

}  // namespace Engine
