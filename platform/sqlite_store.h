// Preference stores kept in SQLite databases in the user's data folder: one row per key, typed,
// every write committed durably before it returns. The obscured form keeps keys and values
// scrambled at rest; the plain form keeps them readable for other tools.
#pragma once

#include <memory>
#include <string>

#include "platform/store.h"

namespace Engine {

class World;

class SqliteStore : public PreferenceStore {
 public:
  // Opens (or creates) the store at `path`, creating its folder. Never throws. A file that
  // cannot be used (unopenable, not a database, failing its integrity check, refusing a trial
  // write, foreign schema, or written in the other form) is renamed to `<path>.damaged-<YYYYmmdd-HHMMSS>` together with
  // its -wal/-shm companions, a warning is logged, and a fresh database is started. When no
  // database can be had at all, an error is logged and a MemoryStore is returned instead, so
  // the game still runs (without keeping anything).
  static std::unique_ptr<PreferenceStore> Open(const std::string& path, bool obscured);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // A value stored under another type than the one asked for reads as the default.
  int GetInt(const std::string& key, int defaultValue) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  bool HasKey(const std::string& key) override;
  // Each write is its own transaction, synced before it returns; failures are logged.
  void SetInt(const std::string& key, int value) override;
  void SetBool(const std::string& key, bool value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void Flush() override;

  const std::string& path() const { return path_; }
  bool obscured() const { return obscured_; }

 private:
  struct Connection;
  SqliteStore(std::string path, bool obscured, std::unique_ptr<Connection> connection);
  // Connects to the database at `path`, checking it and creating its tables when it is new.
  // On failure `failure` says why and nothing stays open.
  static std::unique_ptr<Connection> Connect(const std::string& path, bool obscured, std::string& failure);

  using Value = MemoryStore::Value;
  std::string StoredKey(const std::string& key) const;
  bool Fetch(const std::string& key, Value& out);
  void Put(const std::string& key, const Value& value);
  void ReportFailure(const char* action, const std::string& key) const;

  std::string path_;
  bool obscured_;
  std::unique_ptr<Connection> connection_;
};

// The game's save (obscured) and plain preference files inside the data folder.
inline constexpr const char* kSaveFileName = "save.db";
inline constexpr const char* kPlainPrefsFileName = "prefs.db";

// Opens `<dataPath>/save.db` (obscured) and `<dataPath>/prefs.db` (plain) from the world's app
// info and installs them as the world's stores. An empty data path means DefaultDataPath().
void OpenGameStores(World& world);

}  // namespace Engine
