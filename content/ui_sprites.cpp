#include "content/ui_sprites.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/shape.h"
#include "platform/engine/sprite_library.h"

namespace Content::UiSprites {
namespace {

using Engine::Color;
using Engine::Drawing;
using Engine::Shape;
using Engine::ShapeKind;
using Engine::Vec2;

constexpr float kPi = 3.14159265358979f;
const Color kWhite{1, 1, 1, 1};
const Color kGloss{1, 1, 1, 0.28f};
const Color kShadow{0, 0, 0, 0.3f};
const Color kRim = Color::Hex(0x7A4A1E);
const Color kCream = Color::Hex(0xFFF3D6);
const Color kInk = Color::Hex(0x2B2D42);

using Engine::Shapes::Oval;
using Engine::Shapes::Polygon;
using Engine::Shapes::RoundedRect;
using Engine::Shapes::Stroke;





// Scales red, green and blue and keeps alpha. Nothing is clamped, and a factor above 1 lightens:
// Landscape passes 1.12 for its sunlit hill, which lifts a channel of 0.75 to 0.84.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Takes the shapes by value and moves them on, so the builders that fill a vector in a loop hand
// it over with std::move. The size comes second here but last in Drawing.
Drawing Make(const char* name, Vec2 size, std::vector<Shape> shapes) { return Drawing{name, std::move(shapes), size}; }

// A card: soft shadow, brown rim, cream face with a lighter band at the top.
Drawing Card(const char* name, Vec2 size) {
  // Corner radius of the rim. The 900x1150 panel gets a rim of 892x1136 and a face of 864x1108 on
  // the same centre, which leaves 14 units of brown on every side; the face's radius is smaller by
  // those same 14, so the corners stay concentric.
  const float r = 64;
  return Make(
      name, size,
      {RoundedRect({0, -14}, {size.x - 8, size.y - 14}, r, kShadow), RoundedRect({0, 4}, {size.x - 8, size.y - 14}, r, kRim),
       RoundedRect({0, 4}, {size.x - 36, size.y - 42}, r - 14, kCream)});
}

// A raised push button: darker base under the face, a gloss stripe on top.
Drawing PushButton(const char* name, Color face) {
  const Vec2 size = kButtonSize;
  // The 12 units taken off the height are the depth of the button. At 150 high, base and face are
  // 138 each, shifted 6 down and 6 up: the base spans -75 to 63, the face -63 to 75, so together
  // they just fill the drawing. Anything laid on the face has to be centred at y 6, not 0.
  const float h = size.y - 12, r = h * 0.45f;
  return Make(
      name, size,
      {RoundedRect({0, -6}, {size.x, h}, r, Darker(face, 0.62f)), RoundedRect({0, 6}, {size.x, h}, r, face, Darker(face, 0.5f), 5),
       RoundedRect({0, 6 + h * 0.26f}, {size.x - 60, h * 0.26f}, h * 0.13f, kGloss)});
}

Drawing RoundButton(const char* name, Color face) {
  const Vec2 size = kRoundSize;
  // Same split as PushButton: two 170x158 ovals, 6 down and 6 up, fill the 170 height and leave a
  // dark lip below.
  const Vec2 body{size.x, size.y - 12};
  return Make(name, size,
              {Oval({0, -6}, body, Darker(face, 0.62f)), Oval({0, 6}, body, face, Darker(face, 0.5f), 5),
               Oval({0, 6 + body.y * 0.25f}, {body.x * 0.62f, body.y * 0.24f}, kGloss)});
}

// The cross runs from y -18 to 26, so its middle is at 4, the centre of the raised face and not of
// the drawing.
Drawing Close() {
  const Color red = Color::Hex(0xE63946);
  return Make(CLOSE, {110, 110},
              {Oval({0, -4}, {106, 100}, Darker(red, 0.6f)), Oval({0, 4}, {106, 100}, red, kWhite, 6),
               Stroke({-22, -18}, {22, 26}, 14, kWhite), Stroke({-22, 26}, {22, -18}, 14, kWhite)});
}

// The dark oval sits 6 units below the gold one and shows as the coin's edge; the parts of the
// face share the centre y 2.
Drawing Coin() {
  const Color gold = Color::Hex(0xFFC93C), rim = Color::Hex(0xB7791F);
  return Make(COIN, kIconSize,
              {Oval({0, -4}, {96, 92}, rim), Oval({0, 2}, {96, 92}, gold, rim, 5),
               Oval({0, 2}, {66, 62}, Color::Hex(0xFFDB6E), Color::Hex(0xE0A526), 3), RoundedRect({0, 2}, {16, 40}, 8, rim),
               Oval({-22, 26}, {16, 10}, kGloss)});
}

// The wall's top is at y 5 and the roof's foot at 4, an overlap of one unit that leaves no gap
// between them. Door and wall both end at y -45.
Drawing IconHome() {
  const Color door = Color::Hex(0x2B4C7E);
  return Make(ICON_HOME, kIconSize,
              {Polygon({{-46, 4}, {0, 44}, {46, 4}}, kWhite), RoundedRect({0, -20}, {62, 50}, 6, kWhite),
               RoundedRect({0, -28}, {20, 34}, 4, door)});
}

Drawing IconReplay() {
  std::vector<Shape> shapes;
  const float r = 30;
  // An open ring from 60 degrees round to 330, drawn as short strokes.
  for (int a = 60; a < 330; a += 18) {
    // Neighbouring strokes share an end point, so the ring has no breaks. The 270 degrees divide
    // into 15 steps of 18, the last from 312 to 330; the min keeps the ring from running past 330
    // if the step is changed to one that doesn't divide evenly.
    float t0 = a * kPi / 180, t1 = std::min(a + 18, 330) * kPi / 180;
    shapes.push_back(Stroke({r * std::cos(t0), r * std::sin(t0)}, {r * std::cos(t1), r * std::sin(t1)}, 13, kWhite));
  }
  // The arrowhead goes on the end where the loop began, at 60 degrees. That point is about (15,
  // 26), and the triangle is laid round it with corners near (-7, 32), (31, 44) and (19, 4), so it
  // covers the stroke's end.
  const float end = 60 * kPi / 180;
  Vec2 tip{r * std::cos(end), r * std::sin(end)};
  shapes.push_back(Polygon({{tip.x - 22, tip.y + 6}, {tip.x + 16, tip.y + 18}, {tip.x + 4, tip.y - 22}}, kWhite));
  return Make(ICON_REPLAY, kIconSize, std::move(shapes));
}

// The first triangle's point touches the second's back at x -4, and the second's point touches the
// bar's left edge at x 34.
Drawing IconSkip() {
  return Make(ICON_SKIP, kIconSize,
              {Polygon({{-42, -30}, {-42, 30}, {-4, 0}}, kWhite), Polygon({{-4, -30}, {-4, 30}, {34, 0}}, kWhite),
               RoundedRect({40, 0}, {12, 60}, 4, kWhite)});
}

// The bolt's outline is concave, like Star's, so it relies on Polygon filling outlines that are
// not convex.
Drawing IconPower() {
  return Make(ICON_POWER, kIconSize,
              {Polygon({{8, 46}, {-30, -4}, {-4, -4}, {-14, -46}, {30, 8}, {4, 8}}, Color::Hex(0xFFE066),
                    Color::Hex(0x9C6500), 4)});
}

Drawing IconVideo() {
  return Make(ICON_VIDEO, kIconSize,
              {RoundedRect({0, 0}, {84, 62}, 14, kWhite), Polygon({{-12, -16}, {-12, 16}, {16, 0}}, Color::Hex(0xE63946))});
}

Drawing IconGear() {
  std::vector<Shape> shapes;
  for (int i = 0; i < 8; ++i) {
    // Each tooth is made at the origin, then moved out to radius 34 and turned. It reaches from 21
    // to 47 along the radius, and the hub of radius 35, drawn afterwards, hides the inner part.
    Shape tooth = RoundedRect({0, 0}, {20, 26}, 4, kWhite);
    float t = i * kPi / 4;
    tooth.center = {34 * std::cos(t), 34 * std::sin(t)};
    // Rotation is in degrees while the cosine and sine above take radians. The extra 90 lays the
    // tooth's long side along the radius: tooth 0 sits at (34, 0) with its 26 units along x.
    tooth.rotation = i * 45.0f + 90;
    shapes.push_back(tooth);
  }
  shapes.push_back(Oval({0, 0}, {70, 70}, kWhite));
  // The hole is a painted blue disc, not a cut-out, so it stays blue on a button of another
  // colour.
  shapes.push_back(Oval({0, 0}, {28, 28}, Color::Hex(0x2B4C7E)));
  return Make(ICON_GEAR, kIconSize, std::move(shapes));
}

Drawing IconPickaxe() {
  const Color steel = Color::Hex(0xDDE3EA), edge = Color::Hex(0x5C677D);
  // The handle comes first so that the steel head covers its upper end.
  return Make(ICON_PICKAXE, kIconSize,
              {Stroke({-36, -36}, {26, 26}, 14, Color::Hex(0x8B5A2B)),
               Polygon({{-30, 30}, {0, 44}, {30, 40}, {44, 30}, {40, 0}, {44, -30}, {26, 14}, {14, 26}}, steel, edge, 4)});
}

Drawing IconEye() {
  return Make(ICON_EYE, kIconSize,
              {Oval({0, 0}, {92, 54}, kWhite, kInk, 4), Oval({0, 0}, {36, 36}, Color::Hex(0x3A86FF)),
               Oval({0, 0}, {16, 16}, kInk)});
}

Drawing BarBack() {
  // A radius of half the height gives fully round ends; both layers work theirs out from their own
  // height.
  return Make(BAR_BACK, kBarSize,
              {RoundedRect({0, -3}, kBarSize, kBarSize.y * 0.5f, Color::Hex(0x14151F)),
               RoundedRect({0, 0}, {kBarSize.x, kBarSize.y - 6}, (kBarSize.y - 6) * 0.5f, kInk, Color::Hex(0x0B0C12), 3)});
}

Drawing BarFill() {
  // The fill is 746x36, inset by 7 at the ends and 10 above and below, yet the drawing keeps the
  // full bar size. Laid over BAR_BACK at the same place and size, it lines up by itself.
  const Vec2 inner{kBarSize.x - 14, kBarSize.y - 20};
  return Make(BAR_FILL, kBarSize,
              {RoundedRect({0, 0}, inner, inner.y * 0.5f, Color::Hex(0xFFB703)),
               RoundedRect({0, inner.y * 0.18f}, {inner.x - 20, inner.y * 0.36f}, inner.y * 0.18f, Color::Hex(0xFFE08A))});
}

// Ten points in steps of 36 degrees, starting straight up, even ones on the outer radius and odd
// ones on the inner. Star(18, 8) starts at (0, 18) and goes on to about (-4.7, 6.5).
std::vector<Vec2> Star(float outer, float inner) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    float t = kPi / 2 + i * kPi / 5;
    points.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return points;
}

Drawing StepOff() { return Make(STEP_OFF, kStepSize, {Oval({0, 0}, {56, 56}, {0, 0, 0, 0.35f}, {1, 1, 1, 0.75f}, 4)}); }

// The disc has the same 56 units as in StepOff, so swapping one for the other doesn't shift the
// step.
Drawing StepOn() {
  return Make(STEP_ON, kStepSize, {Oval({0, 0}, {56, 56}, Color::Hex(0xFFB703), kWhite, 4), Polygon(Star(18, 8), kWhite)});
}

Drawing SwitchTrack() {
  // This is the whole switch in its off state, knob included at x -40. SwitchOn repeats the same
  // track outline with the knob at 40, so it covers this one completely when laid on top.
  return Make(SWITCH_TRACK, kSwitchSize,
              {RoundedRect({0, 0}, kSwitchSize, 40, Color::Hex(0xADB5BD), Color::Hex(0x6C757D), 4),
               Oval({-40, 0}, {62, 62}, kWhite, Color::Hex(0x6C757D), 3)});
}

Drawing SwitchOn() {
  return Make(SWITCH_ON, kSwitchSize,
              {RoundedRect({0, 0}, kSwitchSize, 40, Color::Hex(0x4CC35A), Color::Hex(0x2E7D32), 4),
               Oval({40, 0}, {62, 62}, kWhite, Color::Hex(0x2E7D32), 3)});
}

Drawing SpinZone() {
  // The face is white so that a tint gives the zone its colour.
  return Make(SPIN_ZONE, kSpinZoneSize,
              {RoundedRect({0, 0}, kSpinZoneSize, 14, kWhite, {0, 0, 0, 0.45f}, 4),
               RoundedRect({0, 22}, {kSpinZoneSize.x - 24, 18}, 9, kGloss)});
}

Drawing Needle() {
  const Color red = Color::Hex(0xE63946);
  // The point is at the bottom, y -52, so the needle belongs above what it points at. The disc
  // covers the triangle's flat top.
  return Make(NEEDLE, kNeedleSize,
              {Polygon({{-22, 28}, {22, 28}, {0, -52}}, red, kWhite, 4), Oval({0, 34}, {38, 38}, red, kWhite, 4)});
}

Drawing Rays() {
  std::vector<Shape> shapes;
  const float reach = 450;
  for (int i = 0; i < 12; ++i) {
    // Wedges start every 30 degrees and are 15 wide, so gap and ray are equal: ray 0 covers 0 to
    // 15 degrees, ray 1 covers 30 to 45. The reach of 450 is half the drawing's side.
    float t0 = i * kPi / 6, t1 = t0 + kPi / 12;
    shapes.push_back(
        Polygon({{0, 0}, {reach * std::cos(t0), reach * std::sin(t0)}, {reach * std::cos(t1), reach * std::sin(t1)}},
             {1, 0.9f, 0.35f, 0.55f}));
  }
  return Make(RAYS, {900, 900}, std::move(shapes));
}

Drawing Ribbon() {
  const Color red = Color::Hex(0xE63946), dark = Color::Hex(0xA4161A);
  const Vec2 s = kTitleSize;
  // The tails are mirror images, drawn first so the band covers their inner ends. With a width of
  // 760 the band's left edge is at -320; the left tail runs from -380 to -290, 30 units of it
  // tucked behind, and its notch reaches in to that same -320.
  return Make(PANEL_TITLE, s,
              {Polygon({{-s.x * 0.5f, -10},
                     {-s.x * 0.5f + 90, -10},
                     {-s.x * 0.5f + 90, 50},
                     {-s.x * 0.5f + 30, 50},
                     {-s.x * 0.5f + 60, 20}},
                    dark),
               Polygon({{s.x * 0.5f, -10},
                     {s.x * 0.5f - 90, -10},
                     {s.x * 0.5f - 90, 50},
                     {s.x * 0.5f - 30, 50},
                     {s.x * 0.5f - 60, 20}},
                    dark),
               RoundedRect({0, 8}, {s.x - 120, s.y - 30}, 24, red, dark, 5), RoundedRect({0, 36}, {s.x - 170, 22}, 11, kGloss)});
}

// A scene behind the menus: a sky in bands, a sun, clouds, far towers and the ground.
Drawing Landscape(const char* name, Color skyTop, Color skyBottom, Color towers, Color ground) {
  const Vec2 size{1080, 1920};
  std::vector<Shape> shapes;
  const int bands = 10;
  for (int i = 0; i < bands; ++i) {
    // Dividing by bands - 1 makes the first band exactly skyTop and the last exactly skyBottom. It
    // needs at least two bands.
    float t = static_cast<float>(i) / (bands - 1);
    float h = size.y / bands;
    // Bands are 192 high, with centres from 864 down to -864. The 2 extra units make neighbours
    // overlap, so no seam shows between them.
    shapes.push_back(
        RoundedRect({0, size.y * 0.5f - h * (i + 0.5f)}, {size.x, h + 2}, 0, Engine::Lerp(skyTop, skyBottom, t)));
  }
  shapes.push_back(Oval({300, 560}, {220, 220}, {1, 0.95f, 0.75f, 0.9f}));
  for (Vec2 c : {Vec2{-300, 420}, Vec2{250, 250}, Vec2{-120, 120}}) {
    shapes.push_back(Oval(c, {260, 90}, {1, 1, 1, 0.85f}));
    shapes.push_back(Oval({c.x + 70, c.y + 30}, {160, 90}, {1, 1, 1, 0.85f}));
  }
  // Far towers with battlements.
  const float base = -520;
  const float towerX[] = {-400, -180, 60, 300, 460};
  // Each tower has windows centred 120, 280 and 440 above its foot, the top one ending at 465. The
  // lowest tower is 480, so a height under 465 would leave a window hanging in the sky.
  const float towerH[] = {520, 760, 600, 880, 480};
  for (int i = 0; i < 5; ++i) {
    const float w = 150, h = towerH[i], x = towerX[i];
    shapes.push_back(RoundedRect({x, base + h * 0.5f}, {w, h}, 0, towers));
    // Three battlements stand on the tower's top edge: they are 36 high and centred 18 above it.
    // The outer ones end 67 from the middle, inside the tower's half width of 75.
    for (int k = -1; k <= 1; ++k) shapes.push_back(RoundedRect({x + k * 50.0f, base + h + 18}, {34, 36}, 0, towers));
    for (int k = 0; k < 3; ++k)
      shapes.push_back(RoundedRect({x, base + 120 + k * 160.0f}, {30, 50}, 15, Darker(towers, 0.7f)));
  }
  // The hills come after the towers because they rise to y -440 and -470 and so hide the towers'
  // feet at -520. The strip drawn last covers the hills' lower halves.
  shapes.push_back(Oval({-260, -620}, {900, 360}, Darker(ground, 1.12f)));
  shapes.push_back(Oval({320, -660}, {900, 380}, ground));
  shapes.push_back(RoundedRect({0, -780}, {size.x, 400}, 0, Darker(ground, 0.85f)));
  return Make(name, size, std::move(shapes));
}

// The tutorial hand in world units, its fingertip on the pivot so it points at the spot.
Drawing Hand() {
  const Color skin = Color::Hex(0xFFD6B0), line = Color::Hex(0x8A5A44);
  const Color sleeve = Color::Hex(0x3A86FF);
  // The palm is placed in the list after the two curled fingers, to hide their lower ends, and
  // before the thumb, which lies on top of it. The pointing finger gets its outline from a wider
  // dark stroke under the skin-coloured one.
  Shape palm = RoundedRect({0.1f, -0.86f}, {0.56f, 0.52f}, 0.16f, skin, line, 0.04f);
  return Make(HAND, {1.2f, 1.6f},
              {Stroke({0.0f, -0.08f}, {0.0f, -0.66f}, 0.24f, line), Stroke({0.0f, -0.08f}, {0.0f, -0.66f}, 0.17f, skin),
               Stroke({0.18f, -0.6f}, {0.2f, -0.78f}, 0.2f, skin), Stroke({0.33f, -0.64f}, {0.34f, -0.8f}, 0.18f, skin),
               palm, Stroke({-0.16f, -0.76f}, {-0.3f, -0.58f}, 0.17f, skin),
               RoundedRect({0.1f, -1.22f}, {0.6f, 0.26f}, 0.06f, sleeve, Darker(sleeve, 0.6f), 0.04f)});
}

}  // namespace

void Register(Engine::World& world) {
  // A new drawing needs its own line below, or its name never reaches the library.
  Engine::SpriteLibrary& library = Engine::SpriteLibrary::Of(world);
  library.Add(Card(PANEL, kPanelSize));
  library.Add(Card(PANEL_MEDIUM, kPanelMediumSize));
  library.Add(Card(PANEL_SHORT, kPanelShortSize));
  library.Add(Ribbon());
  library.Add(Make(PILL, {320, 96}, {RoundedRect({0, 0}, {320, 96}, 48, {0.05f, 0.07f, 0.16f, 0.6f}, {1, 1, 1, 0.25f}, 3)}));
  // Plain white with square corners: the tint alone decides the colour, and stretching it to any
  // size distorts nothing.
  library.Add(Make(DIM, {100, 100}, {RoundedRect({0, 0}, {100, 100}, 0, kWhite)}));
  library.Add(
      Landscape(HOME_BG, Color::Hex(0x5EB8FF), Color::Hex(0xCDEEFF), Color::Hex(0x7D8FB3), Color::Hex(0x6BBF59)));
  library.Add(
      Landscape(SPLASH, Color::Hex(0x3D2C8D), Color::Hex(0xF9A26C), Color::Hex(0x2C2A4A), Color::Hex(0x3E6B48)));
  library.Add(PushButton(BUTTON_GREEN, Color::Hex(0x4CC35A)));
  library.Add(PushButton(BUTTON_ORANGE, Color::Hex(0xFF9F1C)));
  library.Add(PushButton(BUTTON_BLUE, Color::Hex(0x3A86FF)));
  library.Add(PushButton(BUTTON_RED, Color::Hex(0xE63946)));
  library.Add(RoundButton(ROUND_BLUE, Color::Hex(0x3A86FF)));
  library.Add(RoundButton(ROUND_ORANGE, Color::Hex(0xFF9F1C)));
  library.Add(RoundButton(ROUND_PURPLE, Color::Hex(0x9B5DE5)));
  library.Add(Close());
  library.Add(Coin());
  library.Add(IconHome());
  library.Add(IconReplay());
  library.Add(IconSkip());
  library.Add(IconPower());
  library.Add(IconVideo());
  library.Add(IconGear());
  library.Add(IconPickaxe());
  library.Add(IconEye());
  library.Add(BarBack());
  library.Add(BarFill());
  library.Add(StepOff());
  library.Add(StepOn());
  library.Add(SwitchTrack());
  library.Add(SwitchOn());
  library.Add(SpinZone());
  library.Add(Needle());
  library.Add(Rays());
  library.Add(Hand());
}

void EnsureRegistered(Engine::World& world) {
  // The panel stands for the whole set. If it is present nothing is added, even when another
  // drawing is absent.
  if (!Engine::SpriteLibrary::Of(world).Has(PANEL)) Register(world);
}

}  // namespace Content::UiSprites
