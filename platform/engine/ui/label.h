// A text widget: UTF-8 text drawn by the renderer in the widget's rectangle. Headless runs
// keep the text and its settings only.
#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"  // TextAlignment, shared with world text
#include "platform/engine/tween.h"

namespace Engine {

class Label : public Component, public ColorTarget {
 public:
  std::string text;
  float fontSize = 48;  // reference pixels
  Color color;
  TextAlignment alignment = TextAlignment::Center;
  Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0;          // reference pixels
  bool bold = false;
  // Drawn smaller when the text would not fit the widget at `fontSize`, never larger.
  bool shrinkToFit = false;

  // The size the text is drawn at in a widget of `box` reference pixels.
  float FittedFontSize(Vec2 box) const;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

}  // namespace Engine
