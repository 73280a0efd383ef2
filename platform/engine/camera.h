// An orthographic 2-D camera: its object's position is the centre of the view and
// orthographicSize is half the visible height in world units.
#pragma once

#include "platform/engine/math.h"
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace Engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color background = Color::Hex(0x87CEEB);
  bool isMain = true;

  // Screen pixels (origin at the lower left, y up) to world units and back.
  // The returned z is the camera's own z plus screen.z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  float aspect() const;
  // Visible world rectangle.
  Rect WorldBounds() const;

  // The first enabled camera marked main among `world`'s active ones, or none.
  static Camera* main(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The active cameras of a world, in the order they were enabled (so finding the main one
// needs no search of the scene); an entry of the world's context.
struct CameraRegistry {
  std::vector<Ref<Camera>> cameras;
};

}  // namespace Engine
