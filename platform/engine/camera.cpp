/*
 * Converts between screen pixels and world units with one scale for both axes, derived from
 * orthographicSize and the screen height, and lists enabled cameras in the world's CameraRegistry,
 * which main() searches.
 */
#include "platform/engine/camera.h"

#include "platform/engine/world.h"

namespace Engine {

float Camera::aspect() const {
  const World& w = world();
  return w.screenHeight() > 0 ? static_cast<float>(w.screenWidth()) / w.screenHeight() : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const World& w = world();
  // With orthographicSize 5 and a height of 1000, one pixel spans 0.01 units; with no height,
  // every pixel maps to the camera's own x and y.
  float unitsPerPixel = w.screenHeight() > 0 ? 2 * orthographicSize / w.screenHeight() : 0;
  Vec3 c = transform().position();
  return {c.x + (screen.x - w.screenWidth() * 0.5f) * unitsPerPixel,
          c.y + (screen.y - w.screenHeight() * 0.5f) * unitsPerPixel, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
  const World& w = world();
  float pixelsPerUnit = orthographicSize > 0 ? w.screenHeight() / (2 * orthographicSize) : 0;
  Vec3 c = transform().position();
  // z becomes relative to the camera, so ScreenToWorldPoint can add it back.
  return {w.screenWidth() * 0.5f + (worldPoint.x - c.x) * pixelsPerUnit,
          w.screenHeight() * 0.5f + (worldPoint.y - c.y) * pixelsPerUnit, worldPoint.z - c.z};
}

Rect Camera::WorldBounds() const {
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  Vec3 c = transform().position();
  return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

void Camera::OnEnable() { world().Context<CameraRegistry>().cameras.emplace_back(this); }

void Camera::OnDisable() {
  auto& cameras = world().Context<CameraRegistry>().cameras;
  // Empty refs go too, so they don't pile up.
  std::erase_if(cameras, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main(World& world) {
  // A camera enabled again rejoins at the back, behind other main ones.
  for (const Ref<Camera>& cam : world.Context<CameraRegistry>().cameras)
    if (cam && cam->isMain && cam->isActiveAndEnabled()) return cam.get();
  return nullptr;
}

}  // namespace Engine
