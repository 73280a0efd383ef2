// The programs a process benchmark runs: the one built beside it, and any named in
// SPIRELEAP_SIM_PROGRAMS=name=path,... (an earlier build, say), each registered as its own
// benchmark so that their repetitions can alternate in one run. Also the min and max rows those
// benchmarks report beside the mean.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace BenchPrograms {

struct Program {
  std::string name, path;
};

inline std::vector<Program> Programs() {
  std::vector<Program> programs{{"built", SPIRELEAP_PROGRAM}};
  const char* more = std::getenv("SPIRELEAP_SIM_PROGRAMS");
  std::string list = more ? more : "";
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(at, end - at);
    if (size_t eq = item.find('='); eq != std::string::npos && eq > 0)
      programs.push_back({item.substr(0, eq), item.substr(eq + 1)});
    at = end + 1;
  }
  return programs;
}

inline double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
inline double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

inline benchmark::internal::Benchmark* TimedAsProcesses(benchmark::internal::Benchmark* b) {
  return b->Repetitions(5)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", Min)
      ->ComputeStatistics("max", Max);
}

}  // namespace BenchPrograms
