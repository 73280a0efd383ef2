// Latency of one durable write to the preference store (dominated by the sync to disk), and of
// opening a save, which runs the full integrity check.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/desktop/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

std::string MakeFolder() {
  std::string folder = (fs::temp_directory_path() / "spireleap-bench-XXXXXX").string();
  return mkdtemp(folder.data()) ? folder : std::string();
}

void BM_DurableSetInt(benchmark::State& state) {
  std::string folder = MakeFolder();
  if (folder.empty()) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  {
    auto store = Engine::SqliteStore::Open(folder + "/save.db", state.range(0) != 0);
    int value = 0;
    for (auto _ : state) store->SetInt("COIN_none_com.spireleap.game", ++value);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}

BENCHMARK(BM_DurableSetInt)->ArgName("obscured")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A save with `keys` values (a long-played game keeps about a hundred), opened and closed.
void BM_OpenSave(benchmark::State& state) {
  std::string folder = MakeFolder();
  if (folder.empty()) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const std::string path = folder + "/save.db";
  {
    auto store = Engine::SqliteStore::Open(path, true);
    for (int i = 0; i < state.range(0); ++i) store->SetString("KEY_" + std::to_string(i), std::string(40, 'x'));
  }
  for (auto _ : state) benchmark::DoNotOptimize(Engine::SqliteStore::Open(path, true));
  std::error_code ec;
  fs::remove_all(folder, ec);
}

BENCHMARK(BM_OpenSave)->ArgName("keys")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
