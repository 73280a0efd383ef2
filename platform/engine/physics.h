// Physics queries: axis-aligned box colliders on objects, and overlap queries (circle,
// point) against them filtered by layer mask, written into caller-owned buffers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace Engine {

// A box in the object's space; it follows the object's world position and scale, never its
// rotation. Its layer is the object's layer. Switch it off with setEnabled(false).
class BoxCollider : public Component {
 public:
  Vec2 size{1, 1};  // world units before the object's scale
  Vec2 offset;      // centre relative to the object, before its scale
  // Among colliders under the pointer, the highest priority receives the press.
  int pointerPriority = 0;

  // The box in world space (x, y: lower-left corner).
  Rect WorldBounds() const;
  // Edges count: a circle that touches the box, or a point on its border, overlaps it.
  bool OverlapsCircle(Vec2 center, float radius) const;
  bool ContainsPoint(Vec2 point) const;
  // Enabled, on an active object that is not about to be destroyed, on a layer in the mask.
  bool Queryable(uint32_t layerMask) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// What a query reports for each collider it found.
struct Hit {
  BoxCollider* collider = nullptr;
  Transform* transform = nullptr;
  Object* object = nullptr;
};

// Every collider that has woken in one world, in the order they woke (for colliders built
// together, the order they were created). Queries walk it in that order.
// An entry of the world's context; queries need no frame work.
class ColliderRegistry {
 public:
  void Add(BoxCollider* collider) { colliders_.push_back(collider); }
  void Remove(BoxCollider* collider);
  const std::vector<BoxCollider*>& colliders() const { return colliders_; }

  int OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::span<Hit> hits) const;
  // The collider under the point that accepts (a predicate on BoxCollider&), with the highest
  // pointerPriority; among equals the one that woke last.
  template <class Accept>
  BoxCollider* Topmost(Vec2 point, uint32_t layerMask, Accept&& accept) const {
    BoxCollider* best = nullptr;
    for (BoxCollider* c : colliders_) {
      if (!c->Queryable(layerMask) || !c->ContainsPoint(point) || !accept(*c)) continue;
      if (!best || c->pointerPriority >= best->pointerPriority) best = c;
    }
    return best;
  }

 private:
  std::vector<BoxCollider*> colliders_;
};

// Queries against a world's colliders.
class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

  // Colliders overlapping the circle, written into hits; returns how many, at most hits.size().
  static int OverlapCircle(World& world, Vec2 center, float radius, uint32_t layerMask, std::span<Hit> hits);
  // The topmost collider containing the point (see ColliderRegistry::Topmost), or none.
  static BoxCollider* OverlapPoint(World& world, Vec2 point, uint32_t layerMask = kAllLayers);
};

}  // namespace Engine
