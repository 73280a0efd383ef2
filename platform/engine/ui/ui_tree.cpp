/*
 * Flattens the enabled canvases into one list of elements in draw order, and answers pointer
 * queries by reading that list backwards, so that what is painted last is hit first. The list is
 * built afresh for each call and holds raw pointers, so use it before the objects change. The walk
 * down a canvas hands alpha, tint and raycast blocking from parent to child by value, which keeps
 * siblings from affecting each other. A press then climbs from the widget it hit to the nearest
 * handler that is enabled.
 */
#include "platform/engine/ui/ui_tree.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/drag_drop_item.h"
#include "platform/engine/ui/drop_container.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/ui_particle_effect.h"
#include "platform/engine/ui/ui_skeleton.h"
#include "platform/engine/ui/widget.h"

namespace Engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// What an object passes down to the widgets below it.
struct Inherited {
  float alpha = 1;
  Color tint{1, 1, 1, 1};
  bool raycasts = true;
};

// Interactive components (buttons, toggles, drag items): every pointer handler but the
// widget, whose handling only blocks.
bool IsInteractive(const Component& c) {
  return dynamic_cast<const PointerHandler*>(&c) && !dynamic_cast<const Widget*>(&c);
}

bool HasInteractive(const Object& o) {
  for (auto& c : o.components())
    if (IsInteractive(*c)) return true;
  return false;
}

// One collector serves the canvases in turn and appends to the caller's vector; canvas_, fit_ and
// deferred_ belong to the canvas being walked and are reset for the next.
class Collector {
 public:
  explicit Collector(std::vector<UiElement>& out) : out_(out) {}

  void CollectCanvas(UiCanvas& canvas) {
    canvas_ = &canvas;
    fit_ = canvas.fit();
    deferred_.clear();
    Walk(canvas.gameObject(), Inherited{}, true);
    // Dragged items go over everything else on their canvas, in the order they were met.
    for (size_t i = 0; i < deferred_.size(); ++i) Walk(*deferred_[i].object, deferred_[i].inherited, true);
  }

 private:
  struct Deferred {
    Object* object;
    Inherited inherited;
  };

  // `drawNow` is set for the canvas root and for a dragged item on its second visit, which would
  // otherwise be put off again without end. Children get false, so a dragged item inside another
  // joins deferred_ while CollectCanvas is looping over it; that is why the loop goes by index and
  // `in` is a copy.
  void Walk(Object& o, Inherited in, bool drawNow) {
    if (!o.activeSelf() || o.destroying()) return;
    // A nested canvas ends the walk even when it is disabled; CollectUi then leaves its whole
    // subtree out.
    if (&o != &canvas_->gameObject() && o.GetComponent<UiCanvas>()) return;  // a canvas of its own
    if (!drawNow) {
      if (auto* drag = o.GetComponent<DragDropItem>(); drag && drag->dragging()) {
        // Kept as handed down by the parent, before the item's own group and tint, which the
        // second visit applies once.
        deferred_.push_back({&o, in});
        return;
      }
    }
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
      // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Raycasts once turned off stay off for
      // everything below.
      in.alpha *= g->alpha;
      in.raycasts = in.raycasts && g->blocksRaycasts;
    }
    if (auto* s = o.GetComponent<Selectable>(); s && s->enabled() && !s->IsInteractable())
      in.tint = Multiply(in.tint, s->disabledTint);
    // Comes after the group and the selectable so that both affect the object's own widget.
    // Without an enabled widget nothing is added, but the children are still walked.
    if (auto* w = o.GetComponent<Widget>(); w && w->enabled()) Add(o, *w, in);
    for (Object* child : o.children()) Walk(*child, in, false);
  }

  void Add(Object& o, Widget& w, const Inherited& in) {
    UiElement e;
    e.canvas = canvas_;
    e.widget = &w;
    if (auto* image = o.GetComponent<Image>(); image && image->enabled()) e.image = image;
    if (auto* label = o.GetComponent<Label>(); label && label->enabled()) e.label = label;
    if (auto* figure = o.GetComponent<UiSkeleton>(); figure && figure->enabled()) e.skeleton = figure;
    if (auto* burst = o.GetComponent<UiParticleEffect>(); burst && burst->enabled()) e.particles = burst;
    e.screenRect = w.ScreenRect();
    // Unsigned, as a mirrored widget still needs a positive font size: a fit of 2 and a vertical
    // scale of -1.5 give 3.
    e.screenScale = fit_.scale * std::fabs(w.CanvasScale().y);
    e.alpha = in.alpha;
    e.tint = in.tint;
    const bool interactive = HasInteractive(o);
    e.touchRect = interactive ? w.TouchRect() : e.screenRect;
    e.pressTarget = in.raycasts && (w.raycastTarget || interactive);
    e.dropTarget = in.raycasts && (e.pressTarget || o.GetComponent<DropContainer>());
    out_.push_back(e);
  }

  std::vector<UiElement>& out_;
  UiCanvas* canvas_ = nullptr;
  CanvasFit fit_;
  std::vector<Deferred> deferred_;
};

}  // namespace

std::vector<UiElement> CollectUi(World& world) {
  std::vector<UiCanvas*> canvases;
  for (UiCanvas* c : world.FindObjectsOfType<UiCanvas>())
    if (c->enabled()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<UiElement> out;
  Collector collector(out);
  for (UiCanvas* c : canvases) collector.CollectCanvas(*c);
  return out;
}

Widget* UiRaycast(World& world, Vec2 screen, RaycastFor purpose, const UiCanvas* only, const Object* exclude) {
  std::vector<UiElement> elements = CollectUi(world);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (only && it->canvas != only) continue;
    if (!(purpose == RaycastFor::Press ? it->pressTarget : it->dropTarget)) continue;
    if (exclude && it->widget->gameObject().IsChildOf(exclude)) continue;
    // Presses use the grown rectangle, drops the drawn one. The margin of a small control can thus
    // take a press from a neighbour drawn before it.
    if ((purpose == RaycastFor::Press ? it->touchRect : it->screenRect).Contains(screen)) return it->widget;
  }
  return nullptr;
}

PointerHandler* UiHitTest(World& world, Vec2 screen) {
  Widget* hit = UiRaycast(world, screen, RaycastFor::Press);
  if (!hit) return nullptr;
  for (Object* o = &hit->gameObject(); o; o = o->parent()) {
    // A disabled handler is passed over and the climb goes on. The canvas object's own components
    // are still tried before the loop stops there.
    for (auto& c : o->components())
      if (IsInteractive(*c) && c->isActiveAndEnabled()) return dynamic_cast<PointerHandler*>(c.get());
    if (o->GetComponent<UiCanvas>()) break;
  }
  return hit;
}

void InstallUiHitTest(World& world) {
  // The function keeps a reference to `world`, whose own context holds the input system;
  // installing it again only replaces it with an equal one.
  world.Context<InputSystem>().uiHitTest = [&world](Vec2 screen) { return UiHitTest(world, screen); };
}

}  // namespace Engine
