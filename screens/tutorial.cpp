#include "screens/tutorial.h"

namespace Controller {

void Tutorial::HandMove(Engine::Vec3 startPosition, Engine::Vec3 endPosition) {
  Engine::PositionTween* move = tween.get();
  if (!move) return;
  move->gameObject().SetActive(true);
  move->from = startPosition + Engine::Vec3(0, kStartRaise, 0);
  move->to = endPosition;
  // Direction first: a ping-pong sweep may be on its way back, and the reset goes to the
  // start of the current direction.
  move->PlayForward();
  move->ResetToBeginning();
  ++step;
}

void Tutorial::Hide() {
  if (Engine::PositionTween* move = tween.get()) move->gameObject().SetActive(false);
}

void Tutorial::TempHide(bool hide) {
  if (Engine::SpriteRenderer* figure = hand.get()) figure->setEnabled(hide);
  if (!hide) return;
  if (Engine::PositionTween* move = tween.get()) {
    move->PlayForward();
    move->ResetToBeginning();
  }
}

}  // namespace Controller
