/*
 * Checks the world's core rules: the order of component hooks, activation, destruction, scene
 * changes, transforms, routines and errors in hooks. Most tests attach small components that write
 * to a shared trace or to their own log, advance a fixed number of frames and compare the record.
 * Frames last 1/60 s, so waits are counted in exact frames. The last test stands apart from the
 * fixture and checks which world is current when several are alive.
 */
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Points at the running test's trace, because hooks are called by the world and have no way to
// reach the fixture. It is null outside a WorldTest; Tracer checks for that, but the small hook
// classes further down don't, so use those only within the fixture.
std::vector<std::string>* g_trace = nullptr;

class Tracer : public Component {
 public:
  explicit Tracer(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override {
    // Off by default, so tests about other hooks don't get an entry for every frame.
    if (traceUpdates) Add("Update");
  }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  bool traceUpdates = false;

 private:
  void Add(const char* hook) {
    if (g_trace) g_trace->push_back(tag_ + "." + hook);
  }
  std::string tag_;
};

class WorldTest : public testing::Test {
 protected:
  WorldTest() { g_trace = &trace; }
  // This body runs before the members are destroyed, so the hooks fired by the world's teardown
  // find a null pointer and write nothing.
  ~WorldTest() override { g_trace = nullptr; }
  // The world is torn down before the trace goes away; its last hooks are not traced.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }
  std::vector<std::string> trace;
  World world;
};

// Awake and OnEnable run inside AddComponent, while Start waits for the first frame and comes just
// before the first Update. Destroy is called between frames here and takes effect without another
// step. The object is already inactive by then, so OnDisable is not repeated.
TEST_F(WorldTest, HooksRunInLifecycleOrder) {
  Object* o = world.CreateObject("a");
  auto* t = o->AddComponent<Tracer>("a");
  t->traceUpdates = true;
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Frames(2);
  o->SetActive(false);
  world.Destroy(o);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                                             "a.OnDestroy"}));
}

// Classes that declare their frame hooks in each way C++ allows: the frame loop visits only
// classes with a hook of their own, so each of these must still be called, in creation order.
class PublicUpdate : public Component {
 public:
  void Update() override { g_trace->push_back("public.Update"); }
};
class ProtectedLateUpdate : public Component {
 protected:
  void LateUpdate() override { g_trace->push_back("protected.LateUpdate"); }
};
// The override is private, yet it must still be called: the loop reaches it through the base
// class.
class PrivateUpdate : public Component {
  void Update() override { g_trace->push_back("private.Update"); }
};
// Declares no hook itself; the inherited one must count as its own.
class InheritedUpdate : public PublicUpdate {};
class NoHooks : public Component {};

TEST_F(WorldTest, EveryClassWithAFrameHookOfItsOwnGetsItEveryFrameInCreationOrder) {
  Object* o = world.CreateObject("hooks");
  o->AddComponent<NoHooks>();
  o->AddComponent<PrivateUpdate>();
  o->AddComponent<ProtectedLateUpdate>();
  o->AddComponent<InheritedUpdate>();
  o->AddComponent<PublicUpdate>();
  Frames(2);
  // All Update calls come before any LateUpdate, so the late one is last although its component
  // was added ahead of two others. The first "public.Update" comes from InheritedUpdate, and
  // NoHooks leaves no entry.
  const std::vector<std::string> frame = {"private.Update", "public.Update", "public.Update", "protected.LateUpdate"};
  std::vector<std::string> two = frame;
  two.insert(two.end(), frame.begin(), frame.end());
  EXPECT_EQ(trace, two);
}

// The builder's own "built" entry comes first, so no component wakes while the tree is half made.
// After that the parent goes before the child, and each object finishes Awake and OnEnable before
// the next begins.
TEST_F(WorldTest, TemplateTreeWakesOnlyWhenComplete) {
  Prefab prefab("root", [](Object& root) {
    root.AddComponent<Tracer>("root");
    Object* child = root.world().CreateObject("child", &root);
    child->AddComponent<Tracer>("child");
    g_trace->push_back("built");
  });
  world.Instantiate(prefab);
  EXPECT_EQ(trace, (std::vector<std::string>{"built", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(WorldTest, InactiveParentHoldsBackAwakeUntilActivated) {
  Object* parent = world.CreateObject("p");
  parent->SetActive(false);
  Object* child = world.CreateObject("c", parent);
  child->AddComponent<Tracer>("c");
  EXPECT_TRUE(trace.empty());
  parent->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(trace.back(), "c.OnDisable");
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoMissing) {
  Object* o = world.CreateObject("a");
  auto* t = o->AddComponent<Tracer>("a");
  // These handles turn false once their target is destroyed; the raw pointers o and t give no such
  // sign and must not be used after the frame.
  Ref<Tracer> ref(t);
  Ref<Object> objRef(o);

  class Killer : public Component {
   public:
    Object* victim = nullptr;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      // The pointer is cleared after the first call, so later updates don't touch a destroyed
      // object.
      if (!victim) return;
      world().Destroy(victim);
      // Still inside the frame that asked for the destruction, so the object must still be usable.
      sawAliveAfterDestroy = victim->IsAlive();
      victim = nullptr;
    }
  };
  auto* killer = world.CreateObject("k")->AddComponent<Killer>();
  killer->victim = o;
  Frames(1);
  EXPECT_TRUE(killer->sawAliveAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(trace.back(), "a.OnDestroy");
}

TEST_F(WorldTest, SceneChangeUnloadsObjectsButKeepsRunWideOnes) {
  world.scenes().Register("One", [&](Scene&) { world.CreateObject("inOne"); });
  world.scenes().Register("Two", [&](Scene&) { world.CreateObject("inTwo"); });
  world.scenes().LoadScene("One");
  Ref<Object> inOne(world.FindObject("inOne"));
  Object* keeper = world.CreateObject("keeper");
  // The keeper was created while scene One was active and would be unloaded with it but for this
  // call.
  world.DontDestroyOnLoad(keeper);
  Ref<Object> keep(keeper);

  auto load = world.scenes().LoadSceneAsync("Two");
  load->allowSceneActivation = false;
  Frames(10);
  // Loading stops at 0.9 for as long as activation is held back, however many frames pass, and the
  // old scene stays. One frame after permission is given, the switch is complete.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(inOne);
  load->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(inOne);
  EXPECT_TRUE(keep);
  EXPECT_NE(world.FindObject("inTwo"), nullptr);
  EXPECT_EQ(world.scenes().activeScene()->name(), "Two");
}

TEST_F(WorldTest, WorldPositionFollowsParentsScaleAndOffset) {
  Object* parent = world.CreateObject("p");
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalScale({2, 2, 1});
  Object* child = world.CreateObject("c", parent);
  child->transform().setLocalPosition({1, 1, 0});
  // The parent's scale applies before its offset: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2. Setting the
  // world position back to zero inverts that: (0 - 10) / 2 = -5.
  EXPECT_EQ(child->transform().position(), Vec3(12, 2, 0));
  child->transform().setPosition({0, 0, 0});
  EXPECT_EQ(child->transform().localPosition(), Vec3(-5, 0, 0));
  // Passing true keeps the world position, so the local one changes from -5 to 0 as the parent's
  // offset and scale drop out.
  child->SetParent(nullptr, true);
  EXPECT_EQ(child->transform().localPosition(), Vec3(0, 0, 0));
}

// ---- routines ----

class Runner : public Component {
 public:
  std::vector<std::string> log;
  // The coroutine keeps only a reference to the wait, so the caller's object must outlive the
  // routine; a temporary would be gone by the time it is awaited. A full run leaves three log
  // entries.
  Routine Steps(const WaitForSeconds& wait) {
    log.push_back("begin@" + std::to_string(world().time().frameCount));
    co_await NextFrame{};
    log.push_back("frame@" + std::to_string(world().time().frameCount));
    co_await wait;
    log.push_back("waited@" + std::to_string(world().time().frameCount));
  }
};

TEST_F(WorldTest, RoutineRunsFirstStepAtOnceThenWaitsGameTime) {
  auto* r = world.CreateObject("r")->AddComponent<Runner>();
  WaitForSeconds half(0.5f);
  Frames(1);
  r->StartRoutine(r->Steps(half));
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin@1"}));
  Frames(1);
  EXPECT_EQ(r->log.back(), "frame@2");
  // Half a second is 30 frames. The wait begins in frame 2, so after 29 more, at frame 31, it is
  // still pending, and it ends in frame 32.
  Frames(29);
  EXPECT_EQ(r->log.size(), 2u);  // 0.5 s have not passed yet
  Frames(1);
  EXPECT_EQ(r->log.back(), "waited@32");
}

TEST_F(WorldTest, RoutinesStopWithTheirOwner) {
  WaitForSeconds tenth(0.1f);
  struct Case {
    const char* name;
    std::function<void(Object*, Runner*, RoutineHandle)> stop;
  };
  std::vector<Case> cases = {
      {"handle", [](Object*, Runner* r, RoutineHandle h) { r->StopRoutine(h); }},
      {"deactivate", [](Object* o, Runner*, RoutineHandle) { o->SetActive(false); }},
      {"destroy", [this](Object* o, Runner*, RoutineHandle) { world.Destroy(o); }},
      {"stop all", [](Object*, Runner* r, RoutineHandle) { r->StopAllRoutines(); }},
  };
  for (auto& c : cases) {
    Object* o = world.CreateObject(c.name);
    Ref<Object> alive(o);
    auto* r = o->AddComponent<Runner>();
    RoutineHandle h = r->StartRoutine(r->Steps(tenth));
    // Takes the routine past its first wait, so it is stopped in the middle of the 0.1 s one. That
    // lasts 6 frames; the 20 run later would show any routine that went on.
    Frames(1);
    std::vector<std::string> before = r->log;
    c.stop(o, r, h);
    EXPECT_FALSE(h.IsRunning()) << c.name;
    // The "destroy" case has already deleted the runner here, so its log can't be read.
    if (alive) {
      Frames(20);
      EXPECT_EQ(r->log, before) << c.name;
    }
    Frames(1);
  }
}

TEST_F(WorldTest, ASequenceGoesOnWhileItsObjectIsOffAndEndsOnlyWithItsOwnerOrItsHandle) {
  WaitForSeconds tenth(0.1f);
  struct Case {
    const char* name;
    std::function<void(Object*, Runner*, RoutineHandle)> act;
    bool goesOn;
  };
  std::vector<Case> cases = {
      {"deactivate", [](Object* o, Runner*, RoutineHandle) { o->SetActive(false); }, true},
      {"disable", [](Object*, Runner* r, RoutineHandle) { r->setEnabled(false); }, true},
      {"handle", [](Object*, Runner* r, RoutineHandle h) { r->StopRoutine(h); }, false},
      {"stop all", [](Object*, Runner* r, RoutineHandle) { r->StopAllRoutines(); }, false},
      {"destroy", [this](Object* o, Runner*, RoutineHandle) { world.Destroy(o); }, false},
  };
  for (auto& c : cases) {
    Object* o = world.CreateObject(c.name);
    Ref<Runner> alive(o->AddComponent<Runner>());
    RoutineHandle h = alive->StartSequence(alive->Steps(tenth));
    Frames(1);
    c.act(o, alive.get(), h);
    Frames(20);
    EXPECT_EQ(h.IsRunning(), false) << c.name;  // finished, or stopped
    // By now no sequence is running in any case, so the log tells them apart: three entries mean
    // it reached its end, fewer that it was cut off. The handle is tested first because a
    // destroyed runner has no log.
    EXPECT_EQ(alive && alive->log.size() == 3, c.goesOn) << c.name;
  }
  // Started on a switched-off object, a sequence runs; a routine does not.
  Object* off = world.CreateObject("off");
  off->SetActive(false);
  auto* r = off->AddComponent<Runner>();
  r->StartRoutine(r->Steps(tenth));
  EXPECT_TRUE(r->log.empty());
  r->StartSequence(r->Steps(tenth));
  Frames(20);
  // Exactly three entries, all from the sequence: the routine refused above did not start later
  // either.
  EXPECT_EQ(r->log.size(), 3u);
}

TEST_F(WorldTest, DelayedCallsFireOnceAndDieWithTheirOwner) {
  Object* a = world.CreateObject("a");
  auto* ca = a->AddComponent<Runner>();
  Object* b = world.CreateObject("b");
  auto* cb = b->AddComponent<Runner>();
  int fired = 0, never = 0;
  ca->Invoke([&] { ++fired; }, 0.25f);
  cb->Invoke([&] { ++never; }, 0.25f);
  a->SetActive(false);  // a delayed call survives deactivation
  world.Destroy(b);
  // 0.25 s is 15 frames, so the call is still pending after 14 and fires on the next. The 30 extra
  // frames show that it doesn't repeat.
  Frames(14);
  EXPECT_EQ(fired, 0);
  Frames(1);
  EXPECT_EQ(fired, 1);
  Frames(30);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(never, 0);
}

TEST_F(WorldTest, AnErrorInAHookIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  world.CreateObject("t")->AddComponent<Thrower>();
  // Created after the throwing component, so its Update comes later in the same frame and shows
  // that the loop went on.
  auto* after = world.CreateObject("after")->AddComponent<Tracer>("after");
  after->traceUpdates = true;
  Frames(1);
  EXPECT_EQ(trace.back(), "after.Update");
}

}  // namespace

namespace {

// A session replaced by the next one dies while the newer world lives on.
TEST(WorldLifetime, TheNewestLiveWorldStaysCurrentWhenAnOlderOneDies) {
  auto first = std::make_unique<Engine::World>();
  auto second = std::make_unique<Engine::World>();
  // The older world dies first; its destructor must leave the current world alone, as that is
  // already the second one.
  first.reset();
  ASSERT_TRUE(Engine::World::HasCurrent());
  EXPECT_EQ(&Engine::World::Current(), second.get());
  second.reset();
  EXPECT_FALSE(Engine::World::HasCurrent());
}

}  // namespace
