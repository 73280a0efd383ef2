/*
 * Pins down when animation entries start, raise events, complete, mix and give way to each other,
 * using a small rig whose timings fall on whole frames at 60 steps a second. Most tests step a
 * World, which advances the SkeletonAnimation on an object; callbacks append names with frame
 * numbers to a trace, which is compared with the expected order. Callbacks and mix lengths are set
 * right after SetAnimation, which works because an entry first applies at the next update. Other
 * tests drive an AnimationState directly with long steps, run coroutines against equivalent
 * callbacks, and compare a pose read rarely with one read every frame.
 */
#include "platform/engine/animation_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/skeleton_animation.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

// An event at t seconds of an entry set between frames lands t × 60 frames later: 0.25 s is the
// 15th step.
constexpr float kStep = 1.0f / 60;

// A two-bone rig: an arm on a root, animated by rotation only.
//   swing (1 s): the arm turns 0 -> 90; events "step" at 0.25, "effect" at 0.75
//   hit (0.5 s): the arm turns 0 -> 60; events "attack" at 0.2, "end" at 0.4
//   hold (0.5 s): the arm stays at 90
std::shared_ptr<const SkeletonData> Rig(const std::string& name = "walker") {
  auto data = std::make_shared<SkeletonData>(name);
  data->AddBone({"root"});
  int arm = data->AddBone({"arm", 0, 1, 0});
  SlotData hand{"hand", arm};
  // One shape is enough for the slot to be drawn, which the drawing test counts.
  hand.shapes.push_back(Shape{});
  data->AddSlot(hand);

  Animation swing{"swing", 1};
  swing.Bone(arm).rotate = {{0, 0}, {1, 90}};
  swing.events = {{"step", 0.25f}, {"effect", 0.75f}};
  data->AddAnimation(swing);
  Animation hit{"hit", 0.5f};
  hit.Bone(arm).rotate = {{0, 0}, {0.5f, 60}};
  // Listed out of time order on purpose of the checks below: they expect "attack" before "end", so
  // delivery has to follow the times and not this list.
  hit.events = {{"end", 0.4f}, {"attack", 0.2f}};
  data->AddAnimation(hit);
  Animation hold{"hold", 0.5f};
  // A single key holds its value for the whole length, so the arm is at 90 from the first frame.
  hold.Bone(arm).rotate = {{0, 90}};
  data->AddAnimation(hold);
  return data;
}

// Owns a world with one animated object, "hero". The object and component pointers are borrowed
// from that world, and the rig is shared, so a test can give the same data to a second object.
class AnimationTest : public testing::Test {
 protected:
  AnimationTest() : data(Rig()) {
    object = world.CreateObject("hero");
    anim = object->AddComponent<SkeletonAnimation>(data);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
  // Frame numbers count from the world's creation, not from the entry's start, so a test that
  // plays something later has to add the frames already run.
  std::string At(const std::string& what) const { return what + "@" + std::to_string(world.time().frameCount); }
  void Listen() {
    anim->state().AddEventListener([this](TrackEntry&, const EventData& e) { trace.push_back(At(e.name)); });
  }
  TrackEntryPtr Play(const char* name, bool loop) {
    TrackEntryPtr e = anim->state().SetAnimation(0, name, loop);
    // Without a mix the arm shows this animation's own angle at once, which keeps the expected
    // rotations simple.
    e->mixDuration = 0;
    e->onStart = [this](TrackEntry& t) { trace.push_back(At("start " + t.animationName())); };
    e->onComplete = [this](TrackEntry& t) { trace.push_back(At("complete " + t.animationName())); };
    return e;
  }
  // Bone 1 is the arm, the second bone the rig adds.
  float ArmRotation() { return anim->skeleton().bones()[1].rotation; }

  std::shared_ptr<const SkeletonData> data;
  World world;
  Object* object = nullptr;
  SkeletonAnimation* anim = nullptr;
  std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST_F(AnimationTest, ALoopCompletesAtTheEndOfEveryPassAndRaisesEachEventOncePerPass) {
  Listen();
  Play("swing", true);
  Frames(120);
  // Each pass is 60 frames, so the second repeats the first 60 later: 15 and 75, 45 and 105. The
  // start is reported once, not per pass.
  EXPECT_EQ(trace, (Trace{"start swing@1", "step@15", "effect@45", "complete swing@60", "step@75", "effect@105",
                          "complete swing@120"}));
}

TEST_F(AnimationTest, AOnceAnimationCompletesOnceAndHoldsItsLastPose) {
  Listen();
  Play("hit", false);
  Frames(15);
  // 15 frames are 0.25 s, half of the 0.5 s turn to 60 degrees.
  EXPECT_NEAR(ArmRotation(), 30, 1e-3);
  Frames(100);
  EXPECT_EQ(trace, (Trace{"start hit@1", "attack@12", "end@24", "complete hit@30"}));
  EXPECT_NEAR(ArmRotation(), 60, 1e-4);
}

// Both the entry and the tween begin inside frame 1 and last 30 frames. They end at 31, one later
// than an entry set between frames, because the frame that sets them does not advance them.
TEST_F(AnimationTest, AnEntrySetDuringAFrameStartsAtThatFrameLikeATween) {
  class Starter : public Component {
   public:
    void Update() override {
      if (done) return;
      done = true;
      auto* a = GetComponent<SkeletonAnimation>();
      a->state().SetAnimation(0, "hit", false)->onComplete = [this](TrackEntry&) { animEnd = frame(); };
      Tween::MoveLocal(gameObject(), {1, 0, 0}, 0.5f).OnComplete([this] { tweenEnd = frame(); });
    }
    long frame() const { return world().time().frameCount; }
    bool done = false;
    long animEnd = -1, tweenEnd = -1;
  };
  auto* s = object->AddComponent<Starter>();
  Frames(40);
  EXPECT_EQ(s->animEnd, 31);
  EXPECT_EQ(s->tweenEnd, 31);
}

TEST_F(AnimationTest, AnEntryReplacedBeforeItCompletesNeverReportsAgain) {
  Listen();
  Play("hit", false);
  Frames(10);
  Play("swing", true);
  Frames(30);
  // The replacement comes after frame 10, two frames before "attack" was due. The new entry counts
  // from there: its "step" is at 10 + 15 = 25, and its "effect" at 55 lies beyond the 40 frames
  // run.
  EXPECT_EQ(trace, (Trace{"start hit@1", "start swing@11", "step@25"}));
}

// The gap between SetAnimation and the first update is what lets callers attach onStart to the
// returned entry without missing it.
TEST_F(AnimationTest, StartRunsWhenTheEntryBeginsToApply) {
  bool started = false;
  anim->state().SetAnimation(0, "hit", false)->onStart = [&](TrackEntry&) { started = true; };
  EXPECT_FALSE(started);
  Frames(1);
  EXPECT_TRUE(started);
}

TEST_F(AnimationTest, DefaultMixIsTheStatesAndATrackCanSetItsOwn) {
  TrackEntryPtr e = anim->state().SetAnimation(0, "hit", false);
  EXPECT_FLOAT_EQ(e->mixDuration, 0.15f);
  anim->state().defaultMix = 0.3f;
  // The new default is picked up by an entry made after the change.
  EXPECT_FLOAT_EQ(anim->state().SetAnimation(0, "hit", false)->mixDuration, 0.3f);
}

TEST_F(AnimationTest, ANewEntryCrossfadesFromTheTracksPoseOverItsMix) {
  Play("hold", false);
  Frames(2);
  EXPECT_NEAR(ArmRotation(), 90, 1e-4);
  anim->state().SetAnimation(0, "hit", false)->mixDuration = 0.2f;
  Frames(6);  // hit shows 12 degrees, half way through the mix from 90
  // At 0.1 s the hit pose is 60 × 0.1 / 0.5 = 12 degrees, and halfway through the 0.2 s mix the
  // arm is at (90 + 12) / 2 = 51.
  EXPECT_NEAR(ArmRotation(), 51, 1e-2);
  Frames(6);  // mix over: the hit pose alone
  EXPECT_NEAR(ArmRotation(), 24, 1e-2);
}

TEST_F(AnimationTest, AnEmptyAnimationFadesThePoseOutThenCompletes) {
  Play("hold", false);
  Frames(2);
  TrackEntryPtr empty = anim->state().SetEmptyAnimation(0, 0.2f);
  int completions = 0;
  empty->onComplete = [&](TrackEntry&) { ++completions; };
  EXPECT_TRUE(empty->isEmptyAnimation());
  Frames(6);
  // The empty animation leads back to the arm's unkeyed angle of 0, so halfway through the 0.2 s
  // fade 45 of the 90 degrees remain. Completion waits for the whole fade.
  EXPECT_NEAR(ArmRotation(), 45, 1e-2);
  EXPECT_EQ(completions, 0);
  Frames(6);
  EXPECT_NEAR(ArmRotation(), 0, 1e-4);
  EXPECT_EQ(completions, 1);
  Frames(30);
  EXPECT_EQ(completions, 1);
}

TEST_F(AnimationTest, AThrowingCallbackIsLoggedNamingTheAnimationAndItsOwnerAndTheOthersGoOn) {
  LogCapture log;
  anim->state().AddEventListener([](TrackEntry&, const EventData& e) {
    if (e.name == "attack") throw std::runtime_error("bad blow");
  });
  // Registered after the throwing listener, so its trace shows that the exception does not keep an
  // event from the listeners behind it.
  Listen();
  TrackEntryPtr hit = anim->state().SetAnimation(0, "hit", false);
  hit->onComplete = [](TrackEntry&) { throw std::runtime_error("bad step"); };
  Frames(40);
  // The entry is set directly rather than through Play, so no start or completion is traced, only
  // the two events of "hit".
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].rfind("attack@", 0), 0u);
  EXPECT_EQ(trace[1].rfind("end@", 0), 0u);
  EXPECT_TRUE(
      log.Contains("animation event listener of \"hit\" at \"attack\" in SkeletonAnimation on \"hero\": "
                   "bad blow"))
      << log.Text();
  EXPECT_TRUE(log.Contains("animation completion of \"hit\" in SkeletonAnimation on \"hero\": bad step"));
  // One error for the listener and one for the completion: after the listener threw at "attack",
  // the entry still ran to its end.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Whatever waits on an animation the rig lacks must not wait for ever: the name is logged and
// the entry completes at the next update, once, in place of what the track played.
TEST_F(AnimationTest, AnUnknownAnimationIsLoggedAndCompletesAtOnce) {
  for (bool loop : {false, true}) {
    // A fresh capture for each round keeps the warning count at one per unknown name.
    LogCapture log;
    TrackEntryPtr swing = Play("swing", true);
    Frames(3);
    // Compared again at the end: the 121 frames run after the replacement would have added passes
    // to "swing" if it were still being advanced underneath.
    const int swingPasses = swing->completedPasses();
    TrackEntryPtr missing = anim->state().SetAnimation(0, "fly", loop);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isMissing());
    EXPECT_EQ(missing->animationName(), "fly");
    EXPECT_TRUE(log.Contains("Animation \"fly\" not found in skeleton \"walker\""));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    int completions = 0;
    missing->onComplete = [&](TrackEntry&) { ++completions; };
    Frames(1);
    EXPECT_EQ(completions, 1) << "loop " << loop;
    // Two more seconds show that even a looping request for a missing name completes just once,
    // and the entry stays current on its track.
    Frames(120);
    EXPECT_EQ(completions, 1) << "loop " << loop;
    EXPECT_EQ(anim->state().GetCurrent(0), missing);
    EXPECT_EQ(swing->completedPasses(), swingPasses);
  }
}

// A rig that could not be read has said why when it was read; asking it for its animations
// then says nothing more, however often.
TEST(AnimationStateTest, ARigThatCouldNotBeReadIsReportedOnlyOnce) {
  LogCapture log;
  AnimationState state(
      SkeletonData::WhenUsed("hero", [](SkeletonData&) { return Engine::Result<>(Engine::Fail("hero.json: bad JSON")); }));
  for (const char* name : {"idle", "up", "down", "idle", "attack1"}) {
    TrackEntryPtr entry = state.SetAnimation(0, name, true);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isMissing()) << name;
  }
  // An unknown name in a readable rig is logged as a warning, as the test above shows. Here the
  // five entries are missing all the same, yet none of them adds one.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
}

TEST_F(AnimationTest, ReplacingTheSkeletonDataDropsListenersAndEntries) {
  Listen();
  TrackEntryPtr hit = Play("hit", false);
  Frames(5);
  // Kept only to compare addresses; the state it points to is given up by the replacement below.
  AnimationState* before = &anim->state();
  anim->SetSkeletonData(Rig("walker-with-sword"));
  EXPECT_NE(&anim->state(), before);
  EXPECT_FALSE(anim->state().HasEventListeners());
  EXPECT_EQ(anim->state().GetCurrent(0), nullptr);
  EXPECT_FALSE(hit->isCurrent());
  // Long enough for the old entry's "attack", "end" and completion to have shown up in the trace
  // if anything of it had survived.
  Frames(60);
  EXPECT_EQ(trace, (Trace{"start hit@1"}));

  Listen();  // the game attaches its handlers again
  anim->state().SetAnimation(0, "hit", false);
  Frames(12);
  // 5 + 60 frames have gone by, so "attack" comes at 65 + 12 = 77. It is the last item because
  // "end" would not follow until frame 89.
  EXPECT_EQ(trace.back(), "attack@77");
}

TEST_F(AnimationTest, ReplacingTheSkeletonFromItsOwnEventIsSafe) {
  anim->state().AddEventListener([this](TrackEntry&, const EventData& e) {
    trace.push_back(At(e.name));
    // This replaces the very state whose update is calling the listener. The rest of that update
    // must cope with it, and the old entry's "end" and completion must not follow.
    if (e.name == "attack") anim->SetSkeletonData(Rig("walker-with-sword"));
  });
  Play("hit", false);
  Frames(60);
  EXPECT_EQ(trace, (Trace{"start hit@1", "attack@12"}));
  EXPECT_EQ(anim->skeleton().data().name(), "walker-with-sword");
}

TEST_F(AnimationTest, ASkeletonOnAnInactiveObjectWaits) {
  TrackEntryPtr e = Play("swing", true);
  Frames(30);
  object->SetActive(false);
  Frames(60);
  // Only the 30 active frames count towards the track time; the 60 inactive ones leave it at 0.5
  // s, and 30 more then finish the pass.
  EXPECT_NEAR(e->trackTime(), 0.5, 1e-5);
  object->SetActive(true);
  Frames(30);
  EXPECT_EQ(e->completedPasses(), 1);
}

TEST_F(AnimationTest, AHigherTrackOverridesTheBonesItKeys) {
  Play("swing", true);
  anim->state().SetAnimation(1, "hold", true)->mixDuration = 0;
  Frames(30);
  EXPECT_NEAR(ArmRotation(), 90, 1e-4);
  anim->state().ClearTrack(1);
  Frames(1);
  // Track 0 kept advancing while it was covered. It was at 45 degrees after 30 frames, and one
  // more frame adds 90 / 60 = 1.5.
  EXPECT_NEAR(ArmRotation(), 45 + 1.5f, 1e-2);
}

TEST_F(AnimationTest, AlphaTweensAndFlipReachTheSkeleton) {
  Tween::AlphaTo(*object, 0, 0.5f);
  Frames(15);
  // 15 frames are half of the 0.5 s tween from full opacity to 0, so a tween aimed at the object
  // reaches the component's alpha.
  EXPECT_NEAR(anim->alpha(), 0.5f, 1e-3);
  anim->skeleton().scaleX = -1;
  // The flip has no state of its own to fall out of step: it is read from the sign of the
  // skeleton's scaleX and written back to it.
  EXPECT_TRUE(anim->flipX());
  anim->setFlipX(false);
  EXPECT_EQ(anim->skeleton().scaleX, 1);
}

// Stands in for a screen by mapping two local points, (0,0) and (1,0), to the world. The first
// gives a slot's position, and the step from it to the second gives its rotation and scale.
class RecordingCanvas : public Canvas {
 public:
  void DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) override {
    origins.push_back(toWorld.Apply({0, 0}));
    tips.push_back(toWorld.Apply({1, 0}));
    tints.push_back(tint);
    count += static_cast<int>(shapes.size());
  }
  void DrawText(std::string_view, const TextStyle&, const Affine2&) override {}
  std::vector<Vec2> origins, tips;
  std::vector<Color> tints;
  int count = 0;
};

TEST_F(AnimationTest, SlotsDrawUnderTheObjectsTransform) {
  object->transform().setLocalPosition({2, 1, 0});
  object->transform().setLocalScale({2, 2, 1});
  Play("hold", false);
  anim->setAlpha(0.25f);
  Frames(1);
  RecordingCanvas canvas;
  ASSERT_TRUE(anim->HasContent());
  anim->Draw(canvas);
  ASSERT_EQ(canvas.origins.size(), 1u);
  EXPECT_EQ(canvas.count, 1);
  // The arm sits 1 unit right of the root, turned up by the hold pose, all doubled.
  EXPECT_NEAR(canvas.origins[0].x, 4, 1e-4);
  EXPECT_NEAR(canvas.origins[0].y, 1, 1e-4);
  // The arm's x is 2 + 2 × 1 = 4. Its local (1,0) points straight up after the 90 degree turn, so
  // the tip keeps that x and its y is 1 + 2 × 1 = 3.
  EXPECT_NEAR(canvas.tips[0].x, 4, 1e-4);
  EXPECT_NEAR(canvas.tips[0].y, 3, 1e-4);
  EXPECT_FLOAT_EQ(canvas.tints[0].a, 0.25f);
}

// The state on its own, without a world: every Update advances every entry.
class StateTest : public testing::Test {
 protected:
  // This listener is registered before any a test adds, so an event is already in the trace when a
  // test's own listener reacts to it.
  StateTest() : state(Rig()) {
    state.AddEventListener([this](TrackEntry&, const EventData& e) { trace.push_back(e.name); });
  }
  TrackEntryPtr Play(const char* name, bool loop) {
    TrackEntryPtr e = state.SetAnimation(0, name, loop);
    e->onComplete = [this](TrackEntry& t) { trace.push_back("complete " + t.animationName()); };
    return e;
  }
  AnimationState state;
  Trace trace;
};

TEST_F(StateTest, OneLongStepDeliversEveryPassInOrder) {
  Play("swing", true);
  state.Update(2.6f);
  // 2.6 s is two whole passes and 0.6 s of a third: past its "step" at 0.25 but short of its
  // "effect" at 0.75, which the next 0.2 s reaches.
  EXPECT_EQ(trace, (Trace{"step", "effect", "complete swing", "step", "effect", "complete swing", "step"}));
  state.Update(0.2f);
  EXPECT_EQ(trace.back(), "effect");
}

TEST_F(StateTest, AHugeStepIsCappedAndPlayGoesOnAfterIt) {
  TrackEntryPtr e = Play("swing", true);
  state.Update(1000);
  EXPECT_EQ(e->completedPasses(), AnimationState::kMaxPassesPerUpdate);
  trace.clear();
  state.Update(0.5f);
  // After the capped update play stands at the start of a pass, so half a second more raises
  // "step" alone and ends at 0.5.
  EXPECT_EQ(trace, (Trace{"step"}));
  EXPECT_NEAR(e->animationTime(), 0.5f, 1e-3);
}

TEST_F(StateTest, ReplacingTheEntryFromItsEventDropsItsRemainingEvents) {
  TrackEntryPtr hit = Play("hit", false);
  TrackEntryPtr next;
  state.AddEventListener([&](TrackEntry& e, const EventData& ev) {
    if (ev.name == "attack" && e.animationName() == "hit") next = Play("hold", false);
  });
  state.Update(1);
  // The one-second step had 0.8 s left after "attack", enough to finish the 0.5 s "hold". It has
  // not completed, so an entry set during an update does not receive the rest of that step.
  EXPECT_EQ(trace, (Trace{"attack"}));
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(hit->isCurrent());
  EXPECT_EQ(hit->completedPasses(), 0);
  state.Update(1);
  EXPECT_EQ(trace, (Trace{"attack", "complete hold"}));
}

TEST_F(StateTest, ACompletionMayStartTheNextAnimationOnTheSameTrack) {
  // Replaces the completion callback that Play installed, which is why the trace has "hit done"
  // and no "complete hit".
  Play("hit", false)->onComplete = [this](TrackEntry&) {
    trace.push_back("hit done");
    Play("swing", true);
  };
  state.Update(0.5f);
  state.Update(0.25f);
  EXPECT_EQ(trace, (Trace{"attack", "end", "hit done", "step"}));
}

}  // namespace

namespace {

// ---- routines that wait on animations and tweens ----

// The same turn written twice: as a routine that awaits, and as the chain of callbacks it
// replaces. Both write into one trace, so their steps must interleave frame for frame.
class Turn : public Component {
 public:
  // Borrowed from the test, and has to be set before either version of the turn runs, since Note
  // writes through it unchecked.
  std::vector<std::string>* trace = nullptr;
  std::string name;
  void Note(const std::string& what) {
    trace->push_back(name + " " + what + "@" + std::to_string(world().time().frameCount));
  }
  // Each co_await suspends until its callback fires, and the following Note then runs in that same
  // frame. The waits come in the order things happen: "attack" at 0.2 s, the end of "hit" at 0.5
  // s, then a tween that is only started once "hit" is over.
  Routine AsRoutine(SkeletonAnimation* anim) {
    TrackEntryPtr e = anim->state().SetAnimation(0, "hit", false);
    e->mixDuration = 0;
    co_await AnimationEvent(anim->state(), *this, "attack");
    Note("attack");
    co_await AnimationEnd(e);
    Note("done");
    co_await TweenEnd(Tween::MoveLocal(gameObject(), {1, 0, 0}, 0.25f));
    Note("moved");
  }
  void AsCallbacks(SkeletonAnimation* anim) {
    TrackEntryPtr e = anim->state().SetAnimation(0, "hit", false);
    e->mixDuration = 0;
    anim->state().AddEventListener(*this, [this](TrackEntry&, const EventData& ev) {
      // The listener hears "end" as well, so the name has to be checked.
      if (ev.name == "attack") Note("attack");
    });
    e->onComplete = [this](TrackEntry&) {
      Note("done");
      Tween::MoveLocal(gameObject(), {1, 0, 0}, 0.25f).OnComplete([this] { Note("moved"); });
    };
  }
};

TEST_F(AnimationTest, ARoutineAwaitingAnimationsAndTweensStepsWhereItsCallbacksWould) {
  // The twin has its own object and animation, so the two versions do not replace each other's
  // entry on track 0 or move the same transform.
  Object* twinObject = world.CreateObject("twin");
  auto* twinAnim = twinObject->AddComponent<SkeletonAnimation>(data);
  auto* routine = object->AddComponent<Turn>();
  auto* callbacks = twinObject->AddComponent<Turn>();
  routine->trace = callbacks->trace = &trace;
  routine->name = "routine";
  callbacks->name = "callbacks";
  Frames(1);
  // Both versions are started between the same two frames, which makes their frame numbers
  // comparable.
  callbacks->AsCallbacks(twinAnim);
  RoutineHandle h = routine->StartRoutine(routine->AsRoutine(anim));
  Frames(60);
  Trace expected;
  for (const char* step : {"attack", "done", "moved"}) {
    // Returns the "@frame" part of the first note that this one made for the step, or "never" if
    // there is none.
    auto at = [&](const std::string& who) {
      for (auto& t : trace)
        if (t.rfind(who + " " + step + "@", 0) == 0) return t.substr(t.find('@'));
      return std::string("never");
    };
    // Without this check, two versions that both failed to reach a step would compare equal and
    // pass.
    EXPECT_NE(at("callbacks"), "never") << step;
    EXPECT_EQ(at("routine"), at("callbacks")) << step;
  }
  EXPECT_FALSE(h.IsRunning());  // it ran to its end
  EXPECT_EQ(object->transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(AnimationTest, AnAwaitedCallbackResumesOnceAndOnlyForWhatWasAwaited) {
  struct Waits : Component {
    int attacks = 0, ends = 0;
    Routine Run(SkeletonAnimation* anim, TrackEntryPtr loop) {
      co_await AnimationEvent(anim->state(), *this, "attack");  // "end" comes too: ignored
      ++attacks;
      co_await AnimationEnd(loop);
      ++ends;
      // Keeps the routine alive to the end of the run. That its listener is gone by then is due to
      // the await having finished, not to the routine having ended.
      co_await WaitForSeconds(100);
    }
  };
  // Play's own onComplete is already set on this entry, so awaiting its end has to add to that
  // callback and not take its place.
  TrackEntryPtr loop = Play("hit", true);  // two passes a second: "attack" and "end" each pass
  auto* w = object->AddComponent<Waits>();
  w->StartRoutine(w->Run(anim, loop));
  Frames(120);
  EXPECT_EQ(w->attacks, 1);
  EXPECT_EQ(w->ends, 1);
  // The entry's own completion kept running every pass, and still does.
  int completes = 0;
  for (auto& t : trace) completes += t.rfind("complete hit", 0) == 0;
  // 120 frames are 2 s, which is four passes of 0.5 s.
  EXPECT_EQ(completes, 4);
  EXPECT_FALSE(anim->state().HasEventListeners());  // the awaited listener is gone
}

TEST_F(AnimationTest, ARoutineWaitingOnACallbackThatNeverComesWaitsUntilItsOwnerStopsIt) {
  struct Waits : Component {
    bool resumed = false;
    Routine OnEntry(TrackEntryPtr e) {
      co_await AnimationEnd(e);
      resumed = true;
    }
    Routine OnTween(TweenHandle t) {
      co_await TweenEnd(t);
      resumed = true;
    }
  };
  // One way for a wait to end or be left hanging. A routine whose callback is lost stays suspended
  // and still counts as running; one that is stopped, or whose owner is destroyed, neither resumes
  // nor runs.
  struct Case {
    const char* name;
    std::function<RoutineHandle(Waits*)> start;
    std::function<void(Object*, Waits*, RoutineHandle)> after;  // before the callback is due
    bool resumes;
    bool stillWaiting;  // after the callback was due, while its owner lives
  };
  std::vector<Case> cases = {
      {"entry replaced", [&](Waits* w) { return w->StartRoutine(w->OnEntry(Play("hit", false))); },
       [&](Object*, Waits*, RoutineHandle) { Play("swing", false); }, false, true},
      {"tween killed",
       [](Waits* w) {
         return w->StartRoutine(w->OnTween(Tween::MoveLocal(w->gameObject(), {2, 0, 0}, 0.25f)));
       },
       [](Object* o, Waits*, RoutineHandle) { Tween::KillAll(*o); }, false, true},
      {"stopped by handle", [&](Waits* w) { return w->StartRoutine(w->OnEntry(Play("hit", false))); },
       [](Object*, Waits* w, RoutineHandle h) { w->StopRoutine(h); }, false, false},
      {"owner destroyed",
       [](Waits* w) {
         return w->StartRoutine(w->OnTween(Tween::MoveLocal(w->gameObject(), {2, 0, 0}, 0.25f)));
       },
       [this](Object* o, Waits*, RoutineHandle) { world.Destroy(o); }, false, false},
      {"a name the rig lacks",
       [&](Waits* w) { return w->StartRoutine(w->OnEntry(anim->state().SetAnimation(0, "nope", false))); },
       [](Object*, Waits*, RoutineHandle) {}, true, false},
  };
  for (auto& c : cases) {
    Object* o = world.CreateObject(c.name);
    auto* w = o->AddComponent<Waits>();
    // Turns false once the component is destroyed, so the check below does not read through the
    // raw pointer in the row that destroys the owner.
    Ref<Waits> alive(w);
    RoutineHandle h = c.start(w);
    // Two frames fall before the callbacks due at 30 frames for "hit" and 15 for the tween, so the
    // interruption comes in time. The missing name has already completed by then.
    Frames(2);
    c.after(o, w, h);
    // 1.5 s is well past when either callback would have fired.
    Frames(90);
    EXPECT_EQ(alive && w->resumed, c.resumes) << c.name;
    EXPECT_EQ(h.IsRunning(), c.stillWaiting) << c.name;
    // Destroying the owner is what ends the routines still waiting, so whatever the row, the
    // handle must have stopped one frame later.
    if (alive) world.Destroy(o);
    Frames(1);
    EXPECT_FALSE(h.IsRunning()) << c.name;
  }
}

TEST_F(AnimationTest, AWaitWhoseCallbackFiresAsItIsInstalledGoesStraightOn) {
  // Like a continuation called at once (a level without the portal it would wait for).
  struct Waits : Component {
    std::vector<std::string> steps;
    Routine Run() {
      steps.push_back("before");
      // The callback fires before the installing function has even returned, so the wait has to
      // notice that it is already over.
      co_await WaitForCallback([](WaitForCallback::Resume resume) { resume(); });
      steps.push_back("after");
      // The second call must do nothing. The first is enough to carry the routine to its end, and
      // resuming a finished coroutine is undefined behaviour.
      co_await WaitForCallback([](WaitForCallback::Resume resume) {
        resume();
        resume();
      });
      steps.push_back("once");
    }
  };
  auto* w = object->AddComponent<Waits>();
  RoutineHandle h = w->StartRoutine(w->Run());
  EXPECT_EQ(w->steps, (std::vector<std::string>{"before", "after", "once"}));  // inside StartRoutine
  EXPECT_FALSE(h.IsRunning());
}

}  // namespace

// The pose is made only when looked at: a skeleton looked at now and then shows, whenever it
// is looked at, what one looked at every frame shows, through replacements, crossfades (also
// one whose length changes while it runs), a second track and cleared tracks.
TEST(DeferredPoseTest, ASkeletonLookedAtNowAndThenShowsWhatOneLookedAtEveryFrameShows) {
  auto rig = std::make_shared<SkeletonData>("dancer");
  rig->AddBone({"root"});
  const int arm = rig->AddBone({"arm", 0, 1, 0});
  rig->AddSlot({"hand", arm});
  Animation swing{"swing", 1};
  swing.Bone(arm).rotate = {{0, 0}, {1, 90}};
  // "hit" has no translate keys, so changing from "swing" to it also tests how a bone returns from
  // a value that the new animation does not set.
  swing.Bone(arm).translate = {{0, {0, 0}}, {1, {2, 1}}};
  rig->AddAnimation(swing);
  Animation hit{"hit", 0.5f};
  hit.Bone(arm).rotate = {{0, 10}, {0.5f, 60}};
  rig->AddAnimation(hit);
  Animation fade{"fade", 0.4f};
  // Slot alpha and bone scale are keyed by this animation alone, so track 1 has an effect that can
  // be seen beside whatever track 0 plays.
  fade.Slot(0).alpha = {{0, 1}, {0.4f, 0.2f}};
  fade.Bone(arm).scale = {{0, {1, 1}}, {0.4f, {2, 0.5f}}};
  rig->AddAnimation(fade);
  std::shared_ptr<const SkeletonData> data = rig;

  World world;
  auto* everyFrame = world.CreateObject("every frame")->AddComponent<SkeletonAnimation>(data);
  auto* nowAndThen = world.CreateObject("now and then")->AddComponent<SkeletonAnimation>(data);
  // Applies a change to both states before the step. It goes through state() and does not read the
  // skeleton, so the second pose stays unread until its turn.
  auto both = [&](auto&& change) {
    change(everyFrame->state());
    change(nowAndThen->state());
  };
  for (int frame = 1; frame <= 240; ++frame) {
    switch (frame) {
      case 5:
        both([](AnimationState& s) { s.SetAnimation(0, "swing", true); });
        break;
      case 31:
        both([](AnimationState& s) { s.SetAnimation(0, "hit", false)->mixDuration = 0.3f; });
        break;
      case 40:
        // The entry has run 9 steps, 0.15 s, so shortening the mix to 0.1 s puts it past its end
        // at once.
        both([](AnimationState& s) { s.GetCurrent(0)->mixDuration = 0.1f; });
        break;
      case 47:
        // At 16 steps, about 0.27 s, the longer mix of 0.5 s is unfinished again. This change and
        // the one at frame 40 both fall between the looks at 39 and 52, so the late reader has to
        // account for both.
        both([](AnimationState& s) { s.GetCurrent(0)->mixDuration = 0.5f; });
        break;
      case 61:
        both([](AnimationState& s) { s.SetAnimation(1, "fade", true); });
        break;
      case 90:
        both([](AnimationState& s) { s.SetAnimation(0, "swing", true); });
        break;
      case 101:
        both([](AnimationState& s) { s.SetEmptyAnimation(1, 0.2f); });
        break;
      case 130:
        both([](AnimationState& s) { s.SetAnimation(1, "fade", false); });
        break;
      case 150:
        // Track 0 stays empty until frame 171, while the one-shot "fade" set at 130 is still on
        // track 1.
        both([](AnimationState& s) { s.ClearTrack(0); });
        break;
      case 171:
        both([](AnimationState& s) { s.SetAnimation(0, "hit", true)->mixDuration = 0.25f; });
        break;
      default:
        break;
    }
    world.Step(kStep);
    // Has to stay above the continue: this read on every frame is what makes the first skeleton
    // the reference.
    const Skeleton& reference = everyFrame->skeleton();
    // Looks at every 13th frame, at 100 just before the change at 101, and at the last frame,
    // which is not a multiple of 13.
    if (frame % 13 != 0 && frame != 100 && frame != 240) continue;
    const Skeleton& looked = nowAndThen->skeleton();
    for (size_t b = 0; b < reference.bones().size(); ++b) {
      const BonePose &want = reference.bones()[b], &got = looked.bones()[b];
      // Compared exactly, without a tolerance: a pose made late must come to the same floats as
      // one made every frame.
      EXPECT_EQ(got.x, want.x) << "bone " << b << ", frame " << frame;
      EXPECT_EQ(got.y, want.y) << "bone " << b << ", frame " << frame;
      EXPECT_EQ(got.rotation, want.rotation) << "bone " << b << ", frame " << frame;
      EXPECT_EQ(got.scaleX, want.scaleX) << "bone " << b << ", frame " << frame;
      EXPECT_EQ(got.scaleY, want.scaleY) << "bone " << b << ", frame " << frame;
    }
    EXPECT_EQ(looked.slotColors()[0].a, reference.slotColors()[0].a) << "frame " << frame;
  }
}
