/*
 * World boxes are worked out from the transform during each query, so moving or scaling an object
 * needs no update call here. A collider joins its world's ColliderRegistry when it wakes and
 * leaves when it is destroyed; while merely disabled it stays listed and Queryable filters it out.
 * The Physics functions forward to that registry.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// ---- BoxCollider ----

Rect BoxCollider::WorldBounds() const {
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
  // A negative scale mirrors the box; its extent stays positive.
  float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
  return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

bool BoxCollider::OverlapsCircle(Vec2 center, float radius) const {
  // Squaring below would turn a negative radius into a valid one.
  if (radius < 0) return false;
  Rect b = WorldBounds();
  // Clamping the centre gives the box's nearest point: for a box from (0, 0) to (2, 2) and centre
  // (3, 1) that is (2, 1), so radius 1 just touches.
  float nearestX = std::clamp(center.x, b.x, b.x + b.w);
  float nearestY = std::clamp(center.y, b.y, b.y + b.h);
  float dx = center.x - nearestX, dy = center.y - nearestY;
  return dx * dx + dy * dy <= radius * radius;
}

bool BoxCollider::ContainsPoint(Vec2 point) const { return WorldBounds().Contains(point); }

bool BoxCollider::Queryable(uint32_t layerMask) const {
  return (Physics::LayerBit(gameObject().layer()) & layerMask) != 0 && isActiveAndEnabled() &&
         !gameObject().destroying();
}

void BoxCollider::Awake() { world().Context<ColliderRegistry>().Add(this); }

void BoxCollider::OnDestroy() { world().Context<ColliderRegistry>().Remove(this); }

// ---- ColliderRegistry ----

void ColliderRegistry::Remove(BoxCollider* collider) {
  // Keeps the others in waking order, which breaks ties in Topmost.
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), collider), colliders_.end());
}

int ColliderRegistry::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::span<Hit> hits) const {
  int count = 0;
  for (BoxCollider* c : colliders_) {
    // Tested before writing, so an empty span is fine; a full one drops later wakers, however
    // near.
    if (count == static_cast<int>(hits.size())) break;
    if (!c->Queryable(layerMask) || !c->OverlapsCircle(center, radius)) continue;
    hits[count++] = {c, &c->transform(), &c->gameObject()};
  }
  return count;
}

// ---- Physics ----

int Physics::OverlapCircle(World& world, Vec2 center, float radius, uint32_t layerMask, std::span<Hit> hits) {
  return world.Context<ColliderRegistry>().OverlapCircle(center, radius, layerMask, hits);
}

BoxCollider* Physics::OverlapPoint(World& world, Vec2 point, uint32_t layerMask) {
  return world.Context<ColliderRegistry>().Topmost(point, layerMask, [](const BoxCollider&) { return true; });
}

}  // namespace Engine
