// A particle effect shown as part of the UI: bursts leave the widget's centre and move in
// reference pixels (speeds, sizes and gravity of its burst are in reference pixels too), and
// are painted with the canvas, over the widgets drawn before them, instead of in world space.
#pragma once

#include "platform/engine/render.h"

namespace Engine {

class UiParticleEffect : public ParticleEffect {
 public:
  // The world renderer skips it; the UI collects it through its widget.
  bool HasContent() const override { return false; }
  bool HasUiContent() const { return ParticleEffect::HasContent(); }
};

}  // namespace Engine
