// Cost of a frame with a crowd of animated characters: 200 skeletons (10 bones, 12 slots,
// a looping walk with two events per pass), each also moving on an endless position tween.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/skeleton_animation.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

// Builds one rig in code, fills a world with walkers that share it, and times three loops over
// that crowd: stepping alone, drawing alone, and a step followed by a draw. Each benchmark makes
// its own Crowd before its timed loop, so building the rig and creating the objects stay out of
// the measure. Results leave through counters: the walkers' listeners add to the crowd's event
// total, and a canvas that paints nothing adds up the shapes handed to it.
constexpr float kStep = 1.0f / 60;

// A small humanoid: hips, spine, neck, head, two arms of two bones, two legs of one bone.
std::shared_ptr<const SkeletonData> WalkerRig() {
  auto rig = std::make_shared<SkeletonData>("walker");
  // AddBone returns the index that later bones name as their parent, so a parent has to be added
  // before its children.
  const int root = rig->AddBone({"root"});
  const int hips = rig->AddBone({"hips", root, 0, 1});
  const int spine = rig->AddBone({"spine", hips, 0, 0.4f});
  const int neck = rig->AddBone({"neck", spine, 0, 0.5f});
  const int head = rig->AddBone({"head", neck, 0, 0.2f});
  const int upperArmL = rig->AddBone({"upperArmL", spine, -0.3f, 0.4f, -100});
  const int foreArmL = rig->AddBone({"foreArmL", upperArmL, 0.35f, 0});
  const int upperArmR = rig->AddBone({"upperArmR", spine, 0.3f, 0.4f, -80});
  const int foreArmR = rig->AddBone({"foreArmR", upperArmR, 0.35f, 0});
  const int legL = rig->AddBone({"legL", hips, -0.15f, 0, -95});
  const int legR = rig->AddBone({"legR", hips, 0.15f, 0, -85});

  // The shape is taken by value and each slot gets exactly one, so the same limb or ball can serve
  // several slots.
  auto slot = [&](const char* name, int bone, Shape shape) {
    SlotData s(name, bone);
    s.shapes.push_back(shape);
    rig->AddSlot(s);
  };
  Shape rect;
  rect.size = {0.3f, 0.5f};
  rect.cornerRadius = 0.05f;
  Shape ball;
  ball.kind = ShapeKind::Ellipse;
  ball.size = {0.4f, 0.4f};
  Shape limb;
  limb.kind = ShapeKind::Capsule;
  limb.points = {{0, 0}, {0.35f, 0}};
  limb.size = {0.1f, 0};
  slot("shadow", root, ball);
  slot("legL", legL, limb);
  slot("legR", legR, limb);
  slot("hips", hips, rect);
  slot("body", spine, rect);
  slot("neck", neck, limb);
  slot("head", head, ball);
  slot("eye", head, ball);
  slot("upperArmL", upperArmL, limb);
  slot("foreArmL", foreArmL, limb);
  slot("upperArmR", upperArmR, limb);
  slot("foreArmR", foreArmR, limb);

  Animation walk("walk", 1);
  // Neighbouring indices swing opposite ways: bone 3 reaches 20 at time 0.5, bone 4 reaches -20.
  // Every bone is back at 0 by time 1, so the loop restarts without a jump.
  for (int bone = 0; bone < static_cast<int>(rig->bones().size()); ++bone)
    walk.Bone(bone).rotate = {{0, 0}, {0.5f, bone % 2 ? 20.0f : -20.0f, KeyCurve::Eased(Ease::InOutSine)}, {1, 0}};
  walk.Bone(hips).translate = {{0, {0, 0}}, {0.25f, {0, 0.05f}}, {0.5f, {0, 0}}, {0.75f, {0, 0.05f}}, {1, {0, 0}}};
  // The slot is looked up by name because the helper above drops whatever AddSlot returns; this
  // must come after the slots are added.
  walk.Slot(rig->FindSlot("eye")).alpha = {{0, 1}, {0.9f, 1, KeyCurve::Stepped()}, {1, 0}};
  walk.events = {{"footstep", 0.25f}, {"footstep", 0.75f}};
  rig->AddAnimation(walk);
  return rig;
}

// The event listeners capture this, so a Crowd must stay where it was built: do not copy or move
// it once constructed.
struct Crowd {
  explicit Crowd(int count) {
    auto rig = WalkerRig();
    for (int i = 0; i < count; ++i) {
      Object* o = world.CreateObject("walker" + std::to_string(i));
      // Rows of twenty: walker 45 stands at x 5, y 2. The integer division before the cast gives
      // whole rows.
      o->transform().setLocalPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
      auto* anim = o->AddComponent<SkeletonAnimation>(rig);
      anim->state().SetAnimation(0, "walk", true);
      anim->state().AddEventListener([this](TrackEntry&, const EventData&) { ++events; });
      // The target is worked out from the position set above, so placement has to come first.
      // Looping without end keeps the tween load from running out during a long measurement.
      Tween::MoveLocal(*o, o->transform().localPosition() + Vec3{3, 0, 0}, 0.8f).SetLoops(-1, LoopStyle::PingPong);
    }
    // One step before any timing, so first-frame work is not charged to the loops.
    world.Step(kStep);
  }
  World world;
  long events = 0;
};

void BM_WorldStepWithAnimatedCrowd(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  // Taken after the constructor's step, so events raised there are left out of the average.
  const long eventsBefore = crowd.events;
  for (auto _ : state) crowd.world.Step(kStep);
  // With a pass of length 1 and two events in it, 200 walkers stepped by 1/60 should average about
  // 400 / 60 = 6.7.
  state.counters["events_per_frame"] =
      benchmark::Counter(static_cast<double>(crowd.events - eventsBefore) / static_cast<double>(state.iterations()));
  state.counters["tweens"] = crowd.world.Context<TweenSystem>().runningCount();
}
BENCHMARK(BM_WorldStepWithAnimatedCrowd)->Arg(200)->Unit(benchmark::kMicrosecond);

// Walking the posed crowd's slots in draw order with their world matrices, as a renderer does.
class CountingCanvas : public Canvas {
 public:
  void DrawShapes(const std::vector<Shape>& shapes, const Affine2& toWorld, Color tint) override {
    shapesDrawn += static_cast<long>(shapes.size());
    // Keeps the compiler from discarding the matrix and tint, which nothing here reads.
    benchmark::DoNotOptimize(toWorld);
    benchmark::DoNotOptimize(tint);
  }
  void DrawText(std::string_view, const TextStyle&, const Affine2&) override {}
  long shapesDrawn = 0;
};

void BM_DrawAnimatedCrowd(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  // Gathered once outside the timing; the pointers can be reused because the loop neither adds nor
  // removes objects.
  auto skeletons = crowd.world.FindObjectsOfType<SkeletonAnimation>();
  CountingCanvas canvas;
  // No step runs in here, so every iteration draws the state the constructor left.
  for (auto _ : state)
    for (SkeletonAnimation* s : skeletons) s->Draw(canvas);
  state.counters["shapes_per_frame"] =
      benchmark::Counter(static_cast<double>(canvas.shapesDrawn) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DrawAnimatedCrowd)->Arg(200)->Unit(benchmark::kMicrosecond);

// A window's frame: the step, then the drawing, which makes each skeleton's pose of the step
// (a step alone makes none, since nothing looks at it).
void BM_StepAndDrawAnimatedCrowd(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  auto skeletons = crowd.world.FindObjectsOfType<SkeletonAnimation>();
  CountingCanvas canvas;
  for (auto _ : state) {
    // Stepping first gives each draw a newly advanced state, unlike the draw-only loop above.
    crowd.world.Step(kStep);
    for (SkeletonAnimation* s : skeletons) s->Draw(canvas);
  }
  // The canvas total runs over all iterations, hence the division.
  state.counters["shapes_per_frame"] =
      benchmark::Counter(static_cast<double>(canvas.shapesDrawn) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StepAndDrawAnimatedCrowd)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
