// `spireleap sim` as a player of the command line runs it: one whole process per level, start
// to exit, for levels 190 to 200, each with the solver's winning drops. Reports game seconds
// over wall seconds (x_realtime, the game time each result prints over the wall time from
// spawn to exit) and the largest peak resident memory of a process, over five repetitions:
// the min row has the least of each (so the slowest ratio), the max row the most.
//
// The program run is the one built beside this benchmark; SPIRELEAP_SIM_PROGRAMS=name=path,...
// runs others as well (an earlier build, say), each as its own benchmark, so that with
// --benchmark_enable_random_interleaving=true their repetitions alternate in one run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/cpu_clock.h"
#include "bench/programs.h"
#include "core/level_data.h"
#include "core/level_solver.h"

extern char** environ;

namespace {

constexpr int kFirstLevel = 190;
constexpr int kLastLevel = 200;

const Data::LevelData& Shipped() {
  static const Data::LevelData data = Data::LevelData::Load(std::string(SPIRELEAP_SOURCE_DIR) + "/Data/LevelData.json");
  return data;
}

// The command line of `sim` for `level` with the solver's drops, worked out once.
const std::vector<std::string>& Arguments(int level) {
  static std::vector<std::vector<std::string>> all(kLastLevel + 1);
  std::vector<std::string>& args = all.at(static_cast<size_t>(level));
  if (args.empty()) {
    args = {"sim", "--level", std::to_string(level)};
    for (const Rules::Move& move : Rules::Solve(Shipped().level.at(static_cast<size_t>(level - 1))).moves) {
      args.push_back("--drop");
      args.push_back(move.ToString());
    }
  }
  return args;
}

struct Run {
  double wallSeconds = 0;
  double gameSeconds = 0;
  long peakKb = 0;
  std::string error;  // empty when the level was won
};

// Spawns `program` with `args`, reads its output to the end and waits for it.
Run RunProcess(const std::string& program, const std::vector<std::string>& args) {
  Run run;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) {
    run.error = "no pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  const double start = CpuClock::WallMs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  if (spawned != 0) {
    run.error = "cannot start " + program;
    return run;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wallSeconds = (CpuClock::WallMs() - start) / 1e3;
  run.peakKb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = program + " " + args[2] + " did not exit with 0";
    return run;
  }
  nlohmann::json result = nlohmann::json::parse(text, nullptr, false);
  if (!result.is_object() || result.value("result", "") != "won" || !result.contains("time")) {
    run.error = "level " + args[2] + " was not won: " + text.substr(0, 200);
    return run;
  }
  run.gameSeconds = result["time"].get<double>();
  return run;
}

void SimProcess(benchmark::State& state, const std::string& program) {
  const int first = state.range(0), last = state.range(1);
  for (int level = first; level <= last; ++level) Arguments(level);
  double game = 0, wall = 0;
  long peakKb = 0;
  for (auto _ : state) {
    double iterationWall = 0;
    for (int level = first; level <= last; ++level) {
      Run run = RunProcess(program, Arguments(level));
      if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
      }
      iterationWall += run.wallSeconds;
      game += run.gameSeconds;
      peakKb = std::max(peakKb, run.peakKb);
    }
    wall += iterationWall;
    state.SetIterationTime(iterationWall);
  }
  state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
  state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024;
}

using BenchPrograms::Program;
using BenchPrograms::Programs;
using BenchPrograms::TimedAsProcesses;

const bool kRegistered = [] {
  for (const Program& p : Programs()) {
    TimedAsProcesses(benchmark::RegisterBenchmark(("BM_SimProcess/" + p.name).c_str(),
                                                  [path = p.path](benchmark::State& s) { SimProcess(s, path); }))
        ->Args({kFirstLevel, kLastLevel})
        ->ArgNames({"from", "to"})
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
