// Solving every shipped level: the whole check that check-levels runs, on one core.
#include <benchmark/benchmark.h>

#include "core/level_solver.h"

namespace {

const Data::LevelData& Shipped() {
  static const Data::LevelData data = Data::LevelData::Load(std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json");
  return data;
}

void BM_SolveAllShippedLevels(benchmark::State& state) {
  const Data::LevelData& data = Shipped();
  size_t boards = 0;
  for (auto _ : state) {
    boards = 0;
    for (const Data::LevelInfo& level : data.level) {
      Rules::Solution s = Rules::Solve(level);
      if (!s.winnable) state.SkipWithError("a shipped level cannot be won");
      boards += s.boards;
    }
    benchmark::DoNotOptimize(boards);
  }
  state.counters["levels"] = static_cast<double>(data.level.size());
  state.counters["boards"] = static_cast<double>(boards);
}
BENCHMARK(BM_SolveAllShippedLevels)->Unit(benchmark::kMillisecond);

// The hardest shipped level, the one whose search examines the most boards.
void BM_SolveLargestShippedLevel(benchmark::State& state) {
  const Data::LevelData& data = Shipped();
  size_t largest = 0, most = 0;
  for (size_t i = 0; i < data.level.size(); ++i) {
    size_t boards = Rules::Solve(data.level[i]).boards;
    if (boards > most) {
      most = boards;
      largest = i;
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(Rules::Solve(data.level[largest]).moves.size());
  state.counters["level"] = static_cast<double>(largest + 1);
  state.counters["boards"] = static_cast<double>(most);
}
BENCHMARK(BM_SolveLargestShippedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
