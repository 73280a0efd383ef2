// Cost of one frame of the engine loop with a thousand objects that each move every frame.
#include <benchmark/benchmark.h>

#include "platform/engine/world.h"

namespace {

class Drifter : public Engine::Component {
 protected:
  void Update() override {
    Engine::Vec3 p = transform().localPosition();
    p.x += 0.5f * world().time().deltaTime;
    if (p.x > 10) p.x -= 20;
    transform().setLocalPosition(p);
  }
};

void BM_WorldStep(benchmark::State& state) {
  Engine::World world;
  for (int i = 0; i < state.range(0); ++i) {
    Engine::Object* o = world.CreateObject("drifter");
    o->transform().setLocalPosition({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20), 0});
    o->AddComponent<Drifter>();
  }
  world.Step(1.0f / 60);  // the first frame runs every Start
  for (auto _ : state) world.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_WorldStep)->Arg(1000);

}  // namespace
