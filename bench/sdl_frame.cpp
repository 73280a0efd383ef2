// Cost of one SDL frame (events, world step, draw, present) on a board-like scene at
// 540x960: six towers of four floors, forty outlined stat labels, a UI canvas of ten
// widgets. The argument is the supersampling factor. Needs a display (run it under
// xvfb-run on a machine without one); without one it reports the skip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/render.h"
#include "platform/backends/sdl/sdl_runner.h"
#include "platform/engine/sprite_library.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/widget.h"

namespace {

using namespace Engine;

Shape Filled(ShapeKind kind, Vec2 size, unsigned rgb, Vec2 center = {}) {
  Shape s;
  s.kind = kind;
  s.size = size;
  s.center = center;
  s.fill = Color::Hex(rgb);
  return s;
}

void AddDrawings(World& world) {
  SpriteLibrary& lib = SpriteLibrary::Of(world);
  Shape floor = Filled(ShapeKind::Rect, {1.6f, 1.1f}, 0x8C6A4F);
  floor.cornerRadius = 0.12f;
  floor.outline = Color::Hex(0x3B2A1E);
  floor.outlineWidth = 0.05f;
  Shape window = Filled(ShapeKind::Rect, {0.5f, 0.35f}, 0xF4E3B0, {0, 0.2f});
  window.cornerRadius = 0.08f;
  lib.Add({"floor", {floor, window}, {160, 110}});
  Shape body = Filled(ShapeKind::Capsule, {0.35f, 0}, 0xD04040);
  body.points = {{0, -0.3f}, {0, 0.05f}};
  lib.Add({"enemy", {body, Filled(ShapeKind::Ellipse, {0.32f, 0.32f}, 0xF0C8A0, {0, 0.28f})}, {60, 90}});
  Shape roof = Filled(ShapeKind::Polygon, {}, 0x5A3C8C);
  roof.points = {{-0.9f, 0}, {0.9f, 0}, {0.3f, 0.5f}, {0, 0.9f}, {-0.3f, 0.5f}};
  lib.Add({"roof", {roof}, {180, 90}});
  Shape panel = Filled(ShapeKind::Rect, {300, 120}, 0x203050);
  panel.cornerRadius = 24;
  panel.outline = Color::Hex(0xFFFFFF);
  panel.outlineWidth = 4;
  lib.Add({"panel", {panel}, {300, 120}});
}

void Sprite(World& world, const char* name, Vec3 at, int order) {
  Object* o = world.CreateObject(name);
  o->transform().setLocalPosition(at);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = name;
  r->sortingOrder = order;
}

WorldLabel* Stat(World& world, Vec3 at, std::string text) {
  Object* o = world.CreateObject("stat");
  o->transform().setLocalPosition(at);
  auto* l = o->AddComponent<WorldLabel>();
  l->text = std::move(text);
  l->style.fontSize = 0.32f;
  l->style.outlineColor = Color::Hex(0x000000);
  l->style.outlineWidth = 0.03f;
  l->sortingOrder = 20;
  return l;
}

// Counts the frames on one label, so one text changes every frame as a timer's would.
class FrameCounter : public Component {
 public:
  WorldLabel* label = nullptr;

 protected:
  void Update() override { label->text = std::to_string(world().time().frameCount % 1000); }
};

void BuildBoard(World& world) {
  Object* cam = world.CreateObject("camera");
  cam->transform().setLocalPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5;
  AddDrawings(world);
  for (int tower = 0; tower < 6; ++tower) {
    float x = -2.4f + tower * 0.96f;
    for (int floor = 0; floor < 4; ++floor) {
      float y = -3.5f + floor * 1.15f;
      Sprite(world, "floor", {x, y, 0}, 0);
      Sprite(world, "enemy", {x, y - 0.1f, 0}, 1);
      Stat(world, {x, y + 0.45f, 0}, "×" + std::to_string(floor + 2));
    }
    Sprite(world, "roof", {x, 1.1f, 0}, 0);
  }
  // Sixteen more labels over the towers make forty; one of them is a running timer.
  for (int i = 0; i < 15; ++i)
    Stat(world, {-2.4f + (i % 8) * 0.68f, 2.2f + (i / 8) * 0.4f, 0}, "+" + std::to_string(i));
  world.CreateObject("timer")->AddComponent<FrameCounter>()->label = Stat(world, {0, 4.4f, 0}, "0");

  Object* canvas = world.CreateObject("UiCanvas");
  canvas->AddComponent<UiCanvas>();
  for (int i = 0; i < 10; ++i) {
    Object* w = world.CreateObject("widget", canvas);
    w->transform().setLocalPosition({-360.0f + (i % 3) * 360, 860.0f - (i / 3) * 140, 0});
    w->AddComponent<Widget>()->size = {300, 120};
    if (i % 2 == 0) {
      auto* image = w->AddComponent<Image>();
      image->sprite = "panel";
      image->SetFillAmount(i == 4 ? 0.6f : 1);
    }
    auto* label = w->AddComponent<Label>();
    label->text = "Level " + std::to_string(i + 1);
    label->fontSize = 48;
    label->bold = true;
    label->outlineColor = Color::Hex(0x000000);
    label->outlineWidth = 4;
  }
}

void BM_SdlFrame(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  World world;
  std::unique_ptr<SdlRunner> runner;
  try {
    SdlOptions options;
    options.supersample = static_cast<int>(state.range(0));
    runner = std::make_unique<SdlRunner>(world, options);
  } catch (const SdlError& e) {
    state.SkipWithError((std::string("no display, skipped: ") + e.what()).c_str());
    return;
  }
  BuildBoard(world);
  runner->RunFrame();  // the first frame runs every Start and fills the text cache
  long callsBefore = runner->canvas().geometryCalls();
  for (auto _ : state) runner->RunFrame();
  state.counters["draw_calls"] =
      benchmark::Counter(double(runner->canvas().geometryCalls() - callsBefore), benchmark::Counter::kAvgIterations);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SdlFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
