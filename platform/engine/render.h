// World-space rendering: sprite renderers, text labels, sorting groups and particle bursts,
// and the draw list that puts every visible world drawable in order for a backend.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/live.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/shape.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace Engine {

// A 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scale, then rotate (degrees, counter-clockwise), then translate, as a transform does.
  static Affine2 TRS(Vec2 translation, float degrees, Vec2 scale);
  // This map applied after `inner`.
  Affine2 operator*(const Affine2& inner) const;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

// The map from an object's local space to world space, through all its parents.
Affine2 LocalToWorld(const Transform& transform);

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
  float fontSize = 0.5f;  // line height in the units of the map the text is drawn with
  Color color{1, 1, 1, 1};
  Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0;
  TextAlignment alignment = TextAlignment::Center;
};

// What a backend draws with. Shapes are given in their drawing's own units together with
// the map to world space; text is anchored at the map's origin, vertically centred, and
// `alignment` says which edge of the line sits on the anchor.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) = 0;
  virtual void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& toWorld) = 0;
};

// Mixed into every component that draws in world space (sprites, labels, particles and
// skeletons): where it sorts, whether it has anything to draw now, and how it draws.
class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  virtual bool HasContent() const = 0;
  virtual void Draw(Canvas& canvas) const = 0;

  int sortingLayer = 0;  // lower layers draw first
  int sortingOrder = 0;  // within a layer, lower orders draw first
};

// Draws a named drawing of the world's SpriteLibrary at its object's transform.
class SpriteRenderer : public Component, public WorldDrawable, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  std::string sprite;
  Color color{1, 1, 1, 1};  // multiplies every shape's colours
  bool flipX = false;       // mirrors the drawing about its pivot

  // The drawing named by `sprite`, or none when the library has no such name.
  const Drawing* drawing() const;
  bool HasContent() const override { return drawing() != nullptr; }
  void Draw(Canvas& canvas) const override;
};

// The size a text takes when drawn with `style`, in the style's units: the advances of the
// bold text face the backends draw labels with (a little generous, so a rectangle made from
// it holds the drawn text), plus the outline on both sides. A text of several lines ("\n")
// is as wide as its widest line and a line higher for each.
Vec2 EstimateTextExtent(std::string_view utf8, const TextStyle& style);

// A rounded plate drawn behind a label's text, so a number reads as one unit on any backdrop.
struct LabelBadge {
  Color fill{0, 0, 0, 0};  // alpha 0: no badge
  Color edge{0, 0, 0, 0};
  float edgeWidth = 0;
  Vec2 padding{0, 0};  // around the text extent, each side
};

// A line of UTF-8 text in world space (the stat labels over the board's objects).
class WorldLabel : public Component, public WorldDrawable, public ColorTarget {
 public:
  Color GetColor() const override { return style.color; }
  void SetColor(Color c) override { style.color = c; }
  std::string text;
  TextStyle style;
  LabelBadge badge;

  // The world rectangle the label covers now (its badge, or its text when it has none);
  // empty when it has no text.
  Rect WorldRect() const;

  bool HasContent() const override { return !text.empty(); }
  void Draw(Canvas& canvas) const override;
};

// Sorts a whole subtree as one unit at the group's layer and order: everything below it
// draws together, and the inner layers and orders only sort within the group.
class SortingGroup : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
};

// How one burst looks: `count` particles leave the effect's position at once in random
// directions and speeds, fall with gravity and fade from the start to the end colour and size.
struct ParticleBurst {
  int count = 10;
  float lifetime = 0.6f;               // seconds each particle lives
  float speedMin = 1, speedMax = 3;    // world units per second
  float angleMin = 0, angleMax = 360;  // launch direction, degrees counter-clockwise from +x
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float startSize = 0.2f, endSize = 0.05f;  // diameter in world units
  float gravity = 0;                        // world units per second squared, downwards
};

struct Particle {
  Vec2 position;  // world space: a burst stays where it was played
  Vec2 velocity;
  float age = 0;
  long bornFrame = 0;
};

// A particle effect played as bursts (hits, pick-ups). The world's ParticleSystem moves
// the particles; headless runs simulate them too, so tests can count plays and particles.
class ParticleEffect : public Component, public WorldDrawable {
 public:
  ParticleBurst burst;

  // Starts one burst at the object's world position. An effect that is not active and
  // enabled plays nothing and does not count the play.
  void Play();
  // Removes every live particle.
  void Clear() { particles_.clear(); }
  int playCount() const { return playCount_; }
  const std::vector<Particle>& particles() const { return particles_; }
  bool isAlive() const { return !particles_.empty(); }
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Ages and moves the particles by dt seconds; those born in `frame` wait for the next
  // frame, so each lives exactly its lifetime in game time.
  void Simulate(float dt, long frame);

  bool HasContent() const override { return isAlive(); }
  void Draw(Canvas& canvas) const override;

 protected:
  void OnDisable() override { Clear(); }

 private:
  std::vector<Particle> particles_;
  int playCount_ = 0;
  bool registered_ = false;
};

// Moves the particles of every effect that has played.
class ParticleSystem : public System {
 public:
  static constexpr Phase kPhase = Phase::Animation;
  explicit ParticleSystem(World&) {}
  void Register(ParticleEffect* effect) { effects_.emplace_back(effect); }
  void Tick(World& world) override;

 private:
  std::vector<Ref<ParticleEffect>> effects_;
};

struct DrawEntry {
  const Component* component;
  const WorldDrawable* drawable;
};

// Every visible world drawable of the loaded scenes in draw order (first drawn first).
// At each level, units sort by sorting layer, then order, then tree order (depth first,
// the run-wide scene first); a sorting group is one unit at its own layer and order,
// whose contents sort the same way among themselves.
std::vector<DrawEntry> CollectWorldDrawables(World& world);

// Draws the world's drawables in order on `canvas`.
void DrawWorld(World& world, Canvas& canvas);

class Camera;
// World units to the game screen's pixels (origin lower left, y up) through an orthographic
// camera on a screen of this size.
Affine2 WorldToScreen(const Camera& camera, int screenWidth, int screenHeight);

}  // namespace Engine
