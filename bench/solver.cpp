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

// What check-levels --report adds: each level's win share counted over every board.
void BM_MeasureAllShippedLevels(benchmark::State& state) {
  const Data::LevelData& data = Shipped();
  size_t boards = 0, estimated = 0;
  for (auto _ : state) {
    boards = estimated = 0;
    for (const Data::LevelInfo& level : data.level) {
      Rules::Difficulty d = Rules::Measure(level);
      if (!d.decided) state.SkipWithError("a shipped level cannot be won");
      boards += d.boards;
      estimated += d.exact ? 0 : 1;
    }
    benchmark::DoNotOptimize(boards);
  }
  state.counters["share_boards"] = static_cast<double>(boards);
  state.counters["estimated"] = static_cast<double>(estimated);
}
BENCHMARK(BM_MeasureAllShippedLevels)->Unit(benchmark::kMillisecond);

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

// One tower of n one-enemy floors: every order of the drops wins, and the search must not
// try them all.
Data::LevelInfo Column(int floors, const char* top = nullptr) {
  Data::LevelInfo info;
  info.player.push_back({0, 0, 0, "+10"});
  for (int f = 0; f < floors; ++f) info.enemies.push_back({Data::EnemyId::Brute, 1, f, "+1"});
  if (top) info.enemies.push_back({Data::EnemyId::Brute, 1, floors, top});
  return info;
}

void BM_SolveTallTower(benchmark::State& state) {
  const Data::LevelInfo level = Column(static_cast<int>(state.range(0)));
  size_t boards = 0;
  for (auto _ : state) boards = Rules::Solve(level).boards;
  state.counters["boards"] = static_cast<double>(boards);
}
BENCHMARK(BM_SolveTallTower)->Arg(16)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

// The worst the search can be made to do: nothing prunes (an archer's doubling arrows leave
// no ceiling on the power), so it runs to its budget and decides nothing.
void BM_SolveUntilTheBudget(benchmark::State& state) {
  Data::LevelInfo level = Column(18, "+1000");
  level.enemies.push_back({Data::EnemyId::Archer, 2, 0, "\u00D72"});
  size_t boards = 0;
  for (auto _ : state) {
    Rules::Solution s = Rules::Solve(level);
    if (!s.exhausted) state.SkipWithError("the search was meant to reach its budget");
    boards = s.boards;
  }
  state.counters["boards"] = static_cast<double>(boards);
}
BENCHMARK(BM_SolveUntilTheBudget)->Unit(benchmark::kMillisecond);

}  // namespace
