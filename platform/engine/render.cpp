/*
 * Gathers what a world has to draw, sorts it and sends it to a Canvas as shapes and text.
 * DrawWorld turns the trees of the loaded scenes into nested sort units, flattens them into one
 * list and calls Draw on each entry. Sprites and labels are laid out in local space and placed by
 * LocalToWorld, while particles live in world space from birth. Play starts a burst and
 * ParticleSystem::Tick ages it, apart from drawing. Text is measured by estimate from a table of
 * widths, which also places label badges and the hand-drawn division sign.
 */
#include "platform/engine/render.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite_library.h"

namespace Engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Ages compare with a small tolerance so that 30 steps of 1/60 s make 0.5 s.
constexpr float kAgeEpsilon = 1e-5f;
}  // namespace

// ---- Affine2 ----

Affine2 Affine2::TRS(Vec2 translation, float degrees, Vec2 scale) {
  float cs = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
  // Scales first, then rotates, then moves. (a, b) and (c, d) are where the x and y axes land: 90
  // degrees with scale (2, 1) gives (0, 2) and (-1, 0).
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

// The right-hand matrix applies first, so its translation is also turned and scaled by this one.
// Swapping the operands changes the result.
Affine2 Affine2::operator*(const Affine2& in) const {
  Affine2 m;
  m.a = a * in.a + c * in.b;
  m.b = b * in.a + d * in.b;
  m.c = a * in.c + c * in.d;
  m.d = b * in.c + d * in.d;
  m.tx = a * in.tx + c * in.ty + tx;
  m.ty = b * in.tx + d * in.ty + ty;
  return m;
}

Affine2 LocalToWorld(const Transform& transform) {
  Vec3 p = transform.localPosition(), s = transform.localScale();
  Affine2 local = Affine2::TRS(p.xy(), transform.localRotation(), s.xy());
  const Transform* parent = transform.parent();
  // Recurses up to the top-level object on each call; nothing is cached, so the cost grows with
  // depth.
  return parent ? LocalToWorld(*parent) * local : local;
}

// ---- sprites and labels ----

const Drawing* SpriteRenderer::drawing() const {
  if (sprite.empty()) return nullptr;
  return SpriteLibrary::Of(world()).Find(sprite);
}

void SpriteRenderer::Draw(Canvas& canvas) const {
  const Drawing* d = drawing();
  if (!d) return;
  Affine2 toWorld = LocalToWorld(transform());
  // Multiplied on the right, the mirror acts in the sprite's own space about local x = 0, before
  // rotation, so the object's position does not shift.
  if (flipX) toWorld = toWorld * Affine2::TRS({0, 0}, 0, {-1, 1});
  canvas.DrawShapes(d->shapes, toWorld, color);
}

namespace {

// Advance widths in ems of the bold face, rounded up: the printable ASCII characters from
// the face's own metrics; anything else counts as one em, wider than any of them but 'W'.
float Advance(char32_t c) {
  // The board's numbers keep the slightly wider widths their layout was made with.
  switch (c) {
    case U'.': case U',': return 0.39f;
    case U'-': return 0.48f;
    case U'+': case U'\u00D7': case U'\u00F7': case U'\u2212': return 0.84f;
    default: break;
  }
  static constexpr float kAscii[] = {
    0.35f, 0.46f, 0.53f, 0.84f, 0.70f, 1.01f, 0.88f, 0.31f, 0.46f, 0.46f, 0.53f, 0.84f,
    0.38f, 0.42f, 0.38f, 0.37f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f, 0.70f,
    0.70f, 0.70f, 0.40f, 0.40f, 0.84f, 0.84f, 0.84f, 0.59f, 1.00f, 0.78f, 0.77f, 0.74f,
    0.84f, 0.69f, 0.69f, 0.83f, 0.84f, 0.38f, 0.38f, 0.78f, 0.64f, 1.00f, 0.84f, 0.86f,
    0.74f, 0.86f, 0.78f, 0.73f, 0.69f, 0.82f, 0.78f, 1.11f, 0.78f, 0.73f, 0.73f, 0.46f,
    0.37f, 0.46f, 0.84f, 0.50f, 0.50f, 0.68f, 0.72f, 0.60f, 0.72f, 0.68f, 0.44f, 0.72f,
    0.72f, 0.35f, 0.35f, 0.67f, 0.35f, 1.05f, 0.72f, 0.69f, 0.72f, 0.72f, 0.50f, 0.60f,
    0.48f, 0.72f, 0.66f, 0.93f, 0.65f, 0.66f, 0.59f, 0.72f, 0.37f, 0.72f, 0.84f,
  };
  // The table starts at the space: 'A' (0x41) is entry 33, 0.78. Characters handled by the switch
  // never get here, so their table entries have no effect.
  if (c >= 0x20 && c < 0x7F) return kAscii[c - 0x20];
  return 1.0f;
}

// The code points of a UTF-8 string; a malformed byte counts as one character.
template <class F>
void ForEachCodePoint(std::string_view s, F f) {
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length, and the mask below strips them. For 0xC3 0x97 the
    // length is 2, 0xC3 leaves 3, and 3 << 6 | 0x17 is 0xD7, the multiplication sign.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string is read as one byte, so the loop below cannot
    // index past the end.
    if (i + static_cast<size_t>(len) > s.size()) len = 1;
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    f(c);
    i += static_cast<size_t>(len);
  }
}

// How far the text's box reaches left of the anchor, by alignment.
float LeftOf(TextAlignment a, float width) {
  return a == TextAlignment::Left ? 0 : a == TextAlignment::Right ? width : width * 0.5f;
}

}  // namespace

// Width comes from the widest line, height from the number of lines: "12\n3" at font size 2
// without outline is 1.4 * 2 = 2.8 wide and 2 * 1.17 * 2 = 4.68 high. A trailing newline adds a
// line.
Vec2 EstimateTextExtent(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return {0, 0};
  float widest = 0, ems = 0;
  int lines = 1;
  ForEachCodePoint(utf8, [&](char32_t c) {
    if (c == U'\n') {
      widest = std::max(widest, ems);
      ems = 0;
      ++lines;
      return;
    }
    ems += Advance(c);
  });
  // The last line has no newline to close it.
  widest = std::max(widest, ems);
  float outline = style.outlineColor.a > 0 ? style.outlineWidth * 2 : 0;
  // A line of the face is about 1.17 ems high.
  return {widest * style.fontSize + outline, style.fontSize * 1.17f * static_cast<float>(lines) + outline};
}

Rect WorldLabel::WorldRect() const {
  if (text.empty()) return {};
  Vec2 extent = EstimateTextExtent(text, style);
  // The same alpha test as in Draw, so the rectangle includes the padding exactly when a plate is
  // drawn.
  if (badge.fill.a > 0) extent = extent + badge.padding * 2.0f;
  Affine2 m = LocalToWorld(transform());
  // The column lengths are the scale without rotation or mirroring, so the rectangle stays
  // axis-aligned even when the label is turned.
  float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  Vec2 at = m.Apply({0, 0});
  float w = extent.x * sx, h = extent.y * sy;
  return {at.x - LeftOf(style.alignment, w), at.y - h * 0.5f, w, h};
}

void WorldLabel::Draw(Canvas& canvas) const {
  if (text.empty()) return;
  Affine2 toWorld = LocalToWorld(transform());
  if (badge.fill.a > 0) {
    Vec2 size = EstimateTextExtent(text, style) + badge.padding * 2.0f;
    // Puts the plate on the same side of the anchor as the text: at width 4, right alignment gives
    // centre -2, spanning -4 to 0.
    Vec2 centre{size.x * 0.5f - LeftOf(style.alignment, size.x), 0};
    // The badge fades with the text.
    Color fill = badge.fill, edge = badge.edge;
    fill.a *= style.color.a;
    edge.a *= style.color.a;
    std::vector<Shape> plate{Shapes::RoundedRect(centre, size, size.y * 0.5f, fill, edge, badge.edgeWidth)};
    canvas.DrawShapes(plate, toWorld, Color{1, 1, 1, 1});
  }
  // A leading division sign is drawn as shapes, a bar and two round dots a little heavier
  // than the face's: small on a phone, the face's own dots melt into its bar and the sign
  // reads as a plus. The rest of the text follows it where the face would have put it.
  static constexpr std::string_view kDivide = "\u00F7";
  // The size test is strict, so a lone division sign goes through the ordinary DrawText below.
  if (text.size() > kDivide.size() && text.compare(0, kDivide.size(), kDivide) == 0) {
    const float em = style.fontSize;
    const float width = EstimateTextExtent(text, style).x;
    const float outline = style.outlineColor.a > 0 ? style.outlineWidth : 0;
    const float left = -LeftOf(style.alignment, width) + outline;
    const float advance = Advance(U'\u00F7') * em;
    const Vec2 mid{left + advance * 0.5f, 0};
    const Vec2 bar{0.6f * em, 0.14f * em};
    const float dot = 0.22f * em, gap = 0.27f * em;
    auto sign = [&](float grow, Color c) {
      const Vec2 g{grow * 2, grow * 2};
      return std::vector<Shape>{Shapes::RoundedRect(mid, bar + g, (bar.y + grow * 2) * 0.5f, c),
                                Shapes::Oval(mid + Vec2{0, gap}, Vec2{dot, dot} + g, c),
                                Shapes::Oval(mid - Vec2{0, gap}, Vec2{dot, dot} + g, c)};
    };
    // The outline is the same sign grown on every side, and has to be drawn before the fill that
    // goes over it.
    if (outline > 0) canvas.DrawShapes(sign(outline, style.outlineColor), toWorld, Color{1, 1, 1, 1});
    canvas.DrawShapes(sign(0, style.color), toWorld, Color{1, 1, 1, 1});
    TextStyle rest = style;
    rest.alignment = TextAlignment::Left;
    canvas.DrawText(std::string_view(text).substr(kDivide.size()), rest,
                    toWorld * Affine2::TRS({left + advance - outline, 0}, 0, {1, 1}));
    return;
  }
  canvas.DrawText(text, style, toWorld);
}

// ---- particles ----

void ParticleEffect::Play() {
  // A burst asked for while inactive is dropped, not postponed, and is not counted in playCount_.
  if (!isActiveAndEnabled()) return;
  // Registering twice would make Tick simulate this effect twice a frame.
  if (!registered_) {
    world().Context<ParticleSystem>().Register(this);
    registered_ = true;
  }
  ++playCount_;
  Random& random = world().random();
  Vec2 origin = transform().position().xy();
  long frame = world().time().frameCount;
  for (int i = 0; i < burst.count; ++i) {
    float angle = random.Range(burst.angleMin, burst.angleMax) * kDegToRad;
    float speed = random.Range(burst.speedMin, burst.speedMax);
    // Added to particles still alive from earlier bursts. The frame stamp lets Simulate skip them
    // during the frame of their birth.
    particles_.push_back({origin, {std::cos(angle) * speed, std::sin(angle) * speed}, 0, frame});
  }
}

Color ParticleEffect::ColorOf(const Particle& p) const {
  // A lifetime of zero or less counts as finished, which also avoids the division.
  float t = burst.lifetime > 0 ? std::clamp(p.age / burst.lifetime, 0.0f, 1.0f) : 1.0f;
  return Lerp(burst.startColor, burst.endColor, t);
}

float ParticleEffect::SizeOf(const Particle& p) const {
  float t = burst.lifetime > 0 ? std::clamp(p.age / burst.lifetime, 0.0f, 1.0f) : 1.0f;
  return Lerp(burst.startSize, burst.endSize, t);
}

void ParticleEffect::Simulate(float dt, long frame) {
  for (Particle& p : particles_) {
    // Without this, a new particle's first picture would depend on whether Play ran before or
    // after Tick.
    if (p.bornFrame >= frame) continue;
    p.age += dt;
    p.velocity.y -= burst.gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  float lifetime = burst.lifetime;
  // The birth-frame test is repeated so that even a zero-lifetime particle survives the frame it
  // was made in.
  std::erase_if(particles_, [&](const Particle& p) { return p.bornFrame < frame && p.age >= lifetime - kAgeEpsilon; });
}

void ParticleEffect::Draw(Canvas& canvas) const {
  std::vector<Shape> dots;
  dots.reserve(particles_.size());
  for (const Particle& p : particles_) {
    Shape dot;
    dot.kind = ShapeKind::Ellipse;
    dot.center = p.position;
    float size = SizeOf(p);
    dot.size = {size, size};
    dot.fill = ColorOf(p);
    dots.push_back(std::move(dot));
  }
  // Positions are already in world space, hence the identity matrix; moving the object does not
  // drag its particles along.
  canvas.DrawShapes(dots, Affine2{}, Color{1, 1, 1, 1});
}

void ParticleSystem::Tick(World& world) {
  // Dead references go first, since the loop below dereferences without checking. Disabled effects
  // stay, so their remaining particles keep ageing.
  std::erase_if(effects_, [](const Ref<ParticleEffect>& e) { return !e; });
  float dt = world.time().deltaTime;
  long frame = world.time().frameCount;
  for (const Ref<ParticleEffect>& e : effects_) e->Simulate(dt, frame);
}

// ---- draw order ----

namespace {

// One thing sorted at a level of the draw order: a drawable, or a sorting group with
// the units inside it.
struct SortUnit {
  int layer = 0;
  int order = 0;
  size_t treeIndex = 0;
  DrawEntry entry{nullptr, nullptr};
  std::vector<SortUnit> inner;
};

const SortingGroup* ActiveGroup(const Object& o) {
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<const SortingGroup*>(c.get()); g && g->isActiveAndEnabled()) return g;
  return nullptr;
}

void Gather(const Object& o, std::vector<SortUnit>& level, size_t& counter) {
  // Returning here leaves out the whole subtree.
  if (o.destroying() || !o.activeInHierarchy()) return;
  std::vector<SortUnit>* target = &level;
  SortUnit group;
  const SortingGroup* g = ActiveGroup(o);
  if (g) {
    group.layer = g->sortingLayer;
    group.order = g->sortingOrder;
    // Numbered before its contents, so on a tie the group sorts by its object's place in the tree.
    group.treeIndex = counter++;
    target = &group.inner;
  }
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* d = dynamic_cast<const WorldDrawable*>(c.get());
    if (!d || !d->HasContent()) continue;
    SortUnit unit;
    unit.layer = d->sortingLayer;
    unit.order = d->sortingOrder;
    unit.treeIndex = counter++;
    unit.entry = {c.get(), d};
    target->push_back(std::move(unit));
  }
  for (const Object* child : o.children()) Gather(*child, *target, counter);
  // Pushed only when filled, because target points into this local until then. The late push does
  // not matter, as sorting uses treeIndex.
  if (g) level.push_back(std::move(group));
}

// A group is sorted as one unit and its contents only among themselves: a sprite of order 10 in a
// group of order 0 still comes before an outside sprite of order 5 on the same layer.
void SortAndFlatten(std::vector<SortUnit>& level, std::vector<DrawEntry>& out) {
  std::sort(level.begin(), level.end(), [](const SortUnit& x, const SortUnit& y) {
    // treeIndex is unique, so no two units compare equal and the unstable sort gives the same
    // order every frame.
    return std::tie(x.layer, x.order, x.treeIndex) < std::tie(y.layer, y.order, y.treeIndex);
  });
  for (SortUnit& u : level) {
    if (u.entry.drawable)
      out.push_back(u.entry);
    else
      SortAndFlatten(u.inner, out);
  }
}

}  // namespace

std::vector<DrawEntry> CollectWorldDrawables(World& world) {
  std::vector<SortUnit> top;
  // Shared by all scenes, so on equal layer and order a later scene in the list draws later.
  size_t counter = 0;
  for (Scene* scene : world.scenes().loadedScenes())
    for (const Object* root : scene->rootObjects()) Gather(*root, top, counter);
  std::vector<DrawEntry> out;
  SortAndFlatten(top, out);
  return out;
}

void DrawWorld(World& world, Canvas& canvas) {
  for (const DrawEntry& e : CollectWorldDrawables(world)) e.drawable->Draw(canvas);
}

Affine2 WorldToScreen(const Camera& cam, int screenWidth, int screenHeight) {
  // Half the screen height shows orthographicSize units: size 5 on 1000 pixels gives 100 pixels
  // per unit. The camera's position lands at the screen centre and y is not flipped. A size of
  // zero or less sends every point to the centre.
  float pixelsPerUnit = cam.orthographicSize > 0 ? screenHeight / (2 * cam.orthographicSize) : 0;
  Vec3 c = cam.transform().position();
  return {pixelsPerUnit, 0, 0, pixelsPerUnit, screenWidth * 0.5f - c.x * pixelsPerUnit,
          screenHeight * 0.5f - c.y * pixelsPerUnit};
}

}  // namespace Engine
