// The window in motion: a whole level played in the real SDL window with the solver's drops
// (the overview pan at its start, the still board, the slides to the next tower, the boss
// fight, the win panel with its spinning needle, the coin flight and the next level, then the
// home screen), every frame stepped, drawn and presented. For each phase it prints the whole
// process's CPU per frame (mean, 95th percentile and the longest frame), and at the end the
// peak resident memory: that of the game's frames, and that with the checks below.
//
// Every 30th frame of a phase the picture the window was left with (drawn over the last frame
// where it changed) is compared with the same frame drawn whole; the program fails when any
// differs. A check's two copies of the window are mapped apart from the game's heap and given
// back after it, and the peak is taken before each check and started again after it, so the
// frames' peak is the game's own (what a check's whole redraw leaves in the heap stays in
// it). Needs a display (bench/window_scenes.sh runs it under Xvfb on pinned cores).
//
//   bench_window_scenes [--size WxH] [--level N] [--shots DIR]
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/simulator.h"
#include "bench/cpu_clock.h"
#include "core/level_data.h"
#include "core/level_solver.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/backends/sdl/sdl_runner.h"

namespace {

namespace fs = std::filesystem;

struct Phase {
  std::string name;
  std::vector<double> cpuMs;   // per frame, whole process
  std::vector<double> wallMs;  // per frame
  double redrawn = 0;          // the shares of the window drawn again, summed
  long checked = 0;
  long differing = 0;  // pixels, over every check
};

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Starts the peak resident memory again from the resident memory now.
void RestartPeak() {
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
}

// The window's pixels (ARGB8888 rows), in pages of their own: given back whole when freed,
// they neither grow nor shape the game's heap.
class WindowPixels {
 public:
  explicit WindowPixels(Engine::SdlRunner& runner) {
    SDL_Renderer* renderer = runner.backend().renderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    count_ = static_cast<size_t>(std::max(w, 0)) * std::max(h, 0);
    if (count_ == 0) return;
    void* p = mmap(nullptr, count_ * sizeof(Uint32), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      count_ = 0;
      return;
    }
    pixels_ = static_cast<Uint32*>(p);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_, w * 4) != 0) count_ = 0;
  }
  ~WindowPixels() {
    if (pixels_) munmap(pixels_, std::max<size_t>(count_, 1) * sizeof(Uint32));
  }
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Uint32 operator[](size_t i) const { return pixels_[i]; }

 private:
  Uint32* pixels_ = nullptr;
  size_t count_ = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::lround(p * (v.size() - 1))))];
}

class Bench {
 public:
  Bench(Engine::SdlRunner& runner, Engine::HeadlessRunner& steps) : runner_(runner) {
    steps.afterStep = [this] { Frame(); };
  }

  void Begin(const std::string& phase) {
    phases_.push_back({phase, {}, {}, 0, 0});
    mark_ = CpuClock::ProcessMs();
    wall_ = CpuClock::WallMs();
  }
  // Saves a screenshot at the next frame drawn; with `whilePanning`, at the next frame whose
  // camera moved since the frame before.
  void ShotAtNextFrame(const std::string& path, bool whilePanning = false) {
    shot_ = path;
    shotWhilePanning_ = whilePanning;
  }
  const std::vector<Phase>& phases() const { return phases_; }
  // The peak resident memory of the frames so far, and of the checks.
  long framesPeakKb() const { return std::max(framesPeakKb_, PeakResidentKb()); }
  long checksPeakKb() const { return checksPeakKb_; }
  bool failed() const {
    for (const Phase& p : phases_)
      if (p.differing > 0) return true;
    return false;
  }

 private:
  void Frame() {
    runner_.Render();
    runner_.backend().Present();
    double now = CpuClock::ProcessMs(), wall = CpuClock::WallMs();
    Phase& p = phases_.back();
    p.cpuMs.push_back(now - mark_);
    p.wallMs.push_back(wall - wall_);
    p.redrawn += runner_.canvas().redrawnShare();
    if (p.cpuMs.size() % 30 == 5) {
      framesPeakKb_ = std::max(framesPeakKb_, PeakResidentKb());
      Check(p);
      checksPeakKb_ = std::max(checksPeakKb_, PeakResidentKb());
      RestartPeak();
    }
    Engine::Camera* cam = Engine::Camera::main(runner_.world());
    Engine::Vec3 at = cam ? cam->transform().position() : Engine::Vec3{};
    bool panning = at.x != cameraAt_.x || at.y != cameraAt_.y;
    cameraAt_ = at;
    if (!shot_.empty() && (!shotWhilePanning_ || panning)) {
      if (Engine::Result<> saved = runner_.SaveScreenshot(shot_); !saved) Engine::Log::Error(saved.reason());
      shot_.clear();
    }
    mark_ = CpuClock::ProcessMs();
    wall_ = CpuClock::WallMs();
  }

  // The frame as left by drawing where it changed against the same frame drawn whole; a
  // check whose whole frame made or baked a picture (its pixels then differ a little from the
  // mesh drawn before) is not counted.
  void Check(Phase& p) {
    WindowPixels parts(runner_);
    long made = runner_.canvas().meshesMade(), baked = runner_.canvas().texturesBaked();
    runner_.backend().ForgetPicture();
    runner_.Render();
    WindowPixels whole(runner_);
    if (made != runner_.canvas().meshesMade() || baked != runner_.canvas().texturesBaked()) return;
    ++p.checked;
    if (parts.empty() || parts.size() != whole.size()) {
      p.differing += 1;
      return;
    }
    for (size_t i = 0; i < parts.size(); ++i) p.differing += parts[i] != whole[i];
  }

  Engine::SdlRunner& runner_;
  std::vector<Phase> phases_;
  double mark_ = 0, wall_ = 0;
  std::string shot_;
  bool shotWhilePanning_ = false;
  long framesPeakKb_ = 0, checksPeakKb_ = 0;
  Engine::Vec3 cameraAt_;
};

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960, level = 190;
  std::string shots;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
      ++i;
    } else if (a == "--level" && i + 1 < argc) {
      level = std::atoi(argv[++i]);
    } else if (a == "--shots" && i + 1 < argc) {
      shots = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--size WxH] [--level N] [--shots DIR]\n", argv[0]);
      return 2;
    }
  }
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  std::string pattern = (fs::temp_directory_path() / "spireleap-scenes-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "cannot make a data folder\n");
    return 1;
  }
  const fs::path data = pattern;
  int status = 0;
  {
    App::SessionOptions options;
    options.dataDir = data.string();
    options.scratchData = true;
    App::GameSession session(options);
    if (Engine::Result<> loaded = session.LoadLevels(); !loaded) {
      std::fprintf(stderr, "%s\n", loaded.reason().c_str());
      return 1;
    }
    Engine::SdlOptions window;
    window.window.width = width;
    window.window.height = height;
    std::unique_ptr<Engine::SdlRunner> runner;
    try {
      runner = std::make_unique<Engine::SdlRunner>(session.world(), window);
    } catch (const Engine::SdlError& e) {
      std::fprintf(stderr, "no display: %s\n", e.what());
      return 1;
    }
    session.Boot(false);
    App::Simulator sim(session);
    // The simulator's virtual screen gives way to the window's.
    const Engine::Letterbox& box = runner->backend().mapping().box;
    session.world().setScreenSize(box.width, box.height);
    Bench bench(*runner, sim.runner());

    const Data::LevelData levels = Data::LevelData::Load(std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json");
    std::vector<App::Drop> drops;
    for (const Rules::Move& move : Rules::Solve(levels.level.at(static_cast<size_t>(level - 1))).moves) {
      App::Drop drop;
      App::Drop::Parse(move.ToString(), false, drop);
      drops.push_back(drop);
    }
    auto shot = [&](const char* name, bool whilePanning = false) {
      if (!shots.empty()) bench.ShotAtNextFrame(shots + "/" + name + ".png", whilePanning);
    };

    bench.Begin("level start and overview pan");
    std::string state = sim.Start(level);
    bench.Begin("still board");
    sim.Wait(2);
    for (size_t i = 0; i < drops.size() && state == "ready"; ++i) {
      bool last = i + 1 == drops.size();
      bench.Begin(last ? "boss fight" : "drops and slides to the next tower");
      if (i == 0) shot("pan", true);  // the slide to the next tower after the first drop
      Engine::Result<App::MoveOutcome> played = sim.Play(drops[i]);
      if (!played) {
        std::fprintf(stderr, "%s\n", played.reason().c_str());
        return 1;
      }
      state = played->state;
    }
    if (state != "won") {
      std::fprintf(stderr, "level %d ended %s\n", level, state.c_str());
      return 1;
    }
    bench.Begin("win panel with the spin needle");
    sim.Wait(1.5);
    shot("win_panel");
    sim.Wait(2.5);
    bench.Begin("coin flight and next level");
    if (Engine::Result<> clicked = sim.Click("noTksButton"); !clicked) {
      std::fprintf(stderr, "%s\n", clicked.reason().c_str());
      return 1;
    }
    sim.Wait(3);
    bench.Begin("home start");
    sim.StartHome();
    bench.Begin("home idle");
    sim.Wait(3);

    // Phases of the same name (the drops) are reported together.
    std::map<std::string, Phase> merged;
    std::vector<std::string> order;
    for (const Phase& p : bench.phases()) {
      if (!merged.count(p.name)) order.push_back(p.name);
      Phase& m = merged[p.name];
      m.name = p.name;
      m.cpuMs.insert(m.cpuMs.end(), p.cpuMs.begin(), p.cpuMs.end());
      m.wallMs.insert(m.wallMs.end(), p.wallMs.begin(), p.wallMs.end());
      m.checked += p.checked;
      m.redrawn += p.redrawn;
      m.differing += p.differing;
    }
    std::printf("window %dx%d, renderer %s, level %d\n", width, height, runner->backend().rendererName().c_str(), level);
    std::printf("%-36s %7s %9s %9s %9s %9s %8s %8s %10s\n", "phase", "frames", "mean_ms", "p95_ms", "max_ms",
                "max_wall", "redrawn", "checked", "differing");
    for (const std::string& name : order) {
      const Phase& p = merged[name];
      double sum = 0;
      for (double v : p.cpuMs) sum += v;
      double frames = std::max<double>(1, static_cast<double>(p.cpuMs.size()));
      std::printf("%-36s %7zu %9.2f %9.2f %9.1f %9.1f %8.2f %8ld %10ld\n", name.c_str(), p.cpuMs.size(), sum / frames,
                  Percentile(p.cpuMs, 0.95), Percentile(p.cpuMs, 1), Percentile(p.wallMs, 1), p.redrawn / frames,
                  p.checked, p.differing);
    }
    std::printf("peak memory %.1f MB\n", bench.framesPeakKb() / 1024.0);
    std::printf("peak memory with the checks %.1f MB\n", std::max(bench.framesPeakKb(), bench.checksPeakKb()) / 1024.0);
    if (bench.failed()) {
      std::printf("FAILED: a picture drawn where it changed is not the picture drawn whole\n");
      status = 1;
    }
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  return status;
}
