// Keeps a UI element where it belongs on a screen of any shape. The canvas fits its reference
// area whole on the screen, so a screen taller or wider than 9:16 shows more on two sides; an
// anchored element keeps its distance from the reference area's edge to the same edge of the
// screen's safe area (the screen less what a notch or a home bar hides), or covers the whole
// screen, its shape kept. Put it on an element directly under its canvas (or under parents
// centred there at scale 1) that nothing else moves.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace Engine {

class ScreenAnchor : public Component {
 public:
  // The edge kept to on each axis: -1 left or bottom, 0 none (stays where it was laid out),
  // +1 right or top.
  Vec2 edge{0, 0};
  // Grows the element's widget, its shape kept, until it covers the whole screen (for
  // backgrounds; the safe area does not matter to them).
  bool cover = false;

  // Places the element for the screen as it is now; done as it wakes and after every update.
  void Apply();

 protected:
  void Awake() override;
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  Vec3 laidOut_;
  Vec2 laidOutSize_;
};

}  // namespace Engine
