/*
 * Drags an item between its holder and drop containers with simulated pointer moves, and checks
 * where it ends up and in which order listeners are told. The fixture records notifications as
 * text in `trace`, so one comparison covers the order of events and the item's parent and origin
 * at each moment. A drop looks for an enabled container on the item's canvas and passes the result
 * to a release handler if one is set; otherwise the item moves there or goes back. The end of the
 * drag is reported last, once the item has its final parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/drag_drop_item.h"
#include "platform/engine/ui/drop_container.h"
#include "platform/engine/ui/ui_tree.h"
#include "tests/platform/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

// A pool holder with one item, an enabled slot (whose items go to its "cart" child) and a
// locked slot. Every notification lands in `trace`, with where the item sits at that moment.
class UiDragDropTest : public UiFixture {
 protected:
  UiDragDropTest() {
    pool = AddWidget("pool", nullptr, {-300, -600}, {200, 200});
    itemObject = AddWidget("worker", pool, {0, 0}, {100, 100});
    // A z of 5 tells the two outcomes apart: a returned item has its 5 back, while one taken by a
    // container gets 0.
    itemObject->transform().setLocalPosition({0, 0, 5});
    item = itemObject->AddComponent<DragDropItem>();

    open = AddWidget("open", nullptr, {300, 0}, {300, 300});
    cart = world.CreateObject("cart", open);
    openContainer = open->AddComponent<DropContainer>();
    openContainer->setReparentTarget(cart);

    locked = AddWidget("locked", nullptr, {300, 600}, {300, 300});
    locked->AddComponent<DropContainer>()->setEnabled(false);

    item->onDragAction.AddListener([this](bool drag) {
      trace.push_back(std::string(drag ? "drag" : "end") + " under " + itemObject->parent()->name() + ", origin " +
                      item->origin()->name());
    });
    item->OnDone.AddListener([this](Object* slot, DragDropItem* done) {
      EXPECT_EQ(done, item);
      trace.push_back("done " + slot->name());
    });
  }

  // Grabs the item at its centre and lets go at a reference point.
  void DragTo(Vec2 to) { DragScreen(world, Screen({-300, -600}), Screen(to), 4); }
  Vec3 local() const { return itemObject->transform().localPosition(); }

  Object* pool;
  Object* itemObject;
  DragDropItem* item;
  Object* open;
  Object* cart;
  DropContainer* openContainer;
  Object* locked;
  std::vector<std::string> trace;
};

struct ReturnCase {
  const char* name;
  Vec2 dropAt;
};

class UiDragReturnTest : public UiDragDropTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(UiDragReturnTest, ItemGoesBackToItsOrigin) {
  DragTo(GetParam().dropAt);
  EXPECT_EQ(itemObject->parent(), pool);
  EXPECT_EQ(local(), (Vec3{0, 0, 5}));
  EXPECT_EQ(trace,
            (std::vector<std::string>{"drag under pool, origin pool", "done pool", "end under pool, origin pool"}));
}

// The three drops give the same trace. A disabled container counts as none, and the pool has no
// container of its own, so the return is reported as done with the pool as the slot.
INSTANTIATE_TEST_SUITE_P(Drops, UiDragReturnTest,
                         testing::Values(ReturnCase{"OverNothing", {-300, 300}},
                                         ReturnCase{"OnALockedContainer", {300, 600}},
                                         ReturnCase{"BackOnItsHolder", {-380, -650}}),
                         [](const auto& test) { return test.param.name; });

TEST_F(UiDragDropTest, ACancelledDragOverAnOpenContainerGoesBackToItsOrigin) {
  PressAtScreen(world, Screen({-300, -600}));
  world.Step(kFrame);
  MoveToScreen(world, Screen({0, -300}));
  world.Step(kFrame);
  MoveToScreen(world, Screen({300, 0}));  // over the open container
  world.Step(kFrame);
  // The pointer is over a container that would accept the item, so a cancel treated like a release
  // would move it to the cart. The done and end notices still come, as after any other return.
  CancelPointer(world);
  ReleaseAtScreen(world, Screen({300, 0}));  // a late release of the cancelled touch
  world.Step(kFrame);
  EXPECT_EQ(itemObject->parent(), pool);
  EXPECT_EQ(local(), (Vec3{0, 0, 5}));
  EXPECT_FALSE(item->dragging());
  EXPECT_EQ(trace,
            (std::vector<std::string>{"drag under pool, origin pool", "done pool", "end under pool, origin pool"}));
}

TEST_F(UiDragDropTest, FollowsThePointerUnderItsOriginWhileDragged) {
  PressAtScreen(world, Screen({-310, -590}));  // grabbed off-centre
  world.Step(kFrame);
  MoveToScreen(world, Screen({-110, -490}));
  world.Step(kFrame);
  EXPECT_TRUE(item->dragging());
  EXPECT_EQ(itemObject->parent(), pool);
  // The item moves by the pointer's travel, (-110 + 310, -490 + 590) = (200, 100), which keeps the
  // grab offset. Centring it on the pointer would give (190, 110).
  EXPECT_EQ(local(), (Vec3{200, 100, 5}));
  ReleaseAtScreen(world, Screen({-110, -490}));
  world.Step(kFrame);
  EXPECT_FALSE(item->dragging());
}

TEST_F(UiDragDropTest, EnabledContainerTakesTheItemKeepingXAndYWithZeroZ) {
  DragTo({300, 0});
  EXPECT_EQ(itemObject->parent(), cart);
  // The pointer travels 600 on both axes. These local numbers pass to the new parent as they
  // stand; they are not converted to keep the item's place on the screen.
  EXPECT_EQ(local(), (Vec3{600, 600, 0}));  // the offset it had from the pool while over the slot
  EXPECT_EQ(item->origin(), cart);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"drag under pool, origin pool", "done open", "end under cart, origin cart"}));
}

TEST_F(UiDragDropTest, ContainerWithoutReparentTargetTakesTheItemItself) {
  openContainer->setReparentTarget(nullptr);
  DragTo({250, 50});
  EXPECT_EQ(itemObject->parent(), open);
}

TEST_F(UiDragDropTest, ContainerAboveTheWidgetUnderThePointerIsFound) {
  Object* icon = AddWidget("icon", open, {0, 0}, {50, 50});
  icon->GetComponent<Widget>()->raycastTarget = true;
  // Calls the lookup without a drag. The icon is hit first, and the search climbs from it to the
  // container on its parent.
  EXPECT_EQ(item->FindContainerAt(Screen({300, 0})), openContainer);
}

TEST_F(UiDragDropTest, ContainersOnTheItemItselfAreIgnored) {
  itemObject->AddComponent<DropContainer>();
  // The dragged item is itself under the pointer here, so without this rule its own container
  // could be found as the drop target.
  DragTo({-300, 300});
  EXPECT_EQ(itemObject->parent(), pool);
  EXPECT_EQ(trace[1], "done pool");
}

TEST_F(UiDragDropTest, ContainersOnOtherCanvasesAreIgnored) {
  Object* otherRoot = world.CreateObject("Overlay");
  otherRoot->AddComponent<UiCanvas>()->sortOrder = 1;
  AddWidget("elsewhere", otherRoot, {-300, 300}, {300, 300})->AddComponent<DropContainer>();
  DragTo({-300, 300});
  EXPECT_EQ(itemObject->parent(), pool);
}

TEST_F(UiDragDropTest, GameReleaseHandlerReplacesTheDefault) {
  DropContainer* seen = nullptr;
  Object* seenOrigin = nullptr;
  item->releaseHandler = [&](DragDropItem& dropped, DropContainer* found, Object* origin) {
    seen = found;
    seenOrigin = origin;
    // ReturnToOrigin moves the item without firing OnDone, which is why the trace has no "done"
    // entry.
    dropped.ReturnToOrigin();  // this game turns every drop away
    trace.push_back("handler");
  };
  DragTo({300, 0});
  EXPECT_EQ(seen, openContainer);
  EXPECT_EQ(seenOrigin, pool);
  EXPECT_EQ(itemObject->parent(), pool);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"drag under pool, origin pool", "handler", "end under pool, origin pool"}));
}

TEST_F(UiDragDropTest, ThrowingReleaseHandlerStillEndsTheDrag) {
  item->releaseHandler = [](DragDropItem&, DropContainer*, Object*) { throw std::runtime_error("bad rule"); };
  DragTo({300, 0});
  EXPECT_FALSE(item->dragging());
  // The item stays under its origin during a drag, so a handler that throws before moving it
  // leaves it there.
  EXPECT_EQ(trace.back(), "end under pool, origin pool");
}

TEST_F(UiDragDropTest, PressWithoutMovingIsNotADrag) {
  PressAtScreen(world, Screen({-300, -600}));
  for (int i = 0; i < 10; ++i) world.Step(kFrame);  // held: a drag event every frame
  // The offset is added after the conversion, so it is 3 screen pixels, or 6 reference pixels, on
  // each axis: too little to start a drag.
  MoveToScreen(world, Screen({-300, -600}) + Vec2{3, 3});
  world.Step(kFrame);
  ReleaseAtScreen(world, Screen({-300, -600}) + Vec2{3, 3});
  world.Step(kFrame);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(local(), (Vec3{0, 0, 5}));
}

TEST_F(UiDragDropTest, DraggedItemIsDrawnOverItsCanvas) {
  PressAtScreen(world, Screen({-300, -600}));
  world.Step(kFrame);
  MoveToScreen(world, Screen({0, 0}));
  world.Step(kFrame);
  std::vector<UiElement> elements = CollectUi(world);
  ASSERT_FALSE(elements.empty());
  EXPECT_EQ(elements.back().widget->gameObject().name(), "worker");
  ReleaseAtScreen(world, Screen({0, 0}));
  world.Step(kFrame);
  // Back in tree order the widgets are pool, worker, open, locked. The cart has no widget and is
  // not listed.
  EXPECT_EQ(CollectUi(world)[1].widget->gameObject().name(), "worker");
}

TEST_F(UiDragDropTest, NotInteractableItemIsNotDragged) {
  item->setEnabled(false);
  DragTo({300, 0});
  EXPECT_EQ(itemObject->parent(), pool);
  EXPECT_TRUE(trace.empty());
}

}  // namespace
