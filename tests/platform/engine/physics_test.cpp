/*
 * Builds boxes in a world and asks which of them a circle or a point overlaps, in what order they
 * come back, and what keeps a collider out of the answer. The fixture holds the world, so a test
 * starts with no colliders, and the order in which its body makes boxes is the order the circle
 * expectations rely on. Two parameterized suites reuse that fixture: one places circles around the
 * edges of a box, the other checks a collider's world bounds under its parent's scale, its own
 * offset and a rotation.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/physics.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

class PhysicsTest : public testing::Test {
 protected:
  // Returns the collider rather than the object, so a test can change or disable it directly and
  // still reach the object through gameObject(). The layer is passed on unchecked, which lets a
  // test ask for one outside the mask's range.
  BoxCollider* Box(const std::string& name, Vec3 position, Vec2 size = {1, 1}, int layer = 0,
                   Object* parent = nullptr) {
    Object* o = world.CreateObject(name, parent);
    o->transform().setLocalPosition(position);
    o->setLayer(layer);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    return c;
  }

  // Names of the objects a circle query reports, in order, with a buffer of `capacity`.
  std::vector<std::string> Circle(Vec2 center, float radius, uint32_t mask = Physics::kAllLayers,
                                  size_t capacity = 16) {
    // `capacity` must stay within these 16 elements, as the span below is cut from this array by
    // pointer and length.
    std::array<Hit, 16> hits{};
    int n = Physics::OverlapCircle(world, center, radius, mask, std::span<Hit>(hits.data(), capacity));
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
      // A hit names its object, transform and collider separately; the three must belong together.
      EXPECT_EQ(hits[i].object, &hits[i].collider->gameObject());
      EXPECT_EQ(hits[i].transform, &hits[i].collider->transform());
      names.push_back(hits[i].object->name());
    }
    return names;
  }

  World world;
};

TEST_F(PhysicsTest, CircleQueryStopsAtTheBufferInCreationOrder) {
  // The centres run from x = 0 to 1.1, so a circle of radius 2 overlaps all twelve boxes and the
  // buffer alone limits the result.
  for (int i = 0; i < 12; ++i) Box("b" + std::to_string(i), {0.1f * i, 0});
  std::array<Hit, 10> hits{};
  // The return value counts the hits written, not the colliders found: 10 here, although 12
  // overlap.
  EXPECT_EQ(Physics::OverlapCircle(world, {0, 0}, 2, Physics::kAllLayers, hits), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(hits[i].object->name(), "b" + std::to_string(i));
  EXPECT_EQ(Circle({0, 0}, 2).size(), 12u);
  // An empty buffer is a valid argument and gives zero hits.
  EXPECT_TRUE(Circle({0, 0}, 2, Physics::kAllLayers, 0).empty());
}

TEST_F(PhysicsTest, CircleQueryAsksOnlyTheWorldItIsGiven) {
  Box("a", {0, 0});
  std::array<Hit, 10> hits{};
  EXPECT_EQ(Physics::OverlapCircle(world, {0, 0}, 1, Physics::kAllLayers, hits), 1);
  {
    World other;  // a second world alive at once; it has no colliders
    EXPECT_EQ(Physics::OverlapCircle(other, {0, 0}, 1, Physics::kAllLayers, hits), 0);
    EXPECT_EQ(Physics::OverlapPoint(other, {0, 0}), nullptr);
    // Asked again while the second world is still alive, to show that creating it did not displace
    // the first one's colliders.
    EXPECT_EQ(Physics::OverlapCircle(world, {0, 0}, 1, Physics::kAllLayers, hits), 1);
  }
}

TEST_F(PhysicsTest, LayerMaskSelectsTheObjectsLayers) {
  Box("zero", {0, 0}, {1, 1}, 0);
  Box("three", {0, 0}, {1, 1}, 3);
  Box("last", {0, 0}, {1, 1}, 31);
  // Layer 40 has no bit in a 32-bit mask. Were the shift to wrap, it would become 40 - 32 = 8 and
  // the box would answer to that layer's bit.
  Box("outOfRange", {0, 0}, {1, 1}, 40);
  EXPECT_EQ(Circle({0, 0}, 1, Physics::LayerBit(3)), (std::vector<std::string>{"three"}));
  EXPECT_EQ(Circle({0, 0}, 1, Physics::LayerBit(0) | Physics::LayerBit(31)),
            (std::vector<std::string>{"zero", "last"}));
  EXPECT_EQ(Circle({0, 0}, 1), (std::vector<std::string>{"zero", "three", "last"}));
  // A mask of 0 selects no layer; it does not mean "unfiltered".
  EXPECT_TRUE(Circle({0, 0}, 1, 0).empty());
}

TEST_F(PhysicsTest, SwitchedOffInactiveAndDestroyedCollidersAreSkipped) {
  BoxCollider* a = Box("a", {0, 0});
  Object* holder = world.CreateObject("holder");
  Box("b", {0, 0}, {1, 1}, 0, holder);
  BoxCollider* c = Box("c", {0, 0});
  Box("d", {0, 0});

  a->setEnabled(false);
  holder->SetActive(false);
  // Takes effect before the next query, with no world step between them; `c` must not be used
  // after this.
  world.DestroyImmediate(&c->gameObject());
  EXPECT_EQ(Circle({0, 0}, 1), (std::vector<std::string>{"d"}));

  a->setEnabled(true);
  holder->SetActive(true);
  // Colliders that return take their creation place again: `a` and `b` come before `d`, which
  // stayed on throughout.
  EXPECT_EQ(Circle({0, 0}, 1), (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(PhysicsTest, ColliderCreatedUnderAnInactiveParentJoinsWhenActivated) {
  Object* holder = world.CreateObject("holder");
  // Switched off before the box exists, so the collider has to join the queries on activation
  // rather than when it is added.
  holder->SetActive(false);
  Box("late", {0, 0}, {1, 1}, 0, holder);
  EXPECT_TRUE(Circle({0, 0}, 1).empty());
  holder->SetActive(true);
  EXPECT_EQ(Circle({0, 0}, 1), (std::vector<std::string>{"late"}));
}

struct CircleCase {
  const char* what;
  Vec2 center;
  float radius;
  bool hits;
};

class CircleAgainstBox : public PhysicsTest, public testing::WithParamInterface<CircleCase> {};

// The box spans -1..1 on both axes.
TEST_P(CircleAgainstBox, Overlaps) {
  BoxCollider* box = Box("box", {0, 0}, {2, 2});
  const CircleCase& c = GetParam();
  // The collider's own test and the query through the world must agree on each case.
  EXPECT_EQ(box->OverlapsCircle(c.center, c.radius), c.hits) << c.what;
  EXPECT_EQ(Circle(c.center, c.radius).size(), c.hits ? 1u : 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CircleAgainstBox,
    testing::Values(CircleCase{"touching the right side", {2, 0}, 1, true},
                    CircleCase{"just clear of the right side", {2.01f, 0}, 1, false},
                    CircleCase{"touching the bottom", {0.5f, -1.5f}, 0.5f, true},
                    CircleCase{"fully inside", {0.2f, -0.3f}, 0.1f, true},
                    CircleCase{"enclosing the box", {0, 0}, 10, true},
                    CircleCase{"zero radius on the border", {1, 0.5f}, 0, true},
                    CircleCase{"zero radius outside", {1.01f, 0.5f}, 0, false},
                    CircleCase{"negative radius at the centre", {0, 0}, -1, false},
                    CircleCase{"corner within the radius", {1.7f, 1.7f}, 1, true},
                    // Within the radius along each axis but not along the diagonal.
                    CircleCase{"corner beyond the radius", {1.75f, 1.75f}, 1, false}));

// `expected` holds the lower left corner, then width and height, in world units.
struct BoundsCase {
  const char* what;
  Vec3 parentScale;
  Vec3 localPosition;
  Vec2 offset;
  Rect expected;
};

class ColliderBounds : public PhysicsTest, public testing::WithParamInterface<BoundsCase> {};

// The parent stands at (10, 0); the collider is 1 x 2 before scaling.
TEST_P(ColliderBounds, FollowThePositionAndScaleAroundTheObject) {
  const BoundsCase& c = GetParam();
  Object* parent = world.CreateObject("parent");
  parent->transform().setLocalPosition({10, 0});
  parent->transform().setLocalScale(c.parentScale);
  BoxCollider* box = Box("box", c.localPosition, {1, 2}, 0, parent);
  // If rotation counted, the unscaled box would be about 0.87 + 1 = 1.87 wide instead of 1.
  box->transform().setLocalRotation(30);  // the box stays axis-aligned
  box->offset = c.offset;
  Rect r = box->WorldBounds();
  EXPECT_NEAR(r.x, c.expected.x, 1e-4f) << c.what;
  EXPECT_NEAR(r.y, c.expected.y, 1e-4f) << c.what;
  EXPECT_NEAR(r.w, c.expected.w, 1e-4f) << c.what;
  EXPECT_NEAR(r.h, c.expected.h, 1e-4f) << c.what;
}

// The parent's scale applies to the offset as well as the size. In "scaled offset" the centre is
// 10 + 1 * 2 = 12 and the width 2, so x starts at 11. Mirroring moves the centre to 9 but keeps
// the width positive, giving 8.5.
INSTANTIATE_TEST_SUITE_P(
    Transforms, ColliderBounds,
    testing::Values(BoundsCase{"unscaled", {1, 1, 1}, {0, 0}, {0, 0}, {9.5f, -1, 1, 2}},
                    BoundsCase{"offset", {1, 1, 1}, {0, 0}, {1, 0.5f}, {10.5f, -0.5f, 1, 2}},
                    BoundsCase{"scaled offset", {2, 3, 1}, {0, 0}, {1, 0}, {11, -3, 2, 6}},
                    BoundsCase{"mirrored", {-1, 1, 1}, {0, 0}, {1, 0}, {8.5f, -1, 1, 2}},
                    BoundsCase{"moved child", {2, 1, 1}, {1, 1}, {0, 0}, {11, 0, 2, 2}}));

TEST_F(PhysicsTest, PointPicksTheHighestPriorityThenTheLatestCreated) {
  // On the x axis `low` spans -1..1, `high` -0.5..1.5 and `alsoHigh` -1.5..0.5, so all three cover
  // the origin.
  BoxCollider* low = Box("low", {0, 0}, {2, 2});
  BoxCollider* high = Box("high", {0.5f, 0}, {2, 2});
  BoxCollider* alsoHigh = Box("alsoHigh", {-0.5f, 0}, {2, 2});
  // Set after the colliders were created, so the query has to use the priority as it stands when
  // asked.
  high->pointerPriority = 5;
  alsoHigh->pointerPriority = 5;
  EXPECT_EQ(Physics::OverlapPoint(world, {0, 0}), alsoHigh);
  EXPECT_EQ(Physics::OverlapPoint(world, {1.2f, 0}), high);   // alsoHigh ends at 0.5
  EXPECT_EQ(Physics::OverlapPoint(world, {-1.2f, 0}), alsoHigh);
  // The boxes are on layer 0, so the mask rules them out before priority matters.
  EXPECT_EQ(Physics::OverlapPoint(world, {0, 0}, Physics::LayerBit(1)), nullptr);
  high->setEnabled(false);
  alsoHigh->setEnabled(false);
  EXPECT_EQ(Physics::OverlapPoint(world, {0, 0}), low);
  EXPECT_EQ(Physics::OverlapPoint(world, {5, 5}), nullptr);
}

}  // namespace
