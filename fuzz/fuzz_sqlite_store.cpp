// Save files from anywhere: the input is written as the database file of both store forms,
// which must open (setting a damaged file aside), read, and keep what is written to them.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_support.h"
#include "platform/engine/desktop/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fs::path folder = [] {
    // Memory-backed when the machine has it: every write is synced before it returns.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path made = base / ("spireleap-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

void Exercise(const std::string& bytes, const char* name, bool obscured) {
  const fs::path path = Folder() / name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bool kept = false;
  {
    std::unique_ptr<Engine::PreferenceStore> store = Engine::SqliteStore::Open(path.string(), obscured);
    if (!store) Fuzz::Fail("no store at all");
    auto* sqlite = dynamic_cast<Engine::SqliteStore*>(store.get());
    kept = sqlite != nullptr;
    // Nothing here is read-only or full: a store that cannot write took the file's own fault
    // for the machine's, and would leave the file in place, unsaved, run after run.
    if (sqlite && !sqlite->saving()) Fuzz::Fail("a file on a sound, writable disk was taken as unwritable");
    store->GetInt("LEVEL_none_com.spireleap.game", 1);
    store->GetBool("MUSIC_none_com.spireleap.game", true);
    store->GetString("VERSION_none_com.spireleap.game", "");
    store->HasKey("COIN_none_com.spireleap.game");
    store->SetInt("COIN_none_com.spireleap.game", 1234);
    store->SetString("VERSION_none_com.spireleap.game", "010");
    store->DeleteKey("MUSIC_none_com.spireleap.game");
    store->Flush();
    if (store->GetInt("COIN_none_com.spireleap.game", 0) != 1234) Fuzz::Fail("a written int was not kept");
    if (store->GetString("VERSION_none_com.spireleap.game", "") != "010") Fuzz::Fail("a written text was not kept");
    if (store->HasKey("MUSIC_none_com.spireleap.game")) Fuzz::Fail("a deleted key is still there");
  }
  if (!kept) return;
  // A database the store started or accepted opens cleanly again with what was written.
  std::unique_ptr<Engine::PreferenceStore> again = Engine::SqliteStore::Open(path.string(), obscured);
  if (!dynamic_cast<Engine::SqliteStore*>(again.get())) Fuzz::Fail("a kept database did not open again");
  if (again->GetInt("COIN_none_com.spireleap.game", 0) != 1234) Fuzz::Fail("a written int did not survive reopening");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  const std::string bytes = Fuzz::Text(data, size);
  Exercise(bytes, "save.db", true);
  Exercise(bytes, "prefs.db", false);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove(entry.path(), ec);
  return 0;
}
