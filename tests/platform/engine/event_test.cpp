/*
 * Checks the rules of Event: the order in which listeners are called, what adding and removing
 * does in the middle of a Raise, and how a listener tied to an owner goes when that owner does. An
 * id from Add takes out one listener, while naming the owner takes out the owner's listeners
 * together. The listeners write to local variables captured by reference, and the tests compare
 * those after Raise returns.
 */
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"

using Engine::Event;

namespace {

TEST(EventTest, CallsListenersInOrderUntilRemoved) {
  Event<int> event;
  std::vector<std::string> calls;
  auto a = event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  EXPECT_TRUE(event.HasListeners());
  event.Raise(1);
  event.Remove(a);
  event.Remove(a);  // a second removal is harmless
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(EventTest, WithoutListenersRaisingDoesNothing) {
  Event<> event;
  EXPECT_FALSE(event.HasListeners());
  event.Raise();
  auto id = event.Add([] {});
  event.Remove(id);
  EXPECT_FALSE(event.HasListeners());
}

TEST(EventTest, AListenerRemovedDuringARaiseIsNotCalledAndOneAddedWaits) {
  Event<> event;
  std::vector<std::string> calls;
  Event<>::Id second = 0;
  event.Add([&] {
    calls.push_back("first");
    event.Remove(second);
    event.Add([&] { calls.push_back("late"); });
  });
  second = event.Add([&] { calls.push_back("second"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // This raise reaches the late added last time; the one that first adds now waits again, so late
  // is heard once. Removing second again changes nothing.
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(EventTest, AListenerMayRemoveItselfAndRaiseAgain) {
  Event<int> event;
  std::vector<int> seen;
  Event<int>::Id self = 0;
  self = event.Add([&](int depth) {
    seen.push_back(depth);
    // Raise(0) records 0 and nests Raise(1), which records 1 and removes the listener. The outer
    // call then still reads self, so the callable must outlive its own removal.
    if (depth == 0) event.Raise(1);
    event.Remove(self);
  });
  event.Raise(0);
  event.Raise(5);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_FALSE(event.HasListeners());
}

// Asked for in its owner's last moments (from the OnDestroy of the component after it), a
// listener would never hear: it is refused, naming where the owner was.
TEST(EventTest, AListenerForADestroyedOwnerIsRefusedNamingIt) {
  struct LastWish : Engine::Component {
    Event<>* event = nullptr;
    int* calls = nullptr;
    void OnDestroy() override {
      event->Add(*gameObject().components().front(), [this] { ++*calls; });
    }
  };
  Engine::World world;
  Event<> event;
  int calls = 0;
  Engine::Object* owner = world.CreateObject("owner");
  // Added first so that it is components().front(), already destroyed when LastWish asks to listen
  // on its behalf.
  owner->AddComponent<Engine::Component>();
  auto* wish = owner->AddComponent<LastWish>();
  wish->event = &event;
  wish->calls = &calls;
  Engine::LogCapture log;
  world.Destroy(owner);
  EXPECT_TRUE(log.Contains("Refused a listener whose owner (on \"owner\") is destroyed")) << log.Text();
  EXPECT_FALSE(event.HasListeners());
  event.Raise();
  EXPECT_EQ(calls, 0);
}

TEST(EventTest, OwnedListenersLeaveWithTheirOwner) {
  Engine::World world;
  Event<> event;
  int calls = 0;
  Engine::Object* owner = world.CreateObject("owner");
  Engine::Object* other = world.CreateObject("other");
  event.Add(*owner, [&] { ++calls; });
  event.Add(*owner, [&] { ++calls; });
  event.Add(*other, [&] { calls += 10; });
  event.Raise();
  EXPECT_EQ(calls, 12);

  // Drops other's listener while other itself lives on: 12 plus two from owner's pair gives 14.
  event.Remove(*other);
  event.Raise();
  EXPECT_EQ(calls, 14);

  world.Destroy(owner);
  EXPECT_FALSE(event.HasListeners());
  event.Raise();
  EXPECT_EQ(calls, 14);
}

}  // namespace
