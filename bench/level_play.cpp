// Whole shipped levels played headless through the real game scene and pointer events, each
// with the solver's winning drops: how many seconds of game time one second of wall time
// simulates. Each iteration starts a fresh session (not timed) so every play starts alike.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/simulator.h"
#include "core/level_solver.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;

const Data::LevelData& Shipped() {
  static const Data::LevelData data = Data::LevelData::Load(std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json");
  return data;
}

// The solver's winning drops for every shipped level, worked out once.
const std::vector<std::vector<App::Drop>>& Solutions() {
  static const std::vector<std::vector<App::Drop>> solutions = [] {
    std::vector<std::vector<App::Drop>> all;
    for (const Data::LevelInfo& level : Shipped().level) {
      std::vector<App::Drop> drops;
      for (const Rules::Move& move : Rules::Solve(level).moves) {
        App::Drop drop;
        App::Drop::Parse(move.ToString(), false, drop);
        drops.push_back(drop);
      }
      all.push_back(std::move(drops));
    }
    return all;
  }();
  return solutions;
}

// A data folder of this process's own, emptied for each session.
class Scratch {
 public:
  Scratch() : dir_(fs::temp_directory_path() / ("spireleap-bench-" + std::to_string(getpid()))) {}
  ~Scratch() { Clear(); }
  std::string Fresh() {
    Clear();
    fs::create_directories(dir_);
    return dir_.string();
  }

 private:
  void Clear() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

struct Totals {
  double gameSeconds = 0;
  double wallSeconds = 0;
  long frames = 0;
  long drops = 0;
};

// Plays `level` (from 1) start to win in a session made beforehand; false, with the reason,
// when the play does not end in a win.
bool PlayLevel(App::GameSession& session, int level, Totals& totals, std::string& error) {
  App::Simulator sim(session);
  const auto start = std::chrono::steady_clock::now();
  const double gameStart = sim.GameTime();
  const long framesStart = sim.runner().framesRun();
  std::string state = sim.Start(level);
  for (const App::Drop& drop : Solutions()[static_cast<size_t>(level - 1)]) {
    if (state != "ready") break;
    Engine::Result<App::MoveOutcome> played = sim.Play(drop);
    if (!played) {
      error = played.reason();
      return false;
    }
    state = played->state;
    ++totals.drops;
  }
  totals.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  totals.gameSeconds += sim.GameTime() - gameStart;
  totals.frames += sim.runner().framesRun() - framesStart;
  if (state != "won") error = "level " + std::to_string(level) + " ended " + state + " after its solution";
  return state == "won";
}

std::unique_ptr<App::GameSession> NewSession(Scratch& scratch) {
  App::SessionOptions options;
  options.dataDir = scratch.Fresh();
  // Removed when the benchmark ends, as sim's own folder: nothing written there waits for the disk.
  options.scratchData = true;
  auto session = std::make_unique<App::GameSession>(options);
  if (!session->LoadLevels()) return nullptr;
  session->Boot(false);
  return session;
}

void Report(benchmark::State& state, const Totals& totals) {
  state.counters["x_realtime"] = totals.wallSeconds > 0 ? totals.gameSeconds / totals.wallSeconds : 0;
  state.counters["game_s"] = benchmark::Counter(totals.gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(totals.frames), benchmark::Counter::kAvgIterations);
  state.counters["drops"] = benchmark::Counter(static_cast<double>(totals.drops), benchmark::Counter::kAvgIterations);
}

// A fresh session for every play, made with the clock stopped: the play includes the first
// use of every sound, whose samples a session synthesises when the sound first plays.
void BM_PlayShippedLevelFreshSession(benchmark::State& state) {
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  const int level = static_cast<int>(state.range(0));
  Solutions();
  Scratch scratch;
  Totals totals;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<App::GameSession> session = NewSession(scratch);
    state.ResumeTiming();
    std::string error = "the shipped levels could not be read";
    if (!session || !PlayLevel(*session, level, totals, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["level"] = level;
  Report(state, totals);
}
BENCHMARK(BM_PlayShippedLevelFreshSession)
    ->Arg(1)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The level played again and again in one session, as a player replays it: after one
// untimed play its sounds are made and only the play itself is measured.
void BM_PlayShippedLevel(benchmark::State& state) {
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  const int level = static_cast<int>(state.range(0));
  Solutions();
  Scratch scratch;
  std::unique_ptr<App::GameSession> session = NewSession(scratch);
  Totals warmUp, totals;
  std::string error = "the shipped levels could not be read";
  if (!session || !PlayLevel(*session, level, warmUp, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    if (!PlayLevel(*session, level, totals, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["level"] = level;
  Report(state, totals);
}
BENCHMARK(BM_PlayShippedLevel)->Arg(1)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every shipped level in order in one session, as a player goes through the game; the
// sounds are made as they first play, inside the measure.
void BM_PlayAllShippedLevels(benchmark::State& state) {
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  Solutions();
  Scratch scratch;
  Totals totals;
  const int levels = static_cast<int>(Shipped().level.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<App::GameSession> session = NewSession(scratch);
    state.ResumeTiming();
    std::string error = "the shipped levels could not be read";
    for (int level = 1; session && level <= levels; ++level) {
      if (!PlayLevel(*session, level, totals, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
    if (!session) state.SkipWithError(error.c_str());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["levels"] = levels;
  Report(state, totals);
}
double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_PlayAllShippedLevels)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);

}  // namespace
