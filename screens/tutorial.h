// The pointing hand that shows a new player which drag to make on the first two levels: it
// follows the level's events (the hero placed, the camera's look over the level, a floor or a
// tower cleared) to point from the hero at the next floor, and goes when the hero strikes.
#pragma once

#include "platform/engine/live.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/tween_component.h"

namespace Character {
class GameManager;
}

namespace Controller {


class Tutorial : public Engine::Component {
 public:
  // Above the hero's feet, where a finger would press it.
  static constexpr float kStartRaise = 1.25f;
  // Where on a floor it points: the free left end the hero lands on, above the slab. The hand
  // hangs below its fingertip, so there it covers no number of the floor or of the one below.
  static constexpr Engine::Vec3 kFloorAim{-1.45f, 0.35f, 0};

  Engine::Ref<Character::GameManager> manager;  // the level whose hero and towers it points at

  int step = 0;                              // hand moves shown so far in this level
  Engine::Ref<Engine::PositionTween> tween;  // moves the hand; its object is the hand
  Engine::Ref<Engine::SpriteRenderer> hand;  // draws the hand's figure

  // Shows the hand sweeping from start (raised a little) to end, in the tween's space.
  void HandMove(Engine::Vec3 startPosition, Engine::Vec3 endPosition);
  void Hide();
  // false stops drawing the hand; true draws it again from the start of its sweep.
  void ShowFigure(bool shown);

 protected:
  void Awake() override;

 private:
  // From the hero to the first floor (or the top one) of the tower under attack.
  void PointAtTarget(bool top);
};

}  // namespace Controller
