/*
 * Drives Engine::World by hand, one Step of 1/60 s at a time, and checks what its objects,
 * components, routines, scenes and context entries do. Small components record their hooks as
 * text, and the tests compare that trace with the expected order. The two fixtures point a global
 * at their own trace, so the recording classes depend on the fixture being alive. FaultTest takes
 * a table of faults through one shared body, which expects a single error line for each and a
 * world that still runs.
 */
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"

using namespace Engine;

namespace {

// Where the recording components write. WorldTest sets it for the length of a test; Tracer checks
// it for null, but the frame hook classes further down do not, so those need the fixture.
std::vector<std::string>* g_trace = nullptr;

class Tracer : public Component {
 public:
  explicit Tracer(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override {
    if (traceUpdates) Add("Update");
  }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  // Off by default, so that stepping frames adds no Update lines to tests that look at the other
  // hooks or at the last entry.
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
  // This body runs before the members are destroyed, so Tracers that die with the world find a
  // null pointer and record nothing.
  ~WorldTest() override { g_trace = nullptr; }
  // The world is torn down before the trace goes away; its last hooks are not traced.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }
  // Keep trace above world: members are destroyed in reverse order of declaration.
  std::vector<std::string> trace;
  World world;
};

TEST_F(WorldTest, HooksRunInLifecycleOrder) {
  Object* o = world.CreateObject("a");
  auto* t = o->AddComponent<Tracer>("a");
  t->traceUpdates = true;
  // Awake and OnEnable have run inside AddComponent, with no frame stepped. Start waits for the
  // first frame, where it comes just before the first Update.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Frames(2);
  o->SetActive(false);
  // No frame follows, so OnDestroy must come from this very call: outside a frame, Destroy does
  // not wait. The object is already inactive, which is why OnDisable is listed only once.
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
// With no access label the override is private. A virtual call checks access on the class it is
// made through, not on the overriding one, so the hook can still be reached.
class PrivateUpdate : public Component {
  void Update() override { g_trace->push_back("private.Update"); }
};
// Declares nothing itself, yet must be visited for the hook it gets from its base. It records the
// same "public.Update" text as its base does.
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
  // All updates come before any late update, so the LateUpdate line is last although its component
  // was added second of the four. The two "public.Update" lines come from InheritedUpdate and
  // PublicUpdate.
  const std::vector<std::string> frame = {"private.Update", "public.Update", "public.Update", "protected.LateUpdate"};
  std::vector<std::string> two = frame;
  two.insert(two.end(), frame.begin(), frame.end());
  EXPECT_EQ(trace, two);
}

TEST_F(WorldTest, TemplateTreeWakesOnlyWhenComplete) {
  // The builder adds components to a root that is not awake yet. "built" is recorded as its last
  // act and still comes first in the trace, so neither Tracer woke while the tree was incomplete;
  // afterwards the root wakes before its child.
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
  // The child's own active flag is never touched in this test. Its hooks follow from the parent's
  // state alone, both when they are held back and when they run.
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
  // Both refs are taken while the object lives, and turn false by themselves once it is gone.
  Ref<Tracer> ref(t);
  Ref<Object> objRef(o);

  class Killer : public Component {
   public:
    Object* victim = nullptr;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      world().Destroy(victim);
      // Reading the victim straight after Destroy is valid only because the call comes from within
      // a frame, where the object stays alive until the frame ends.
      sawAliveAfterDestroy = victim->IsAlive();
      // Cleared so that later updates return early and do not touch a freed object.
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
  // Loading "One" has already run its setup function, with no frame in between, so the object can
  // be found here.
  Ref<Object> inOne(world.FindObject("inOne"));
  Object* keeper = world.CreateObject("keeper");
  world.DontDestroyOnLoad(keeper);
  Ref<Object> keep(keeper);

  auto load = world.scenes().LoadSceneAsync("Two");
  // Holds the load back at 0.9 however many frames pass. The old scene stays whole meanwhile,
  // which is why inOne is still alive after ten frames.
  load->allowSceneActivation = false;
  Frames(10);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(inOne);
  load->allowSceneActivation = true;
  // One frame is enough to finish: the old scene's objects go, "Two" is built and becomes the
  // active scene. The keeper survives because of DontDestroyOnLoad.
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
  // Parent offset plus scaled local position: x is 10 + 2 * 1 = 12 and y is 0 + 2 * 1 = 2.
  EXPECT_EQ(child->transform().position(), Vec3(12, 2, 0));
  child->transform().setPosition({0, 0, 0});
  // The way back undoes the offset first and the scale after it: x is (0 - 10) / 2 = -5.
  EXPECT_EQ(child->transform().localPosition(), Vec3(-5, 0, 0));
  // With true the world position is kept, so the local one is worked out anew. Without a parent
  // the two are equal, hence (0, 0, 0) and not the former (-5, 0, 0).
  child->SetParent(nullptr, true);
  EXPECT_EQ(child->transform().localPosition(), Vec3(0, 0, 0));
}

// ---- routines ----

class Runner : public Component {
 public:
  std::vector<std::string> log;
  // The coroutine keeps a reference to wait, not a copy, so the caller's WaitForSeconds has to
  // live until the routine has passed that step. A full run leaves three log lines, which the
  // tests count to tell a finished run from a stopped one.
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
  // The wait of 0.5 s is 30 frames of 1/60 s and began in frame 2. After 29 more the count is 31,
  // one short; the next frame, 32, ends it.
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
    // Takes the routine past NextFrame and into its wait of 0.1 s, about six frames, so every case
    // stops it in the middle of the wait.
    Frames(1);
    std::vector<std::string> before = r->log;
    c.stop(o, r, h);
    // Holds at once, before another frame. The handle can still be asked after the owner has been
    // destroyed.
    EXPECT_FALSE(h.IsRunning()) << c.name;
    // In the "destroy" case the Runner is gone along with its object, so r must not be read. For
    // the others, 20 frames are far more than the wait needs, and the log must not have grown.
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
    // Three log lines mean that the sequence ran to its end. Testing alive first keeps the
    // "destroy" case from reaching through a dead ref, and makes it count as not having gone on.
    EXPECT_EQ(alive && alive->log.size() == 3, c.goesOn) << c.name;
  }
  // Started on a switched-off object, a sequence runs; a routine does not.
  Object* off = world.CreateObject("off");
  off->SetActive(false);
  auto* r = off->AddComponent<Runner>();
  r->StartRoutine(r->Steps(tenth));
  // Even the first step, which normally runs within StartRoutine, has not run.
  EXPECT_TRUE(r->log.empty());
  r->StartSequence(r->Steps(tenth));
  Frames(20);
  EXPECT_EQ(r->log.size(), 3u);
}

TEST_F(WorldTest, DelayedCallsFireOnceAndDieWithTheirOwner) {
  Object* a = world.CreateObject("a");
  auto* ca = a->AddComponent<Runner>();
  Object* b = world.CreateObject("b");
  auto* cb = b->AddComponent<Runner>();
  int fired = 0, never = 0;
  // 0.25 s is 15 frames of 1/60 s: nothing may fire after 14, and the call is due on the next.
  ca->Invoke([&] { ++fired; }, 0.25f);
  cb->Invoke([&] { ++never; }, 0.25f);
  a->SetActive(false);  // a delayed call survives deactivation
  world.Destroy(b);
  Frames(14);
  EXPECT_EQ(fired, 0);
  Frames(1);
  EXPECT_EQ(fired, 1);
  // A repeating call would have fired twice more in these 30 frames.
  Frames(30);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(never, 0);
}

TEST_F(WorldTest, AnErrorInAHookIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  world.CreateObject("t")->AddComponent<Thrower>();
  // Created after the thrower and so updated after it. Its Update line shows that the loop went on
  // past the exception.
  auto* after = world.CreateObject("after")->AddComponent<Tracer>("after");
  after->traceUpdates = true;
  Frames(1);
  EXPECT_EQ(trace.back(), "after.Update");
}

// ---- faults and refusals name what they are about ----

// Throws from one hook, once; "routine" and "delayed call" throw from what Start begins, and
// "destroys itself" frees its own object in Update before throwing.
class Faulty : public Component {
 public:
  explicit Faulty(std::string hook) : hook_(std::move(hook)) {}
  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void Start() override {
    Maybe("Start");
    if (hook_ == "routine") StartRoutine(FailLater());
    // 0.01 s is shorter than one frame of about 0.0167 s, so the call falls due well within the
    // frames FaultTest steps.
    if (hook_ == "delayed call") Invoke([] { throw std::runtime_error("boom"); }, 0.01f);
  }
  void Update() override {
    if (hook_ == "destroys itself") {
      // The world is fetched first because this component is freed by the next call. After that,
      // nothing here may touch a member, not even thrown_.
      World& w = world();
      w.DestroyImmediate(&gameObject());
      throw std::runtime_error("boom");
    }
    Maybe("Update");
  }
  void LateUpdate() override { Maybe("LateUpdate"); }
  void OnDisable() override { Maybe("OnDisable"); }
  void OnDestroy() override { Maybe("OnDestroy"); }

 private:
  Routine FailLater() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  void Maybe(const char* hook) {
    if (hook_ != hook || thrown_) return;
    // Set before the throw, since nothing after it would run. Otherwise Update and LateUpdate
    // would throw again each frame and break the count of one error.
    thrown_ = true;
    throw std::runtime_error("boom");
  }
  std::string hook_;
  bool thrown_ = false;
};

// Reaches through its reference once, in its first update.
class Holder : public Component {
 public:
  Ref<Tracer> target;
  void Update() override {
    if (done_) return;
    // Set before the reach, which throws when target is dead or empty, so that the next frame does
    // not try again.
    done_ = true;
    target->traceUpdates = true;
  }

 private:
  bool done_ = false;
};

// In its OnDestroy, asks things of its object and of the component before it there, which
// are on their way out by then.
class Mourner : public Component {
 public:
  std::function<void(Mourner&)> onDestroy;
  // Calls the function without checking it, so each user has to set onDestroy before the object
  // dies; an empty std::function would throw here.
  void OnDestroy() override { onDestroy(*this); }
};

// A system of the tween phase whose first tick throws.
class Backfire : public System {
 public:
  static constexpr Phase kPhase = Phase::Tweens;
  explicit Backfire(World&) {}
  void Tick(World&) override {
    if (fired_) return;
    // As in Faulty, marked before throwing, so that later ticks stay quiet and only one error is
    // logged.
    fired_ = true;
    throw std::runtime_error("boom");
  }

 private:
  bool fired_ = false;
};

struct FaultCase {
  const char* name;
  // Brings the fault about on "Board/Hero" (a Tracer "hero" on it) in scene "Level".
  std::function<void(World&, Object& hero)> cause;
  std::vector<std::string> named;  // what the one error line names
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

// Takes the world, the trace and Frames from WorldTest and adds the parameter through the
// interface class, since WorldTest is not a parameterised fixture itself.
class FaultTest : public WorldTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, IsLoggedOnceNamingWhatItIsAboutAndTheGameGoesOn) {
  world.scenes().Register("Level", [](Scene&) {});
  world.scenes().LoadScene("Level");
  Object* board = world.CreateObject("Board");
  Object* hero = world.CreateObject("Hero", board);
  hero->AddComponent<Tracer>("hero");
  // Stands outside the Board tree, so it outlives the cases that destroy the hero or the whole
  // board, and can show at the end that the world still updates.
  auto* crowd = world.CreateObject("Crowd")->AddComponent<Tracer>("crowd");
  Frames(1);
  {
    LogCapture log;
    GetParam().cause(world, *hero);
    // Three frames leave room for faults that take a while: a "routine" fault starts in the first
    // and throws in the second. They also show that the error is not repeated.
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
    for (const std::string& part : GetParam().named) EXPECT_TRUE(log.Contains(part)) << part << " in\n" << log.Text();
  }
  // rfind with position 0 matches only at the start of the text, so this asks whether the hook
  // belongs to the Tracer tagged "late", which one case tries to add to a destroyed object.
  for (const std::string& hook : trace) EXPECT_NE(hook.rfind("late.", 0), 0u) << "a refused component woke";
  trace.clear();
  crowd->traceUpdates = true;
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"crowd.Update"}));
}

}  // namespace

namespace Outer::Inner {
// Placed in a named namespace, not in the unnamed one, so that the qualifiers TypeName has to drop
// are known.
template <class T>
struct Box {};
struct Thing {};
}  // namespace Outer::Inner

namespace {

// Only the qualifiers outside a template's arguments go.
TEST(TypeNameTest, DropsTheNamespaces) {
  EXPECT_EQ(TypeName<Outer::Inner::Thing>(), "Thing");
  EXPECT_EQ(TypeName<Object>(), "Object");
  // Box loses its namespaces, while the argument keeps its "Engine::".
  EXPECT_EQ(TypeName<Outer::Inner::Box<Object>>(), "Box<Engine::Object>");
  EXPECT_EQ(TypeName(typeid(Outer::Inner::Thing)), "Thing");
}

TEST_F(WorldTest, AskingADeadRefIsSilentAndReachingThroughItIsRefusedNamingWhatItWas) {
  Object* shield = world.CreateObject("Shield");
  Ref<Object> object(shield);
  Ref<Tracer> component(shield->AddComponent<Tracer>("shield"));
  world.DestroyImmediate(shield);
  LogCapture log;
  EXPECT_FALSE(object);
  EXPECT_EQ(component.get(), nullptr);
  EXPECT_TRUE(component == nullptr);
  EXPECT_EQ(log.Text(), "");
  struct Reach {
    std::function<void()> reach;
    // The whole expected message, compared exactly. An empty ref has no object to name, so only
    // the type is given.
    const char* what;
  };
  for (const Reach& r : std::vector<Reach>{
           {[&] { (void)object->name(); }, "reached through a reference to a destroyed Object \"Shield\""},
           {[&] { (*component).traceUpdates = true; },
            "reached through a reference to a destroyed Tracer on \"Shield\""},
           {[] { (void)Ref<Object>()->name(); }, "reached through an empty reference to Object"},
       }) {
    try {
      r.reach();
      // Reached only if the access above did not throw.
      ADD_FAILURE() << "not refused: " << r.what;
    } catch (const DeadRefError& e) {
      EXPECT_STREQ(e.what(), r.what);
    }
  }
}

// The path and scene that the body of FaultTest builds; a change to the names there has to be made
// here too. It is a plain pointer, so the cases wrap one operand of each + in std::string.
const char* const kHero = "on \"Board/Hero\" in scene \"Level\"";

// Each case gives a name, the cause, and the parts that must appear in the log. The causes either
// plant a component that fails in a later frame or provoke the refusal on the spot, and they
// return normally, so the world has dealt with the fault itself.
INSTANTIATE_TEST_SUITE_P(
    World, FaultTest,
    testing::Values(
        FaultCase{"Awake",
                  [](World&, Object& o) { o.AddComponent<Faulty>("Awake"); },
                  {std::string("Uncaught error in Awake of Faulty ") + kHero + ": boom"}},
        FaultCase{"OnEnable",
                  [](World&, Object& o) { o.AddComponent<Faulty>("OnEnable"); },
                  {std::string("OnEnable of Faulty ") + kHero + ": boom"}},
        FaultCase{"Start",
                  [](World&, Object& o) { o.AddComponent<Faulty>("Start"); },
                  {std::string("Start of Faulty ") + kHero + ": boom"}},
        FaultCase{"Update",
                  [](World&, Object& o) { o.AddComponent<Faulty>("Update"); },
                  {std::string("Update of Faulty ") + kHero + ": boom"}},
        FaultCase{"LateUpdate",
                  [](World&, Object& o) { o.AddComponent<Faulty>("LateUpdate"); },
                  {std::string("LateUpdate of Faulty ") + kHero + ": boom"}},
        FaultCase{"OnDisable",
                  [](World&, Object& o) {
                    o.AddComponent<Faulty>("OnDisable");
                    o.SetActive(false);
                  },
                  {std::string("OnDisable of Faulty ") + kHero + ": boom"}},
        FaultCase{"OnDestroy",
                  [](World& w, Object& o) {
                    o.AddComponent<Faulty>("OnDestroy");
                    // Destroys the board, and the hero along with it. The message still has to
                    // give the full path "Board/Hero", so the names must be readable while
                    // OnDestroy runs.
                    w.Destroy(o.parent());
                  },
                  {std::string("OnDestroy of Faulty ") + kHero + ": boom"}},
        FaultCase{"routine",
                  [](World&, Object& o) { o.AddComponent<Faulty>("routine"); },
                  {std::string("routine of Faulty ") + kHero + ": boom"}},
        FaultCase{"delayed call",
                  [](World&, Object& o) { o.AddComponent<Faulty>("delayed call"); },
                  {std::string("delayed call of Faulty ") + kHero + ": boom"}},
        FaultCase{"component gone during the call",
                  [](World&, Object& o) { o.AddComponent<Faulty>("destroys itself"); },
                  {"Update of a component destroyed during the call: boom"}},
        FaultCase{"building a template",
                  [](World& w, Object& o) {
                    // The new object is named after the prefab and sits under the hero, hence
                    // "Board/Hero/Crate" in the message even though its builder never completed.
                    w.Instantiate(Prefab("Crate", [](Object&) { throw std::runtime_error("boom"); }), &o);
                  },
                  {"building prefab \"Crate\" as \"Board/Hero/Crate\" in scene \"Level\": boom"}},
        FaultCase{"a system's tick", [](World& w, Object&) { w.Context<Backfire>(); }, {"tick of Backfire: boom"}},
        FaultCase{"an empty template",
                  [](World& w, Object& o) { w.Instantiate(PrefabOf<Tracer>{}, &o); },
                  {"Refused to instantiate an empty template of Tracer under \"Board/Hero\" in scene \"Level\""}},
        FaultCase{"a destroyed component through a Ref",
                  [](World& w, Object& o) {
                    Object* shield = w.CreateObject("Shield", &o);
                    Ref<Tracer> gone(shield->AddComponent<Tracer>("shield"));
                    w.DestroyImmediate(shield);
                    // The target is assigned before the first Update of Holder, which waits for
                    // the next frame. The ref is already dead by then, yet it still knows the type
                    // and the object's name.
                    o.AddComponent<Holder>()->target = gone;
                  },
                  {std::string("Update of Holder ") + kHero, "a destroyed Tracer on \"Shield\""}},
        FaultCase{"an empty Ref",
                  [](World&, Object& o) { o.AddComponent<Holder>(); },
                  {std::string("Update of Holder ") + kHero, "an empty reference to Tracer"}},
        FaultCase{"a parenting cycle",
                  [](World&, Object& o) { o.parent()->SetParent(&o); },
                  {"Refused to parent \"Board\" in scene \"Level\" under \"Board/Hero\" in scene \"Level\""}},
        FaultCase{"parenting into another world",
                  [](World&, Object& o) {
                    // This second world dies when the function returns, so the hero must not have
                    // moved into it. It has no scene loaded, which is why "Stranger" is named
                    // without one.
                    World other;
                    o.SetParent(other.CreateObject("Stranger"));
                  },
                  {"Refused to parent \"Board/Hero\" in scene \"Level\" under \"Stranger\": it is of another world"}},
        FaultCase{"parenting under itself",
                  [](World&, Object& o) { o.SetParent(&o); },
                  {"Refused to parent \"Board/Hero\" in scene \"Level\" under itself"}},
        FaultCase{"a component added to a destroyed object",
                  [](World& w, Object& o) {
                    o.AddComponent<Mourner>()->onDestroy = [](Mourner& m) {
                      // Runs while the hero is being destroyed. Besides the logged refusal, the
                      // shared body checks that no hook of "late" was ever recorded.
                      m.gameObject().AddComponent<Tracer>("late");
                    };
                    w.Destroy(&o);
                  },
                  {"Refused to add Tracer to \"Board/Hero\" in scene \"Level\": the object is destroyed"}},
        FaultCase{"a delayed call of a destroyed component",
                  [](World& w, Object& o) {
                    // The hero's Tracer, before it on the object, has died by then.
                    o.AddComponent<Mourner>()->onDestroy = [](Mourner& m) {
                      // The front component is the Tracer that the shared body added before this
                      // cause ran.
                      m.gameObject().components().front()->Invoke([] {}, 0.1f);
                    };
                    w.Destroy(&o);
                  },
                  {"Refused a delayed call of Tracer " + std::string(kHero) + ": the component is destroyed"}},
        FaultCase{"a routine of a destroyed component",
                  [](World& w, Object& o) {
                    auto* runner = o.AddComponent<Runner>();
                    // The Runner is added before the Mourner for a reason: by the time this
                    // OnDestroy runs, it counts as destroyed.
                    o.AddComponent<Mourner>()->onDestroy = [runner](Mourner&) {
                      // Static because Steps takes the wait by reference, and a local would be
                      // gone when this function returns.
                      static const WaitForSeconds second(1);
                      runner->StartRoutine(runner->Steps(second));
                    };
                    w.Destroy(&o);
                  },
                  {"Refused to start a routine of Runner " + std::string(kHero) + ": the component is destroyed"}},
        FaultCase{"a routine on an inactive object",
                  [](World& w, Object& o) {
                    Object* off = w.CreateObject("Off", &o);
                    off->SetActive(false);
                    auto* r = off->AddComponent<Runner>();
                    static const WaitForSeconds second(1);
                    r->StartRoutine(r->Steps(second));
                  },
                  {"Refused to start a routine of Runner on \"Board/Hero/Off\" in scene \"Level\": the object is "
                   "inactive"}}),
    [](const testing::TestParamInfo<FaultCase>& c) {
      // GoogleTest allows only letters, digits and underscores in these names, so "a system's
      // tick" becomes "a_system_s_tick". Two names that differ only in other characters would
      // clash.
      std::string name;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // hold.
      for (char ch : std::string(c.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

}  // namespace

namespace {

// A session replaced by the next one dies while the newer world lives on, with all that is
// its own: nothing of a world is kept outside it.
TEST(WorldLifetime, AnOlderWorldDyingLeavesTheNewerOneWhole) {
  struct Tally {
    int value = 0;
  };
  auto first = std::make_unique<Engine::World>();
  auto second = std::make_unique<Engine::World>();
  // The same entry type in both worlds, with different values, so that a shared store would show
  // up as a wrong number below.
  first->Context<Tally>().value = 1;
  second->Context<Tally>().value = 2;
  Engine::Object* kept = second->CreateObject("Kept");
  // The older world goes first, on purpose. The newer one must keep its entry, its object and its
  // own frame count, which starts from zero and reaches 1 after a single step.
  first.reset();
  EXPECT_EQ(second->Context<Tally>().value, 2);
  EXPECT_EQ(second->FindObject("Kept"), kept);
  second->Step(1.0f / 60);
  EXPECT_EQ(second->time().frameCount, 1);
}

// What a world's context entry sees of its world and of the other entries.
std::vector<std::string>* g_contextTrace = nullptr;

struct Ledger {
  explicit Ledger(Engine::World& w) : world(&w) {}
  // Writes through the global without a null check, as ~Notebook does too, so these entries have
  // to die before the fixture does.
  ~Ledger() { g_contextTrace->push_back("~Ledger"); }
  Engine::World* world;
  int entries = 0;
};

struct Notebook {
  Notebook() = default;
  explicit Notebook(std::string t) : text(std::move(t)) {}
  ~Notebook() { g_contextTrace->push_back("~Notebook " + text); }
  std::string text = "blank";
};

// A system of the input phase that counts its ticks.
struct Metronome : Engine::System {
  static constexpr Engine::Phase kPhase = Engine::Phase::Input;
  explicit Metronome(Engine::World&) {}
  void Tick(Engine::World&) override { ++ticks; }
  int ticks = 0;
};

// Holds no world, unlike WorldTest: the tests make theirs as locals, which die while the trace is
// still set. A world held as a member would be destroyed after the pointer had been cleared.
class WorldContext : public testing::Test {
 protected:
  WorldContext() { g_contextTrace = &trace; }
  ~WorldContext() override { g_contextTrace = nullptr; }
  std::vector<std::string> trace;
};

TEST_F(WorldContext, AnEntryIsMadeOnFirstUseFromItsWorldAndFoundAfter) {
  Engine::World world;
  // Find only looks and makes nothing, so it gives null until Context has created the entry.
  EXPECT_EQ(world.Find<Ledger>(), nullptr);
  Ledger& ledger = world.Context<Ledger>();
  EXPECT_EQ(ledger.world, &world);
  ledger.entries = 3;
  // Same address, so the second call found the entry and did not build another.
  EXPECT_EQ(&world.Context<Ledger>(), &ledger);
  EXPECT_EQ(world.Find<Ledger>(), &ledger);
  const Engine::World& seen = world;
  EXPECT_EQ(seen.Find<Ledger>(), &ledger);
  EXPECT_EQ(world.Context<Notebook>().text, "blank");  // no world taken: made by default
  {
    Engine::World other;  // two worlds alive never share an entry
    EXPECT_EQ(other.Find<Ledger>(), nullptr);
    EXPECT_NE(&other.Context<Ledger>(), &ledger);
  }
  EXPECT_EQ(world.Context<Ledger>().entries, 3);
}

TEST_F(WorldContext, EmplaceReplacesTheEntryAndTheWorldDestroysThemNewestFirst) {
  {
    Engine::World world;
    world.Context<Notebook>();
    world.Context<Ledger>();
    Notebook& written = world.Emplace<Notebook>("written");
    // Exactly one line: the replaced entry dies within Emplace, and no temporary Notebook was made
    // and destroyed on the way, as that would have left a line as well.
    EXPECT_EQ(trace, (std::vector<std::string>{"~Notebook blank"}));
    EXPECT_EQ(world.Find<Notebook>(), &written);
    EXPECT_EQ(world.Context<Notebook>().text, "written");
    trace.clear();
  }
  // The replacement keeps the place of the entry it replaced.
  EXPECT_EQ(trace, (std::vector<std::string>{"~Ledger", "~Notebook written"}));
}

TEST_F(WorldContext, ASystemEntryTicksInItsPhaseFromWhenItIsMade) {
  Engine::World world;
  // A step before the entry exists, which must not be counted: ticks starts at 0 and reaches 2
  // after the two later steps.
  world.Step(1.0f / 60);
  Metronome& metronome = world.Context<Metronome>();
  EXPECT_EQ(metronome.ticks, 0);
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  EXPECT_EQ(metronome.ticks, 2);
  EXPECT_EQ(&world.Context<Metronome>(), &metronome);
}

}  // namespace
