// Where the game's screen sits inside a window, and how window points (mouse, fingers) land on
// it. Every upright shape from 3:4 to 9:21 (phones and tablets held upright) is the game's
// screen whole; a wider or taller window gets the nearest of those shapes, centred, and bands
// fill the rest. The game sees only its own area.
#pragma once

#include "platform/engine/math.h"

namespace Engine {

// The game is laid out for portrait 9:16, the reference resolution's aspect, and shows more
// around it on other upright shapes, from the widest to the tallest below.
constexpr int kGameAspectWidth = 9;
constexpr int kGameAspectHeight = 16;
constexpr int kWidestAspectWidth = 3, kWidestAspectHeight = 4;
constexpr int kTallestAspectWidth = 9, kTallestAspectHeight = 21;

struct Letterbox {
  // The game area in drawable pixels, top-left corner, y down as SDL has it.
  int x = 0, y = 0;
  int width = 0, height = 0;

  // The whole drawable when its shape lies between the widest and the tallest; else the
  // largest area of the nearest of those two shapes, centred.
  static Letterbox Fit(int drawableWidth, int drawableHeight);
  bool Contains(Vec2 drawable) const;
  // A drawable pixel (y down) to the game's screen pixels (origin lower left, y up).
  Vec2 ToScreen(Vec2 drawable) const;
};

// A window's points to the game screen: on high-DPI displays a window point covers
// several drawable pixels.
struct ScreenMapping {
  Letterbox box;
  int windowWidth = 1, windowHeight = 1;
  int drawableWidth = 1, drawableHeight = 1;

  static ScreenMapping For(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  Vec2 WindowToDrawable(Vec2 window) const;
  // Mouse events come in window points.
  Vec2 FromWindow(Vec2 window) const { return box.ToScreen(WindowToDrawable(window)); }
  // Finger events come as fractions of the window.
  Vec2 FromNormalized(Vec2 fraction) const { return FromWindow({fraction.x * windowWidth, fraction.y * windowHeight}); }
  bool InGame(Vec2 window) const { return box.Contains(WindowToDrawable(window)); }
};

}  // namespace Engine
