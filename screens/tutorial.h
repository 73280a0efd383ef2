// The pointing hand that shows a new player which drag to make. It decides nothing itself:
// the board and the hero move and hide it.
#pragma once

#include "platform/live.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/tween_component.h"

namespace Controller {

class Tutorial : public Engine::Component {
 public:
  // Above the hero's feet, where a finger would press it.
  static constexpr float kStartRaise = 1.25f;

  int step = 0;                              // hand moves shown so far in this level
  Engine::Ref<Engine::PositionTween> tween;  // moves the hand; its object is the hand
  Engine::Ref<Engine::SpriteRenderer> hand;  // draws the hand's figure

  // Shows the hand sweeping from start (raised a little) to end, in the tween's space.
  void HandMove(Engine::Vec3 startPosition, Engine::Vec3 endPosition);
  void Hide();
  // false stops drawing the hand; true draws it again from the start of its sweep.
  void TempHide(bool hide);
};

}  // namespace Controller
