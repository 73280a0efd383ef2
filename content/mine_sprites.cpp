/*
 * Draws the mine screen's sprites as lists of vector shapes and hands them to the world's sprite
 * library. Register makes a cart and an entrance from each row of a small table of names and
 * colours, both using Gem for the treasure, then adds the single drawings. Each builder returns a
 * name, its shapes and a size, and the mine panel's code refers to the results by name. Shapes are
 * listed back to front, in coordinates centred on the sprite with y pointing up.
 */
#include "content/mine_sprites.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/shape.h"
#include "platform/engine/sprite_library.h"

namespace Content::MineSprites {
namespace {

using Engine::Color;
using Engine::Drawing;
using Engine::Shape;
using Engine::ShapeKind;
using Engine::Vec2;

// Zero alpha: a shape filled with this shows its outline alone, as the lock's shackle does.
const Color kNone{0, 0, 0, 0};
const Color kInk = Color::Hex(0x2A1B12);





using Engine::Shapes::Oval;
using Engine::Shapes::Polygon;
using Engine::Shapes::RoundedRect;
using Engine::Shapes::Stroke;

// A faceted gem: the look of each mine's treasure, on its cart and at its entrance.
std::vector<Shape> Gem(Vec2 c, float r, Color body, Color light) {
  return {Polygon({{c.x - r, c.y + r * 0.3f}, {c.x - r * 0.5f, c.y + r * 0.8f}, {c.x + r * 0.5f, c.y + r * 0.8f},
                {c.x + r, c.y + r * 0.3f}, {c.x, c.y - r}},
               body, kInk, 3),
          Polygon({{c.x - r * 0.5f, c.y + r * 0.3f}, {c.x, c.y + r * 0.8f}, {c.x + r * 0.5f, c.y + r * 0.3f}, {c.x, c.y - r * 0.6f}},
               light)};
}

// One mine's look. The two strings are the names its cart and entrance are registered under, so
// changing one breaks every lookup by the old name.
struct Kind {
  const char* cart;
  const char* mine;
  Color treasure;
  Color light;
  Color rock;
};

const Kind kKinds[] = {
    {"xe_vang", "mine_vang", Color::Hex(0xF5C242), Color::Hex(0xFFF1A8), Color::Hex(0x8A6A45)},
    {"xe_kimcuong", "mine_kimcuong", Color::Hex(0x6FD8FF), Color::Hex(0xE6FBFF), Color::Hex(0x5E6F88)},
    {"xe_lucbao", "mine_lucbao", Color::Hex(0xF2456A), Color::Hex(0xFFC2D0), Color::Hex(0x7A4C5C)},
};

// A mine cart heaped with its treasure.
Drawing Cart(const Kind& k) {
  std::vector<Shape> s;
  s.push_back(Oval({0, -58}, {190, 22}, {0, 0, 0, 0.3f}));
  // The heap: nuggets of the mine's treasure above the rim.
  for (int i = 0; i < 5; ++i) {
    // Five nuggets at x -60 to 60, with y alternating 22, 34, 22, 34, 22 for an uneven heap.
    float x = -60 + 30 * i, y = 22 + (i % 2) * 12;
    s.push_back(Oval({x, y}, {46, 40}, k.treasure, kInk, 3));
    s.push_back(Oval({x - 8, y + 8}, {14, 10}, k.light));
  }
  // The gem's tip reaches y 18 (40 - 22). The cart's body, whose top is at 20, comes later in the
  // list and hides it, so the gem seems sunk in the load.
  for (Shape& g : Gem({0, 40}, 22, k.treasure, k.light)) s.push_back(g);
  s.push_back(Polygon({{-92, 20}, {92, 20}, {74, -40}, {-74, -40}}, Color::Hex(0x7B4A2A), kInk, 4));
  s.push_back(RoundedRect({0, 14}, {196, 16}, 6, Color::Hex(0x9C6A3E), kInk, 3));
  s.push_back(Stroke({-60, 4}, {-52, -32}, 6, Color::Hex(0x5E3820)));
  s.push_back(Stroke({60, 4}, {52, -32}, 6, Color::Hex(0x5E3820)));
  for (float x : {-50.0f, 50.0f}) {
    s.push_back(Oval({x, -46}, {36, 36}, Color::Hex(0x3A3A44), kInk, 3));
    s.push_back(Oval({x, -46}, {12, 12}, Color::Hex(0xB8B8C4)));
  }
  return {k.cart, std::move(s), {200, 140}};
}

// A timbered entrance in a rock face, the mine's treasure glinting in the dark inside.
Drawing Entrance(const Kind& k) {
  std::vector<Shape> s;
  Color rockDark{k.rock.r * 0.7f, k.rock.g * 0.7f, k.rock.b * 0.7f, 1};
  s.push_back(Polygon({{-130, -110}, {-120, 40}, {-70, 110}, {10, 125}, {90, 95}, {130, 20}, {130, -110}}, k.rock, kInk, 4));
  s.push_back(Oval({-70, 50}, {60, 40}, rockDark));
  s.push_back(Oval({80, 60}, {50, 34}, rockDark));
  s.push_back(RoundedRect({0, -30}, {130, 160}, 50, Color::Hex(0x120B08)));
  for (Shape& g : Gem({-25, -40}, 13, k.treasure, k.light)) s.push_back(g);
  for (Shape& g : Gem({28, -70}, 10, k.treasure, k.light)) s.push_back(g);
  // The opening spans x -65 to 65 and the posts start at 61 on either side, so they cover its
  // edges.
  s.push_back(RoundedRect({-72, -30}, {22, 170}, 4, Color::Hex(0x8B5A2B), kInk, 3));
  s.push_back(RoundedRect({72, -30}, {22, 170}, 4, Color::Hex(0x8B5A2B), kInk, 3));
  // Listed after the posts: the beam spans y 45 to 71 and covers their tops at 55.
  s.push_back(RoundedRect({0, 58}, {176, 26}, 5, Color::Hex(0xA0683A), kInk, 3));
  s.push_back(Oval({0, 58}, {12, 12}, Color::Hex(0x5E3820)));
  // A lantern on the lintel.
  s.push_back(Stroke({52, 70}, {52, 84}, 4, kInk));
  s.push_back(Oval({52, 56}, {22, 28}, Color::Hex(0xFFD36B), kInk, 3));
  return {k.mine, std::move(s), {260, 240}};
}

// The dark disc sits 5 units below the bright one and shows under it as the coin's thickness. The
// confirm panel's buy button asks for this icon by the literal "coin".
Drawing Coin() {
  return {"coin",
          {Oval({0, -3}, {64, 64}, Color::Hex(0xB7791F)), Oval({0, 2}, {64, 64}, Color::Hex(0xF6C945), kInk, 3),
           Oval({0, 2}, {42, 42}, Color::Hex(0xFFE27A)), RoundedRect({0, 2}, {10, 26}, 4, Color::Hex(0xC98A1E))},
          {70, 70}};
}

// A play symbol on a little screen: paid for with videos.
Drawing Ads() {
  return {"ads",
          {RoundedRect({0, 0}, {76, 58}, 12, Color::Hex(0x7B3FE4), kInk, 3), RoundedRect({0, 2}, {60, 42}, 8, Color::Hex(0x9E6BFF)),
           Polygon({{-9, 14}, {-9, -12}, {15, 1}}, Color::Hex(0xFFFFFF))},
          {80, 64}};
}

Drawing Backdrop() {
  std::vector<Shape> s;
  s.push_back(RoundedRect({0, 0}, {1400, 2200}, 0, Color::Hex(0x2B1D16)));
  const Color bands[] = {Color::Hex(0x3A281D), Color::Hex(0x33231A), Color::Hex(0x3E2B1F)};
  // Slanted strata 120 units thick, one every 230, so 110 of the base colour shows between them.
  // They run to x 700 either way, past the sprite's 1080 width, so their ends stay out of view.
  for (int i = 0; i < 9; ++i)
    s.push_back(Polygon({{-700, 900.0f - 230 * i}, {700, 960.0f - 230 * i}, {700, 840.0f - 230 * i}, {-700, 780.0f - 230 * i}},
                     bands[i % 3]));
  // Scattered rocks and glints in the walls.
  for (int i = 0; i < 24; ++i) {
    // The remainders scatter the rocks without a random source, so the cave looks the same on
    // every run. For i = 4, 1052 wraps to 12 and x is -508; x stays within -520 to 520 and y
    // within -900 to 900.
    float x = -520 + std::fmod(i * 263.0f, 1040.0f), y = -900 + std::fmod(i * 377.0f, 1800.0f);
    s.push_back(Oval({x, y}, {40.0f + (i % 4) * 14, 26.0f + (i % 3) * 10}, Color::Hex(0x4A3426)));
    if (i % 3 == 0) s.push_back(Oval({x + 12, y + 6}, {8, 8}, Color::Hex(0xF5C242, 0.8f)));
  }
  return {BACKDROP, std::move(s), {1080, 1920}};
}

// The slot's card: a lit rock chamber with rails along the floor the workers walk on.
Drawing SlotCard() {
  std::vector<Shape> s;
  s.push_back(RoundedRect({0, -8}, {514, 420}, 40, {0, 0, 0, 0.35f}));
  s.push_back(RoundedRect({0, 0}, {510, 410}, 40, Color::Hex(0x6B4A33), kInk, 6));
  s.push_back(RoundedRect({0, 10}, {478, 370}, 30, Color::Hex(0x4E3526)));
  s.push_back(Oval({-40, 80}, {360, 240}, Color::Hex(0x5E412E)));
  s.push_back(RoundedRect({0, -160}, {478, 70}, 20, Color::Hex(0x7A5A3C)));
  s.push_back(RoundedRect({0, -146}, {478, 8}, 2, Color::Hex(0x9A9AA6)));
  s.push_back(RoundedRect({0, -172}, {478, 8}, 2, Color::Hex(0x9A9AA6)));
  // Nine sleepers, 52 apart from x -210 to 206, centred at y -159, midway between the rails at
  // -146 and -172.
  for (int i = 0; i < 9; ++i) s.push_back(RoundedRect({-210.0f + 52 * i, -159}, {14, 40}, 3, Color::Hex(0x5A3A22)));
  return {SLOT, std::move(s), {520, 420}};
}

// The translucent sheet has the size and corner radius of the slot card's body, so it darkens the
// card and leaves it visible. The shackle is outlined twice, wide in ink and then narrower in
// grey, which leaves a dark edge around the metal.
Drawing Lock() {
  return {LOCK,
          {RoundedRect({0, 0}, {510, 410}, 40, {0.05f, 0.03f, 0.02f, 0.72f}),
           RoundedRect({0, 70}, {86, 90}, 16, Color::Hex(0x8B8F9C), kInk, 4), RoundedRect({0, 118}, {56, 60}, 26, kNone, kInk, 14),
           RoundedRect({0, 118}, {56, 60}, 26, kNone, Color::Hex(0x8B8F9C), 8), Oval({0, 76}, {18, 18}, kInk),
           RoundedRect({0, 62}, {8, 24}, 3, kInk)},
          {520, 420}};
}

Drawing Badge() {
  return {BADGE, {Oval({0, 0}, {76, 76}, Color::Hex(0xF6C945), kInk, 4), Oval({0, 4}, {56, 56}, Color::Hex(0xFFE27A))},
          {80, 80}};
}

// The ledge spans y -90 to -50. BuildPool sets the faded figures' feet at 10 - 70 = -60, so they
// stand on it; move the ledge and those positions together.
Drawing Pool() {
  return {POOL,
          {RoundedRect({0, -6}, {560, 230}, 50, {0, 0, 0, 0.35f}), RoundedRect({0, 0}, {556, 224}, 50, Color::Hex(0x5A3E2B), kInk, 6),
           RoundedRect({0, -70}, {520, 40}, 16, Color::Hex(0x7A5A3C))},
          {560, 230}};
}

}  // namespace

// BuildMinePanel calls this before it creates the nodes that name these sprites.
void Register(Engine::World& world) {
  Engine::SpriteLibrary& library = Engine::SpriteLibrary::Of(world);
  for (const Kind& k : kKinds) {
    library.Add(Cart(k));
    library.Add(Entrance(k));
  }
  library.Add(Coin());
  library.Add(Ads());
  library.Add(Backdrop());
  library.Add(SlotCard());
  library.Add(Lock());
  library.Add(Badge());
  library.Add(Pool());
}

}  // namespace Content::MineSprites
