// What a headless command costs as a whole process, start to exit: `spireleap --version` (the
// program's start and exit alone) and `spireleap sim --level 1 --drop 1:0` (a scratch data
// folder, the level read, the board built, one drop played, the result printed). Reports the
// processor time of the process (user and system, from wait4) and its wall time, per run,
// over many runs; the min and max rows hold the least and most of each repetition's mean.
//
// The program run is the one built beside this benchmark; SPIRELEAP_SIM_PROGRAMS=name=path,...
// runs others as well (an earlier build, say), each as its own benchmark, so that with
// --benchmark_enable_random_interleaving=true their repetitions alternate in one run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/cpu_clock.h"
#include "bench/programs.h"

extern char** environ;

namespace {

constexpr int kRunsPerIteration = 20;

struct Run {
  double cpuMs = 0;
  double wallMs = 0;
  bool ok = false;
};

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; }

// Spawns `program` with `args`, its output thrown away, and waits for it.
Run RunProcess(const std::string& program, const std::vector<std::string>& args) {
  Run run;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const double start = CpuClock::WallMs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wallMs = CpuClock::WallMs() - start;
  run.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void ProcessStart(benchmark::State& state, const std::string& program, const std::vector<std::string>& args) {
  double cpu = 0, wall = 0;
  int runs = 0;
  for (auto _ : state) {
    double iterationWall = 0;
    for (int i = 0; i < kRunsPerIteration; ++i) {
      Run run = RunProcess(program, args);
      if (!run.ok) {
        state.SkipWithError((program + " " + args.at(0) + " did not exit with 0").c_str());
        return;
      }
      cpu += run.cpuMs;
      iterationWall += run.wallMs;
      ++runs;
    }
    wall += iterationWall;
    state.SetIterationTime(iterationWall / 1e3 / kRunsPerIteration);
  }
  state.counters["cpu_ms"] = runs ? cpu / runs : 0;
  state.counters["wall_ms"] = runs ? wall / runs : 0;
}

using BenchPrograms::Program;
using BenchPrograms::Programs;
using BenchPrograms::TimedAsProcesses;

struct Command {
  const char* name;
  std::vector<std::string> args;
};

const bool kRegistered = [] {
  const std::vector<Command> commands{{"version", {"--version"}},
                                      {"sim_level_1", {"sim", "--level", "1", "--drop", "1:0"}}};
  for (const Command& c : commands)
    for (const Program& p : Programs())
      TimedAsProcesses(benchmark::RegisterBenchmark(
                           ("BM_ProcessStart/" + std::string(c.name) + "/" + p.name).c_str(),
                           [path = p.path, args = c.args](benchmark::State& s) { ProcessStart(s, path, args); }))
          ->Iterations(5);
  return true;
}();

}  // namespace
