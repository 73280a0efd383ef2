// The window's frame with the full board of level 182 (the largest board) at 540x960: the
// real game scene in the real SDL window, the world stepped and drawn and presented each
// iteration. Reports the main thread's and the whole process's CPU time per frame and the
// share of the window drawn again a frame (failing if what those frames left differs from
// the same frame drawn whole), and saves one frame as the renderer received it, every call
// of it (board182.frame, next to this program), for the plain SDL baseline
// (bench_sdl_baseline) to replay whole. Needs a display: run it under xvfb-run
// (bench/window_vs_baseline.sh runs both side by side).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "bench/cpu_clock.h"
#include "bench/frame_capture.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/backends/sdl/sdl_handles.h"
#include "platform/backends/sdl/sdl_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 182;

bool HeroReady(const Engine::World& world) {
  auto* m = Character::GameManager::In(world);
  return m && m->player && m->player->CanDrag();
}

fs::path CapturePath() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path() : self.parent_path()) / "board182.frame";
}

FrameCapture::Frame Capture(Engine::SdlRunner& runner) {
  std::vector<Engine::SdlCanvas::Recorded> recorded;
  runner.canvas().Record(&recorded);
  runner.RunFrame();
  runner.canvas().Record(nullptr);
  FrameCapture::Frame frame;
  SDL_GetRendererOutputSize(runner.backend().renderer(), &frame.width, &frame.height);
  if (Engine::Camera* cam = Engine::Camera::main(runner.world())) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    frame.background = {channel(cam->background.r), channel(cam->background.g), channel(cam->background.b), 255};
  }
  frame.renderer = runner.backend().rendererName();
  for (auto& r : recorded) {
    FrameCapture::Call call;
    call.vertices = std::move(r.vertices);
    call.indices = std::move(r.indices);
    call.isText = r.text;
    call.imageWidth = r.imageWidth;
    call.imageHeight = r.imageHeight;
    call.image = std::move(r.image);
    call.imageOpaque = r.imageOpaque;
    if (r.text) {
      call.text.utf8 = r.textKey.text;
      call.text.pixelSize = r.textKey.pixelSize;
      call.text.outlinePixels = r.textKey.outlinePixels;
      call.text.bold = r.textKey.bold;
      call.text.alignment = static_cast<int>(r.textKey.alignment);
      call.text.color = r.textKey.color;
      call.text.outlineColor = r.textKey.outlineColor;
    }
    frame.calls.push_back(std::move(call));
  }
  return frame;
}

std::vector<Uint32> WindowPixels(Engine::SdlRunner& runner) {
  return FrameCapture::ReadPixels(runner.backend().renderer());
}

void BM_Level182BoardFrame(benchmark::State& state) {
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  std::string pattern = (fs::temp_directory_path() / "spireleap-window-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot make a data folder");
    return;
  }
  fs::path data = pattern;
  {
    App::SessionOptions options;
    options.dataDir = data.string();
    App::GameSession session(options);
    if (Engine::Result<> loaded = session.LoadLevels(); !loaded) {
      state.SkipWithError(loaded.reason().c_str());
      return;
    }
    std::unique_ptr<Engine::SdlRunner> runner;
    try {
      runner = std::make_unique<Engine::SdlRunner>(session.world());
    } catch (const Engine::SdlError& e) {
      state.SkipWithError((std::string("no display, skipped: ") + e.what()).c_str());
      return;
    }
    session.Boot(false);
    Data::GameData::Of(session.world()).SetLevel(kLevel);
    session.world().scenes().LoadScene("Game");
    for (int i = 0; i < 3000 && !HeroReady(session.world()); ++i) runner->RunFrame();
    if (!HeroReady(session.world())) {
      state.SkipWithError("the board of level 182 never became ready");
      return;
    }
    for (int i = 0; i < 60; ++i) runner->RunFrame();  // the board settles; every mesh and text is made

    FrameCapture::Frame frame = Capture(*runner);
    long triangles = 0;
    for (const auto& c : frame.calls) triangles += static_cast<long>(c.indices.size() / 3);
    if (!FrameCapture::Save(frame, CapturePath().string())) state.SkipWithError("cannot save the frame capture");

    double thread0 = CpuClock::ThreadMs(), process0 = CpuClock::ProcessMs();
    long made0 = runner->canvas().meshesMade(), baked0 = runner->canvas().texturesBaked();
    double redrawn = 0;
    for (auto _ : state) {
      runner->RunFrame();
      redrawn += runner->canvas().redrawnShare();
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["redrawn_share"] = redrawn / frames;
    state.counters["meshes_made"] = static_cast<double>(runner->canvas().meshesMade() - made0) / frames;
    state.counters["baked"] = static_cast<double>(runner->canvas().texturesBaked() - baked0) / frames;
    state.counters["main_cpu_ms"] = (CpuClock::ThreadMs() - thread0) / frames;
    state.counters["process_cpu_ms"] = (CpuClock::ProcessMs() - process0) / frames;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["calls"] = static_cast<double>(frame.calls.size());
    state.counters["textures_mb"] = static_cast<double>(runner->canvas().textureBytes()) / (1 << 20);
    state.SetLabel(runner->backend().rendererName());

    // The picture those frames left, each drawn over the last where it changed, against the
    // same frame drawn whole. Drawn twice first, so any drawing about to be baked is.
    runner->Render();
    runner->Render();
    std::vector<Uint32> parts = WindowPixels(*runner);
    runner->backend().ForgetPicture();
    runner->Render();
    std::vector<Uint32> whole = WindowPixels(*runner);
    long differing = 0;
    for (size_t i = 0; i < parts.size() && i < whole.size(); ++i) differing += parts[i] != whole[i];
    state.counters["differing_pixels"] = static_cast<double>(differing);
    if (differing > 0 || parts.empty() || parts.size() != whole.size())
      state.SkipWithError("the picture drawn where it changed is not the picture drawn whole");
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}
BENCHMARK(BM_Level182BoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
