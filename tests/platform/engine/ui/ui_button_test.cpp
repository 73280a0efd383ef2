/*
 * Drives buttons, toggles and pointer hit testing through simulated touches, then checks what the
 * listeners heard. The fixtures build their widgets and add listeners in the constructor, and
 * GoogleTest makes a fresh fixture for each test, so counts start from zero. A tap goes from a
 * reference point through the canvas to screen pixels, with a world step after the press and
 * another after the release; tests that must act between the two write those steps out. The hit
 * tests skip the gesture and ask UiHitTest directly who would receive the pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_tree.h"
#include "tests/platform/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

class UiButtonTest : public UiFixture {
 protected:
  UiButtonTest() {
    // Spans x -150 to 150 and y -460 to -340 on the canvas, so {0, -400} is its centre and {0, 0}
    // is well outside.
    object = AddWidget("play", nullptr, {0, -400}, {300, 120});
    button = object->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    button->onPress.AddListener([this] { pressedAtClicks.push_back(clicks); });
  }
  Object* object;
  Button* button;
  int clicks = 0;
  std::vector<int> pressedAtClicks;  // the click count each press was heard at
};

struct ClickCase {
  const char* name;
  Vec2 pressAt, releaseAt;
  int clicks;
  int presses;
};

class UiClickRuleTest : public UiButtonTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(UiClickRuleTest, ClickNeedsPressAndReleaseOverTheButtonAndThePressIsHeardFirst) {
  PressRelease(GetParam().pressAt, GetParam().releaseAt);
  EXPECT_EQ(clicks, GetParam().clicks);
  // A vector of `presses` zeros checks two things at once: how many presses were heard, and that
  // none came after a click. For TapOnIt it is {0}, for PressedOutside it is empty.
  EXPECT_EQ(pressedAtClicks, std::vector<int>(GetParam().presses, 0));
}

// SlideWithinIt runs between points 10 reference pixels inside opposite corners: a long slide
// still clicks when both ends are on the button. ReleasedOutside counts a press all the same,
// since that is reported before the release point is known.
INSTANTIATE_TEST_SUITE_P(Gestures, UiClickRuleTest,
                         testing::Values(ClickCase{"TapOnIt", {0, -400}, {0, -400}, 1, 1},
                                         ClickCase{"SlideWithinIt", {-140, -450}, {140, -350}, 1, 1},
                                         ClickCase{"ReleasedOutside", {0, -400}, {0, 0}, 0, 1},
                                         ClickCase{"PressedOutside", {0, 0}, {0, -400}, 0, 0}),
                         [](const auto& test) { return test.param.name; });

// A close button 80 reference pixels square, as a phone of 360x640 shows it (a third of a
// pixel per reference pixel: 27 pixels) takes taps over 44 pixels around its centre, and a
// neighbour drawn over that margin keeps its own presses.
struct SmallTargetCase {
  const char* name;
  Vec2 tapAt;  // reference pixels from the small button's centre
  int smallClicks, neighbourClicks;
};

class UiSmallTargetTest : public UiFixture, public testing::WithParamInterface<SmallTargetCase> {};

TEST_P(UiSmallTargetTest, TakesTapsOverAFingertipAroundIt) {
  // Replaces the fixture's 540x960 screen before any point is converted; the canvas scale becomes
  // 360 / 1080 = 1/3.
  world.setScreenSize(360, 640);
  Object* small = AddWidget("close", nullptr, {0, 0}, {80, 80});
  int smallClicks = 0, neighbourClicks = 0;
  small->AddComponent<Button>()->onClick.AddListener([&] { ++smallClicks; });
  Object* neighbour = AddWidget("neighbour", nullptr, {0, -300}, {400, 200});
  neighbour->AddComponent<Button>()->onClick.AddListener([&] { ++neighbourClicks; });

  Rect touch = small->GetComponent<Widget>()->TouchRect();
  EXPECT_NEAR(touch.w, 44, 0.01f);
  EXPECT_NEAR(touch.h, 44, 0.01f);
  EXPECT_NEAR(small->GetComponent<Widget>()->ScreenRect().w, 80.0f / 3, 0.01f);
  Tap(GetParam().tapAt);
  EXPECT_EQ(smallClicks, GetParam().smallClicks);
  EXPECT_EQ(neighbourClicks, GetParam().neighbourClicks);
}

// Half of 44 pixels is 22, or 66 reference pixels. {60, -60} is 20 pixels off on both axes and
// hits, although it is some 28 pixels away in a straight line, because the touch area is a
// rectangle. {70, 0} is 23.3 pixels off and misses.
INSTANTIATE_TEST_SUITE_P(Taps, UiSmallTargetTest,
                         testing::Values(SmallTargetCase{"OnIt", {0, 0}, 1, 0},
                                         SmallTargetCase{"BesideItWithinAFingertip", {60, -60}, 1, 0},
                                         SmallTargetCase{"PastAFingertip", {70, 0}, 0, 0},
                                         SmallTargetCase{"OnTheLargeNeighbour", {0, -250}, 0, 1}),
                         [](const auto& test) { return test.param.name; });

struct DisabledCase {
  const char* name;
  std::function<void(Object&, Button&)> disable;
};

class UiDisabledButtonTest : public UiButtonTest, public testing::WithParamInterface<DisabledCase> {};

TEST_P(UiDisabledButtonTest, IgnoresClicksAndLooksDimmed) {
  GetParam().disable(*object, *button);
  Tap({0, -400});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(pressedAtClicks.empty());
  // Asks for the combined answer: in the group case the button's own flag is left alone, yet it
  // must report false.
  EXPECT_FALSE(button->IsInteractable());
  std::vector<UiElement> elements = CollectUi(world);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_LT(elements[0].tint.a, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, UiDisabledButtonTest,
                         testing::Values(DisabledCase{"NotInteractable",
                                                      [](Object&, Button& b) { b.interactable = false; }},
                                         DisabledCase{"GroupNotInteractable",
                                                      [](Object& o, Button&) {
                                                        // The parent is the canvas object itself, as the
                                                        // fixture adds the button without a panel in
                                                        // between.
                                                        o.parent()->AddComponent<CanvasGroup>()->interactable = false;
                                                      }}),
                         [](const auto& test) { return test.param.name; });

// Differs from clearing `interactable`: a component switched off with setEnabled also stops taking
// clicks, but its tint keeps full alpha.
TEST_F(UiButtonTest, SwitchedOffComponentIgnoresClicksWithoutTheDimmedLook) {
  button->setEnabled(false);
  Tap({0, -400});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(CollectUi(world)[0].tint.a, 1);
}

TEST_F(UiButtonTest, DisabledWhileHeldDoesNotClick) {
  PressAtScreen(world, Screen({0, -400}));
  world.Step(kFrame);
  // Changed between press and release, so the press was taken while the button still worked. That
  // alone does not earn a click.
  button->interactable = false;
  ReleaseAtScreen(world, Screen({0, -400}));
  world.Step(kFrame);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, ShrinksWhileHeld) {
  // Starting from 2 rather than 1 shows that the shrink is relative: 2 * 0.95 = 1.9, and the
  // release has to bring back 2, not 1.
  object->transform().setLocalScale({2, 2, 1});
  PressAtScreen(world, Screen({0, -400}));
  world.Step(kFrame);
  EXPECT_TRUE(button->held());
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.9f);
  ReleaseAtScreen(world, Screen({0, -400}));
  world.Step(kFrame);
  EXPECT_FALSE(button->held());
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ACancelledPressLetsGoWithoutAClick) {
  object->transform().setLocalScale({2, 2, 1});
  PressAtScreen(world, Screen({0, -400}));
  world.Step(kFrame);
  // No frame is stepped between the cancel and the late release. The cancel still wins: the button
  // regains its scale of 2 and the release has no press to complete.
  CancelPointer(world);
  ReleaseAtScreen(world, Screen({0, -400}));  // a late release of the cancelled touch
  world.Step(kFrame);
  EXPECT_FALSE(button->held());
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, HiddenButtonIsNotHitAndTheOneBelowIs) {
  Object* top = AddWidget("top", nullptr, {0, -400}, {300, 120});
  int topClicks = 0;
  top->AddComponent<Button>()->onClick.AddListener([&] { ++topClicks; });

  Tap({0, -400});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(clicks, 0);

  top->SetActive(false);
  Tap({0, -400});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ButtonUnderAHiddenParentIsNotHit) {
  Object* panel = AddWidget("panel", nullptr, {0, 0}, {1080, 1920});
  object->SetParent(panel);
  panel->SetActive(false);
  EXPECT_EQ(UiHitTest(world, Screen({0, -400})), nullptr);
  Tap({0, -400});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, RemovedListenersHearNothing) {
  button->onClick.RemoveAllListeners();
  Tap({0, -400});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, ListenerOwnedByADestroyedObjectHearsNothing) {
  Object* screen = world.CreateObject("home screen");
  int heard = 0;
  // Passing an object ties the listener to its life: the second tap comes after the destruction
  // and raises `clicks` to 2 while `heard` stays at 1.
  button->onClick.AddListener(*screen, [&] { ++heard; });
  Tap({0, -400});
  world.Destroy(screen);
  Tap({0, -400});
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiButtonTest, AThrowingListenerDoesNotStopTheOthers) {
  button->onClick.RemoveAllListeners();
  Object* screen = world.CreateObject("home screen");
  LogCapture log;
  button->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
  button->onClick.AddListener(*screen, [] { throw std::runtime_error("broken screen"); });
  // Added last, behind both throwing listeners, so it counts the tap only if exceptions are caught
  // around each listener and not around the whole list.
  button->onClick.AddListener([this] { ++clicks; });
  Tap({0, -400});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("in UI event: broken handler")) << log.Text();
  EXPECT_TRUE(log.Contains("UI event listener of \"home screen\"")) << log.Text();
}

// ---- hit testing ----

class UiHitTestTest : public UiFixture {
 protected:
  // A button filling the screen's middle, built first so anything else is over it.
  UiHitTestTest() { below = AddWidget("below", nullptr, {0, 0}, {600, 600})->AddComponent<Button>(); }
  PointerHandler* HitAtCentre() { return UiHitTest(world, Screen({0, 0})); }
  Button* below;
};

TEST_F(UiHitTestTest, LaterSiblingIsOnTop) {
  auto* later = AddWidget("later", nullptr, {0, 0}, {100, 100})->AddComponent<Button>();
  EXPECT_EQ(HitAtCentre(), later);
  EXPECT_EQ(UiHitTest(world, Screen({250, 250})), below);
}

TEST_F(UiHitTestTest, ChildIsOverItsParentAndHigherCanvasOverAll) {
  auto* child = AddWidget("child", &below->gameObject(), {0, 0}, {100, 100})->AddComponent<Button>();
  EXPECT_EQ(HitAtCentre(), child);

  Object* earlierRoot = world.CreateObject("Popup");
  earlierRoot->AddComponent<UiCanvas>()->sortOrder = 3;
  auto* popup = AddWidget("popup", earlierRoot, {0, 0}, {100, 100})->AddComponent<Button>();
  EXPECT_EQ(HitAtCentre(), popup);
  // This canvas was created after the fixture's, so falling behind it at -1 shows that sortOrder
  // outweighs creation order.
  earlierRoot->GetComponent<UiCanvas>()->sortOrder = -1;
  EXPECT_EQ(HitAtCentre(), child);
}

TEST_F(UiHitTestTest, RaycastTargetImageBlocksWhatIsBelow) {
  Object* shade = AddWidget("shade", nullptr, {0, 0}, {1080, 1920});
  shade->AddComponent<Image>();
  EXPECT_EQ(HitAtCentre(), below);  // a plain image lets the pointer through
  shade->GetComponent<Widget>()->raycastTarget = true;
  EXPECT_EQ(HitAtCentre(), shade->GetComponent<Widget>());
}

TEST_F(UiHitTestTest, PressOnAButtonsIconReachesTheButton) {
  Object* icon = AddWidget("icon", &below->gameObject(), {0, 0}, {100, 100});
  icon->GetComponent<Widget>()->raycastTarget = true;
  // The pointer meets the icon first, but the press climbs from it to the button on its parent.
  // The shade in the test above has no button to climb to, so its widget is the answer there.
  EXPECT_EQ(HitAtCentre(), below);
}

TEST_F(UiHitTestTest, GroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
  Object* panel = AddWidget("panel", nullptr, {0, 0}, {1080, 1920});
  auto* over = AddWidget("over", panel, {0, 0}, {100, 100})->AddComponent<Button>();
  auto* group = panel->AddComponent<CanvasGroup>();
  EXPECT_EQ(HitAtCentre(), over);
  group->blocksRaycasts = false;
  EXPECT_EQ(HitAtCentre(), below);
}

TEST_F(UiHitTestTest, NothingUnderThePointerLeavesThePressToTheWorld) {
  // Inside the reference area, which reaches to 540 and 960, but beyond the button's 300. Null
  // means that no UI takes the pointer.
  EXPECT_EQ(UiHitTest(world, Screen({500, 900})), nullptr);
  canvas->setEnabled(false);
  EXPECT_EQ(HitAtCentre(), nullptr);
}

// ---- toggles ----

class UiToggleTest : public UiFixture {
 protected:
  UiToggleTest() {
    Object* o = AddWidget("music", nullptr, {0, 0}, {200, 100});
    check = AddWidget("check", o, {0, 0}, {80, 80});
    toggle = o->AddComponent<Toggle>();
    toggle->setGraphic(check);
    toggle->onValueChanged.AddListener([this](bool on) { events.push_back(on); });
  }
  Object* check;
  Toggle* toggle;
  std::vector<bool> events;
};

TEST_F(UiToggleTest, ClickFlipsAndReportsTheNewValue) {
  EXPECT_FALSE(check->activeSelf());
  Tap({0, 0});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->activeSelf());
  // The check mark now shows over this very point; it is no raycastTarget, so the tap still
  // reaches the toggle.
  Tap({0, 0});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(UiToggleTest, SetIsOnReportsOnlyRealChanges) {
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  EXPECT_EQ(events, (std::vector<bool>{true}));
  // Changes the value and the check mark but skips the listeners, so `events` does not grow.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->activeSelf());
  EXPECT_EQ(events, (std::vector<bool>{true}));
}

TEST_F(UiToggleTest, NotInteractableToggleIgnoresClicksButNotCode) {
  toggle->interactable = false;
  Tap({0, 0});
  EXPECT_FALSE(toggle->isOn());
  toggle->SetIsOn(true);
  EXPECT_EQ(events, (std::vector<bool>{true}));
}

}  // namespace
