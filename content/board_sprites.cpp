#include "content/board_sprites.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/shape.h"
#include "platform/engine/sprite_library.h"

namespace Content::BoardSprites {
namespace {

using Engine::Color;
using Engine::Drawing;
using Engine::Shape;
using Engine::ShapeKind;
using Engine::Vec2;

constexpr float kPi = 3.14159265358979f;
const Color kInk = Color::Hex(0x2A2238);
constexpr float kLine = 0.035f;  // the outline width the rigs use, so board and cast match
const Color kNone{0, 0, 0, 0};

using Engine::Shapes::Oval;
using Engine::Shapes::Polygon;
using Engine::Shapes::RoundedRect;
using Engine::Shapes::Stroke;

// The board's boxes are mostly sharp: the corner radius comes after the fill.
Shape Box(Vec2 center, Vec2 size, Color fill, float radius = 0, Color outline = kNone, float width = 0) {
  return RoundedRect(center, size, radius, fill, outline, width);
}





// Points of an arc about a centre, degrees counter-clockwise.
void Arc(std::vector<Vec2>& out, Vec2 c, float r, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = (from + (to - from) * i / steps) * kPi / 180;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}

// A strip of rolling hills from x0 to x1: the sum of two waves over a base height, closed
// down to y 0.
Shape Hills(float x0, float x1, float base, float amp, float wave, float phase, Color fill) {
  std::vector<Vec2> pts{{x0, 0}};
  for (float x = x0; x <= x1 + 0.01f; x += 0.5f) {
    float y = base + amp * std::sin(x / wave + phase) + amp * 0.45f * std::sin(x / (wave * 0.43f) + phase * 2);
    pts.push_back({x, y});
  }
  pts.push_back({x1, 0});
  return Polygon(std::move(pts), fill);
}

Drawing FloorRoom() {
  const Color back = Color::Hex(0x6A5670);
  const Color brick = Color::Hex(0x77637D);
  const Color pillar = Color::Hex(0xD9C7A6);
  const Color pillarShade = Color::Hex(0xB9A484);
  const Color slabTop = Color::Hex(0xEBDDBE);
  const Color slabFront = Color::Hex(0xB8A283);
  std::vector<Shape> s;
  // The room's back wall, dark so the cast in front of it reads.
  s.push_back(Box({0, 1.17f}, {4.3f, 2.24f}, back));
  for (int row = 0; row < 5; ++row) {
    float y = 0.35f + row * 0.42f;
    float shift = row % 2 ? 0.35f : 0;
    for (int col = 0; col < 6; ++col) {
      float x = -1.85f + shift + col * 0.7f;
      if (x > 1.9f) continue;
      s.push_back(Box({x, y}, {0.6f, 0.32f}, brick, 0.06f));
    }
  }
  // An arched window onto the sky.
  std::vector<Vec2> arch{{-0.32f, 1.15f}};
  Arc(arch, {0, 1.6f}, 0.32f, 180, 0, 12);
  arch.push_back({0.32f, 1.15f});
  std::vector<Vec2> frame{{-0.42f, 1.08f}};
  Arc(frame, {0, 1.6f}, 0.42f, 180, 0, 12);
  frame.push_back({0.42f, 1.08f});
  s.push_back(Polygon(frame, pillar, kInk, kLine));
  s.push_back(Polygon(arch, Color::Hex(0x9FD8F5), kInk, kLine));
  s.push_back(Box({0, 1.45f}, {0.05f, 0.62f}, pillarShade));
  s.push_back(Box({0, 1.5f}, {0.64f, 0.05f}, pillarShade));
  // A soft shadow where the wall meets the slab.
  s.push_back(Box({0, 0.16f}, {4.3f, 0.2f}, Color{0, 0, 0, 0.18f}));
  // Pillars at both sides.
  for (float side : {-1.f, 1.f}) {
    s.push_back(Box({side * 2.18f, 1.17f}, {0.26f, 2.3f}, pillar, 0, kInk, kLine));
    s.push_back(Box({side * 2.24f, 1.17f}, {0.08f, 2.24f}, pillarShade));
    for (int k = 0; k < 3; ++k) s.push_back(Box({side * 2.18f, 0.5f + k * 0.72f}, {0.26f, 0.035f}, pillarShade));
  }
  // The slab: its lit top face, where feet stand, and its front edge.
  s.push_back(Box({0, -0.15f}, {4.6f, 0.34f}, slabFront, 0.04f, kInk, kLine));
  s.push_back(Box({0, 0.02f}, {4.6f, 0.1f}, slabTop, 0.03f, kInk, kLine));
  for (int k = 0; k < 6; ++k) s.push_back(Box({-1.92f + k * 0.77f, -0.17f}, {0.035f, 0.22f}, Color::Hex(0x9C8668)));
  return Drawing{FLOOR, std::move(s), {460, 260}};
}

Drawing FloorGlow() {
  std::vector<Shape> s;
  s.push_back(Box({0, 1.1f}, {4.7f, 2.62f}, Color{1, 1, 1, 0.3f}, 0.25f, Color{1, 1, 1, 1}, 0.09f));
  s.push_back(Box({0, 1.1f}, {4.45f, 2.37f}, Color{1, 1, 1, 0}, 0.2f, Color{1, 1, 1, 0.55f}, 0.05f));
  return Drawing{FLOOR_GLOW, std::move(s), {470, 262}};
}

Drawing Roof() {
  const Color stone = Color::Hex(0xD9C7A6);
  const Color shade = Color::Hex(0xB9A484);
  const Color tile = Color::Hex(0xD2543F);
  const Color tileDark = Color::Hex(0xA93E31);
  std::vector<Shape> s;
  // Battlements on the wall's top.
  s.push_back(Box({0, 2.44f}, {4.6f, 0.32f}, stone, 0.03f, kInk, kLine));
  s.push_back(Box({0, 2.33f}, {4.6f, 0.08f}, shade));
  for (int k = 0; k < 5; ++k) s.push_back(Box({-2.0f + k * 1.0f, 2.72f}, {0.5f, 0.3f}, stone, 0.03f, kInk, kLine));
  // The pointed roof behind the merlons' line, with its tile rows.
  s.push_back(Polygon({{-1.75f, 2.6f}, {1.75f, 2.6f}, {0, 4.55f}}, tile, kInk, kLine));
  for (int k = 1; k < 4; ++k) {
    float y = 2.6f + k * 0.46f;
    float half = 1.75f * (4.55f - y) / (4.55f - 2.6f);
    s.push_back(Box({0, y}, {half * 2 - 0.1f, 0.05f}, tileDark));
  }
  s.push_back(Polygon({{0, 4.55f}, {0.9f, 2.6f}, {0.35f, 2.6f}}, Color{0, 0, 0, 0.12f}));
  // A pennant on a pole.
  s.push_back(Stroke({0, 4.5f}, {0, 5.25f}, 0.06f, Color::Hex(0x6B4226)));
  s.push_back(Polygon({{0.03f, 5.22f}, {0.55f, 5.06f}, {0.03f, 4.9f}}, Color::Hex(0x1FB3A4), kInk, kLine));
  s.push_back(Oval({0, 5.27f}, {0.1f, 0.1f}, Color::Hex(0xF2C14E), kInk, kLine));
  return Drawing{ROOF, std::move(s), {460, 300}};
}

Drawing Foundation() {
  const Color stone = Color::Hex(0xC2AE8C);
  const Color joint = Color::Hex(0x9C8668);
  std::vector<Shape> s;
  s.push_back(Polygon({{-2.38f, 0}, {2.38f, 0}, {2.6f, -1.25f}, {-2.6f, -1.25f}}, stone, kInk, kLine));
  for (int row = 0; row < 3; ++row) {
    float y = -0.32f - row * 0.34f;
    s.push_back(Box({0, y}, {4.8f + row * 0.12f, 0.03f}, joint));
    for (int col = 0; col < 6; ++col) {
      float x = -2.1f + col * 0.84f + (row % 2 ? 0.42f : 0);
      if (std::abs(x) < 2.35f) s.push_back(Box({x, y - 0.17f}, {0.03f, 0.3f}, joint));
    }
  }
  // Grass tufts where it goes into the ground.
  const Color grass = Color::Hex(0x5E9E4E);
  for (float x : {-2.5f, -1.7f, -0.6f, 0.5f, 1.4f, 2.45f})
    s.push_back(Polygon({{x - 0.22f, -kGroundDepth - 0.05f}, {x - 0.1f, -kGroundDepth + 0.16f}, {x, -kGroundDepth + 0.02f},
                      {x + 0.1f, -kGroundDepth + 0.2f}, {x + 0.22f, -kGroundDepth - 0.05f}},
                     grass));
  return Drawing{FOUNDATION, std::move(s), {520, 125}};
}

Drawing Arrow() {
  std::vector<Shape> s;
  s.push_back(Stroke({0.34f, 0}, {-0.3f, 0}, 0.06f, Color::Hex(0x8A5A35)));
  s.push_back(Polygon({{0.28f, 0}, {0.46f, 0.1f}, {0.5f, 0.1f}, {0.4f, 0}, {0.5f, -0.1f}, {0.46f, -0.1f}},
                   Color::Hex(0xF4EFE2), kInk, 0.025f));
  s.push_back(Polygon({{-0.45f, 0}, {-0.28f, 0.09f}, {-0.31f, 0}, {-0.28f, -0.09f}}, Color::Hex(0xDFE6EF), kInk, 0.025f));
  return Drawing{ARROW, std::move(s), {90, 20}};
}

Drawing Sky() {
  // Top to bottom: deep blue to the pale haze over the horizon, through these stops. Strips
  // thinner than one step of a colour channel make it read as one smooth gradient.
  const unsigned stops[] = {0x4FA3E0, 0x5AADE5, 0x66B7EA, 0x73C1EE, 0x82CAF1, 0x93D4F4, 0xA6DDF6, 0xBCE7F8, 0xD2F0FA};
  std::vector<Shape> s;
  const float height = 40, top = 20;
  const int strips = 200;
  const int last = static_cast<int>(std::size(stops)) - 1;
  const float h = height / strips;
  for (int i = 0; i < strips; ++i) {
    float at = (i + 0.5f) / strips * last;
    int k = std::min(static_cast<int>(at), last - 1);
    Color c = Lerp(Color::Hex(stops[k]), Color::Hex(stops[k + 1]), at - k);
    s.push_back(Box({0, top - h * (i + 0.5f)}, {kBackdropWidth, h * 1.5f}, c));
  }
  s.push_back(Oval({-4, 9}, {3.6f, 3.6f}, Color{1, 0.98f, 0.85f, 0.25f}));
  s.push_back(Oval({-4, 9}, {2.2f, 2.2f}, Color::Hex(0xFFF4C2)));
  return Drawing{SKY, std::move(s), {640, 400}};
}

Drawing Cloud() {
  const Color white{1, 1, 1, 0.92f};
  std::vector<Shape> s;
  s.push_back(Box({0, 0.2f}, {2.6f, 0.55f}, white, 0.27f));
  s.push_back(Oval({-0.55f, 0.5f}, {1.1f, 0.9f}, white));
  s.push_back(Oval({0.3f, 0.65f}, {1.3f, 1.15f}, white));
  s.push_back(Oval({0.95f, 0.42f}, {0.8f, 0.66f}, white));
  return Drawing{CLOUD, std::move(s), {260, 100}};
}

Drawing HillsFar() {
  const float w = kBackdropWidth / 2;
  std::vector<Shape> s;
  s.push_back(Hills(-w, w, 3.4f, 0.9f, 3.1f, 0.4f, Color::Hex(0xA9D6D0)));
  s.push_back(Hills(-w, w, 2.2f, 0.7f, 2.3f, 2.1f, Color::Hex(0x93CBB9)));
  return Drawing{HILLS_FAR, std::move(s), {640, 50}};
}

Drawing HillsNear() {
  const float w = kBackdropWidth / 2;
  std::vector<Shape> s;
  s.push_back(Hills(-w, w, 1.5f, 0.6f, 1.9f, 1.3f, Color::Hex(0x8CCB73)));
  s.push_back(Hills(-w, w, 0.7f, 0.35f, 1.3f, 4.0f, Color::Hex(0x79BD63)));
  // Round trees dotted along the near hills.
  for (float x = -w + 1.3f; x < w; x += 3.7f) {
    float y = 0.55f + 0.25f * std::sin(x);
    s.push_back(Box({x, y + 0.25f}, {0.1f, 0.5f}, Color::Hex(0x6B4A2F)));
    s.push_back(Oval({x, y + 0.7f}, {0.7f, 0.75f}, Color::Hex(0x5FA857)));
    s.push_back(Oval({x - 0.1f, y + 0.8f}, {0.3f, 0.3f}, Color{1, 1, 1, 0.15f}));
  }
  return Drawing{HILLS_NEAR, std::move(s), {640, 30}};
}

Drawing Ground() {
  std::vector<Shape> s;
  s.push_back(Box({0, -6}, {kBackdropWidth, 12}, Color::Hex(0x9A7350)));
  s.push_back(Box({0, -0.3f}, {kBackdropWidth, 0.6f}, Color::Hex(0x6FB35E)));
  s.push_back(Box({0, -0.62f}, {kBackdropWidth, 0.08f}, Color::Hex(0x5E9E4E)));
  // Pebbles in the earth.
  for (int k = 0; k < 40; ++k) {
    float x = -kBackdropWidth / 2 + 0.9f + k * 1.57f;
    float y = -1.4f - 1.1f * std::fmod(k * 0.618f, 1.0f) * 2;
    s.push_back(Oval({x, y}, {0.34f, 0.18f}, Color::Hex(0x86623F)));
  }
  return Drawing{GROUND, std::move(s), {640, 120}};
}

Drawing HarmMark() {
  // A skull on a purple drop: bone white on violet, with a dark rim to read on any item.
  std::vector<Shape> s;
  s.push_back(Oval({0, 0}, {0.5f, 0.5f}, Color::Hex(0x6A1B7A), kInk, 0.035f));
  s.push_back(Oval({0, 0.035f}, {0.3f, 0.26f}, Color::Hex(0xF4EFE2)));
  s.push_back(Box({0, -0.09f}, {0.17f, 0.1f}, Color::Hex(0xF4EFE2), 0.03f));
  s.push_back(Oval({-0.065f, 0.04f}, {0.085f, 0.095f}, kInk));
  s.push_back(Oval({0.065f, 0.04f}, {0.085f, 0.095f}, kInk));
  s.push_back(Polygon({{0, -0.005f}, {-0.025f, -0.05f}, {0.025f, -0.05f}}, kInk));
  for (float x : {-0.045f, 0.0f, 0.045f}) s.push_back(Box({x, -0.115f}, {0.018f, 0.05f}, kInk));
  return Drawing{HARM_MARK, std::move(s), {50, 50}};
}

}  // namespace

void Register(Engine::World& world) {
  auto& library = Engine::SpriteLibrary::Of(world);
  for (Drawing d : {FloorRoom(), FloorGlow(), Roof(), Foundation(), Arrow(), Sky(), Cloud(), HillsFar(), HillsNear(),
                    Ground(), HarmMark()})
    library.Add(std::move(d));
}

}  // namespace Content::BoardSprites
