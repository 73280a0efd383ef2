// Latency of one durable write to the preference store (dominated by the sync to disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/sqlite_store.h"

namespace {

void BM_DurableSetInt(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "spireleap-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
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

}  // namespace
