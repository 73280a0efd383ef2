/*
 * Drives InputSystem through a whole World: a press, move or release is queued, World::Step
 * dispatches it, and Recorder components write what they hear into one shared list that the tests
 * compare in order. The handler picked at the press keeps receiving the drags and the release,
 * wherever the pointer goes. The cases cover how that handler is picked, through the UI hook,
 * collider priority and enabled state, what happens when it is destroyed or throws, and which
 * finger or mouse holds the pointer when several are down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

using Lines = std::vector<std::string>;

struct Event {
  std::string text;  // "<handler>.<down|drag|up>"
  PointerEventData data;
};

// Writes every pointer call it receives into a shared list.
class Recorder : public Component, public PointerHandler {
 public:
  Recorder(std::string name, std::vector<Event>* log) : name_(std::move(name)), log_(log) {}
  void OnPointerDown(const PointerEventData& d) override {
    Add("down", d);
    // Runs after the call is written down, so a handler that throws or destroys its object still
    // leaves its down in the list.
    if (onDown) onDown();
  }
  void OnPointerDrag(const PointerEventData& d) override {
    Add("drag", d);
    // 10 is the distance from the camera at z -10 to the plane z 0 on which the targets stand, so
    // the object stays in that plane.
    if (followPointer) transform().setPosition(Camera::main(world())->ScreenToWorldPoint({d.position.x, d.position.y, 10}));
  }
  void OnPointerUp(const PointerEventData& d) override { Add("up", d); }
  void OnPointerCancel(const PointerEventData& d) override { Add("cancel", d); }

  std::function<void()> onDown;
  bool followPointer = false;  // drags the object along, as the hero is dragged

 private:
  void Add(const char* what, const PointerEventData& d) { log_->push_back({name_ + "." + what, d}); }
  std::string name_;
  std::vector<Event>* log_;
};

class InputTest : public testing::Test {
 protected:
  // A 10-unit-high view centred on the origin: 192 pixels per unit on a 1080 x 1920 screen.
  InputTest() {
    world.setScreenSize(1080, 1920);
    Object* cam = world.CreateObject("camera");
    cam->transform().setLocalPosition({0, 0, -10});
    // orthographicSize is half the height of the view: 1920 pixels over 2 * 5 units gives the 192.
    cam->AddComponent<Camera>()->orthographicSize = 5;
  }

  // Puts the collider and the recorder on the same object, so that a hit on the collider finds the
  // handler. The default size reaches one unit to each side of position. The object belongs to
  // world, and the returned pointer must not be used once the object is destroyed.
  Recorder* Target(const std::string& name, Vec3 position, Vec2 size = {2, 2}, int priority = 0) {
    Object* o = world.CreateObject(name);
    o->transform().setLocalPosition(position);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->pointerPriority = priority;
    return o->AddComponent<Recorder>(name, &events);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.text);
    return out;
  }

  InputSystem& input() { return world.Context<InputSystem>(); }

  // Declared before world and so destroyed after it, because the recorders in world hold a pointer
  // to this list.
  std::vector<Event> events;
  World world;
};


TEST_F(InputTest, PressReachesTheColliderUnderThePointer) {
  Target("a", {1, 2});
  Target("b", {-2, -3});
  ASSERT_TRUE(PressAtWorld(world, {1.5f, 2.5f}));
  Frames(1);
  ASSERT_EQ(Texts(), (Lines{"a.down"}));
  // 192 pixels per unit from the screen centre (540, 960).
  EXPECT_EQ(events[0].data.position, (Vec2{540 + 1.5f * 192, 960 + 2.5f * 192}));
  EXPECT_EQ(events[0].data.pressPosition, events[0].data.position);
  EXPECT_EQ(PointerScreenPosition(world), events[0].data.position);
  EXPECT_TRUE(input().pointerDown());
}

TEST_F(InputTest, PressOnEmptySpaceReachesNobody) {
  Target("a", {0, 0});
  PressAtWorld(world, {3, 3});
  Frames(1);
  EXPECT_TRUE(input().pointerDown());
  // The target is chosen at the press alone: moving onto a with the pointer down neither presses
  // nor drags it.
  MoveToWorld(world, {0, 0});
  Frames(2);
  ReleaseAtWorld(world, {0, 0});
  Frames(1);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(input().pointerDown());
}

TEST_F(InputTest, UiHitTestWinsOverTheWorld) {
  Target("world", {0, 0});
  Object* panel = world.CreateObject("panel");
  auto* widget = panel->AddComponent<Recorder>("ui", &events);
  std::vector<Vec2> asked;
  bool overWidget = true;
  // Asked once for a press and not for its release, hence two points for two clicks. The panel has
  // no collider, so its handler is reached through this hook; null passes the press on to the
  // colliders.
  input().uiHitTest = [&](Vec2 screen) -> PointerHandler* {
    asked.push_back(screen);
    return overWidget ? widget : nullptr;
  };

  PressAtScreen(world, {540, 960});
  ReleaseAtScreen(world, {540, 960});
  Frames(1);
  overWidget = false;
  PressAtScreen(world, {541, 961});
  ReleaseAtScreen(world, {541, 961});
  Frames(1);
  EXPECT_EQ(Texts(), (Lines{"ui.down", "ui.up", "world.down", "world.up"}));
  EXPECT_EQ(asked, (std::vector<Vec2>{{540, 960}, {541, 961}}));
}

struct PriorityCase {
  int first, second;
  const char* winner;
};

class PressPriority : public InputTest, public testing::WithParamInterface<PriorityCase> {};

TEST_P(PressPriority, PicksTheTopmostCollider) {
  Target("first", {0, 0}, {2, 2}, GetParam().first);
  Target("second", {0.5f, 0}, {2, 2}, GetParam().second);
  PressAtWorld(world, {0.2f, 0});
  Frames(1);
  EXPECT_EQ(Texts(), (Lines{std::string(GetParam().winner) + ".down"}));
}

INSTANTIATE_TEST_SUITE_P(Overlapping, PressPriority,
                         testing::Values(PriorityCase{0, 1, "second"}, PriorityCase{2, 1, "first"},
                                         PriorityCase{-1, -3, "first"},
                                         PriorityCase{0, 0, "second"}));  // equal: the later one

TEST_F(InputTest, CollidersWithoutAnEnabledHandlerAreSkipped) {
  Target("below", {0, 0});
  // The four objects from here on all have a higher priority than below, 9 down to 6, so any one
  // wrongly taken into account would win the press. bare has a collider but no handler at all.
  Object* bare = world.CreateObject("bare");
  bare->AddComponent<BoxCollider>()->pointerPriority = 9;
  Recorder* mute = Target("mute", {0, 0}, {2, 2}, 8);
  mute->setEnabled(false);
  Recorder* hidden = Target("hidden", {0, 0}, {2, 2}, 7);
  hidden->gameObject().SetActive(false);
  Recorder* off = Target("off", {0, 0}, {2, 2}, 6);
  off->GetComponent<BoxCollider>()->setEnabled(false);

  PressAtWorld(world, {0, 0});
  Frames(1);
  EXPECT_EQ(Texts(), (Lines{"below.down"}));
}

TEST_F(InputTest, ReleaseGoesToThePressedTargetWhereverItHappens) {
  Target("a", {-2, 0});
  // The higher priority would win b any fresh hit test at (2, 0), so a's drag and up show that the
  // press target is kept.
  Target("b", {2, 0}, {2, 2}, 5);
  PressAtWorld(world, {-2, 0});
  Frames(1);
  MoveToWorld(world, {2, 0});
  Frames(1);
  ReleaseAtWorld(world, {2, 0});
  Frames(1);
  EXPECT_EQ(Texts(), (Lines{"a.down", "a.drag", "a.up"}));
  EXPECT_EQ(events[2].data.pressPosition, (Vec2{540 - 2 * 192, 960}));
  EXPECT_EQ(events[2].data.position, (Vec2{540 + 2 * 192, 960}));
  Frames(2);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(InputTest, DragArrivesEveryFrameWhileHeld) {
  Target("a", {0, 0});
  PressAtScreen(world, {540, 960});
  Frames(1);
  EXPECT_EQ(Texts(), (Lines{"a.down"}));  // the press frame carries no drag of its own

  Frames(3);  // held still
  ASSERT_EQ(Texts(), (Lines{"a.down", "a.drag", "a.drag", "a.drag"}));
  EXPECT_EQ(events[3].data.position, (Vec2{540, 960}));
  EXPECT_EQ(events[3].data.delta, (Vec2{0, 0}));

  events.clear();
  MoveToScreen(world, {550, 960});
  // Both moves arrive as drags of their own, each with its delta from the point before: (560, 970)
  // - (550, 960) is (10, 10), not the (20, 10) from the press.
  MoveToScreen(world, {560, 970});
  Frames(1);  // moves replace the frame's drag
  ASSERT_EQ(Texts(), (Lines{"a.drag", "a.drag"}));
  EXPECT_EQ(events[1].data.delta, (Vec2{10, 10}));
  EXPECT_EQ(events[1].data.pressPosition, (Vec2{540, 960}));

  events.clear();
  ReleaseAtScreen(world, {560, 970});
  Frames(3);
  EXPECT_EQ(Texts(), (Lines{"a.up"}));
}

TEST_F(InputTest, DestroyedPressedHandlerHearsNothingMore) {
  Recorder* a = Target("a", {0, 0});
  PressAtWorld(world, {0, 0});
  Frames(2);
  // Done between frames, so the press outlives its handler: later moves and the release find
  // nobody to tell, yet the release still has to clear pointerDown.
  world.DestroyImmediate(&a->gameObject());
  MoveToWorld(world, {1, 0});
  Frames(2);
  ReleaseAtWorld(world, {1, 0});
  Frames(1);
  EXPECT_EQ(Texts(), (Lines{"a.down", "a.drag"}));
  EXPECT_FALSE(input().pointerDown());
}

TEST_F(InputTest, HandlerDestroyedDuringTheFrameMissesTheRestOfIt) {
  Recorder* a = Target("a", {0, 0});
  a->onDown = [&] { world.Destroy(&a->gameObject()); };  // deferred to the end of the frame
  // The three steps share one frame. The object still exists when the move and release are
  // dispatched, so being marked for destruction must be enough to silence it.
  PressAtWorld(world, {0, 0});
  MoveToWorld(world, {0.5f, 0});
  ReleaseAtWorld(world, {0.5f, 0});
  Frames(1);
  EXPECT_EQ(Texts(), (Lines{"a.down"}));
}

TEST_F(InputTest, ThrowingHandlerIsLoggedAndTheQueueGoesOn) {
  Recorder* a = Target("a", {0, 0});
  a->onDown = [] { throw std::runtime_error("bad stat"); };
  LogCapture log;
  PressAtWorld(world, {0, 0});
  // The exception ends that one call, not the press: a stays the target and hears the release
  // queued behind it.
  ReleaseAtWorld(world, {0, 0});
  Frames(1);
  EXPECT_TRUE(log.Contains("OnPointerDown of Recorder on \"a\": bad stat")) << log.Text();
  EXPECT_EQ(Texts(), (Lines{"a.down", "a.up"}));
}

TEST_F(InputTest, DragHelperCarriesTheObjectToTheDropPoint) {
  Recorder* hero = Target("hero", {-2, -1}, {1, 1});
  hero->followPointer = true;
  // DragWorld runs the frames itself: five steps give five drags between the down and the up. The
  // last drag lands on the drop point, which is where the object must end.
  ASSERT_TRUE(DragWorld(world, {-2, -1}, {1, 3}, 5));
  EXPECT_EQ(Texts(), (Lines{"hero.down", "hero.drag", "hero.drag", "hero.drag", "hero.drag", "hero.drag",
                             "hero.up"}));
  Vec3 p = hero->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-3f);
  EXPECT_NEAR(p.y, 3, 1e-3f);
  EXPECT_FALSE(input().pointerDown());
}

// Which of several fingers and the mouse drives the pointer: the steps are queued together and
// dispatched in one frame, so only moves make drags.
struct Step {
  PointerAction action;
  PointerSource source;
  const char* where;  // "hero", "other", "sky" (nothing there) or "shield" (a surface that only blocks)
};

struct SourcesCase {
  const char* name;
  std::vector<Step> steps;
  Lines heard;
};

// GoogleTest finds this through the argument's namespace and prints a failing case by its name
// instead of its bytes.
void PrintTo(const SourcesCase& c, std::ostream* os) { *os << c.name; }

class PointerSources : public InputTest, public testing::WithParamInterface<SourcesCase> {};

TEST_P(PointerSources, OneSourceDrivesThePointer) {
  Target("hero", {-2, 0});
  Target("other", {2, 0});
  Object* shield = world.CreateObject("shield");
  shield->transform().setLocalPosition({0, -3, 0});
  shield->AddComponent<BoxCollider>()->size = {2, 2};
  // A handler that takes the press but is no Recorder, so it leaves no line in events.
  shield->AddComponent<Widget>();
  auto at = [](const char* where) -> Vec2 {
    std::string w = where;
    Vec3 p = w == "hero" ? Vec3{-2, 0, 0} : w == "other" ? Vec3{2, 0, 0} : w == "sky" ? Vec3{0, 4, 0} : Vec3{0, -3, 0};
    return {540 + p.x * 192, 960 + p.y * 192};
  };
  for (const Step& step : GetParam().steps) input().Push({step.action, at(step.where), step.source});
  Frames(1);
  EXPECT_EQ(Texts(), GetParam().heard);
  EXPECT_FALSE(input().pointerDown());
}

const PointerSource kFirst = PointerSource::Finger(10), kSecond = PointerSource::Finger(11),
                    kMouse = PointerSource::Mouse();
constexpr PointerAction kPress = PointerAction::Press, kMove = PointerAction::Move, kRelease = PointerAction::Release,
                        kCancel = PointerAction::Cancel;

// In the first case the second finger's press, move and release are dropped while the first holds
// hero, so the one drag comes from the first finger's move to other. In the second case the first
// finger holds nothing, the press on hero takes the pointer over, and from then on the first
// finger's move is the one ignored. A release after a cancel finds no press and is silent.
INSTANTIATE_TEST_SUITE_P(
    Fingers, PointerSources,
    testing::Values(
        SourcesCase{"a second finger during a drag is ignored",
                    {{kPress, kFirst, "hero"}, {kPress, kSecond, "other"}, {kMove, kSecond, "sky"},
                     {kMove, kFirst, "other"}, {kRelease, kSecond, "sky"}, {kRelease, kFirst, "other"}},
                    {"hero.down", "hero.drag", "hero.up"}},
        SourcesCase{"a finger resting on nothing gives way",
                    {{kPress, kFirst, "sky"}, {kPress, kSecond, "hero"}, {kMove, kFirst, "other"},
                     {kMove, kSecond, "other"}, {kRelease, kFirst, "other"}, {kRelease, kSecond, "other"}},
                    {"hero.down", "hero.drag", "hero.up"}},
        SourcesCase{"a finger resting on a surface that only blocks gives way",
                    {{kPress, kFirst, "shield"}, {kPress, kSecond, "hero"}, {kMove, kSecond, "other"},
                     {kRelease, kSecond, "other"}, {kRelease, kFirst, "shield"}},
                    {"hero.down", "hero.drag", "hero.up"}},
        SourcesCase{"the mouse waits while a finger drags",
                    {{kPress, kFirst, "hero"}, {kPress, kMouse, "other"}, {kMove, kMouse, "sky"},
                     {kRelease, kMouse, "sky"}, {kRelease, kFirst, "hero"}},
                    {"hero.down", "hero.up"}},
        SourcesCase{"a finger waits while the mouse drags",
                    {{kPress, kMouse, "hero"}, {kPress, kFirst, "other"}, {kRelease, kFirst, "other"},
                     {kRelease, kMouse, "hero"}},
                    {"hero.down", "hero.up"}},
        SourcesCase{"a cancel ends the press without a release",
                    {{kPress, kFirst, "hero"}, {kMove, kFirst, "other"}, {kCancel, kFirst, "other"},
                     {kRelease, kFirst, "other"}},
                    {"hero.down", "hero.drag", "hero.cancel"}},
        SourcesCase{"another finger's cancel leaves the drag alone",
                    {{kPress, kFirst, "hero"}, {kPress, kSecond, "other"}, {kCancel, kSecond, "other"},
                     {kRelease, kFirst, "hero"}},
                    {"hero.down", "hero.up"}},
        SourcesCase{"after a cancel the next finger starts afresh",
                    {{kPress, kFirst, "hero"}, {kCancel, kFirst, "hero"}, {kPress, kSecond, "other"},
                     {kRelease, kSecond, "other"}},
                    {"hero.down", "hero.cancel", "other.down", "other.up"}}));

TEST(InputWithoutCamera, WorldPointsAreRefused) {
  World world;
  LogCapture log;
  EXPECT_FALSE(PressAtWorld(world, {0, 0}));
  // Without a camera no world point can be turned into a screen point. DragWorld must give up
  // before it runs a frame, which frameCount at 0 confirms.
  EXPECT_FALSE(DragWorld(world, {0, 0}, {1, 1}, 3));
  EXPECT_TRUE(log.Contains("main camera"));
  EXPECT_EQ(world.time().frameCount, 0);
}

}  // namespace
