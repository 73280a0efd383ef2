// Preference stores kept in SQLite databases in the user's data folder: one row per key, typed,
// every write committed durably before it returns. The obscured form keeps keys and values
// scrambled at rest; the plain form keeps them readable for other tools.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/app_info.h"
#include "platform/engine/result.h"
#include "platform/engine/store.h"

namespace Engine {

class World;
class DataFolderLock;

class SqliteStore : public PreferenceStore {
 public:
  struct Connection;  // the open database, known only to the store

  // Opens (or creates) the store at `path`, creating its folder and taking the folder for this
  // process (see DataFolderLock). Never throws, and never loses what the file holds:
  // - a file whose content is at fault (not a database, failing its integrity check, foreign
  //   schema, written in the other form or for a newer SQLite) is renamed to
  //   `<path>.damaged-<YYYYmmdd-HHMMSS>` with its -wal/-shm companions, a warning is logged and
  //   a fresh database is started; only the newest kKeptAside such copies are kept;
  // - a write-ahead log that does not carry this file's stamp (taken from another save, or an
  //   older one of this save) is renamed to `<path>-wal.foreign-<time>` unapplied;
  // - a file that can be read but not written (read-only file or folder, a full disk, the folder
  //   in use by another process) stays as it is: the store plays on from what it holds, says
  //   once that progress cannot be saved, and keeps this run's changes in memory;
  // - a store file, -wal, -shm or -journal that is a symbolic link or not a plain file (a pipe,
  //   a device) is not opened: an error is logged and a MemoryStore is returned, as when no
  //   database can be had at all;
  // - one with other hard links (another data folder's lock does not cover it) is only read,
  //   as a read-only file is.
  // Unsynced leaves out the wait for the disk (see Durability); the checks are the same.
  static std::unique_ptr<PreferenceStore> Open(const std::string& path, bool obscured,
                                               Durability durability = Durability::Synced);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // A value stored under another type than the one asked for reads as the default.
  int GetInt(const std::string& key, int defaultValue) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  bool HasKey(const std::string& key) override;
  // Each write is its own transaction, synced before it returns. A write that fails (a full
  // disk) is kept in memory, reads back for the rest of the run, and goes in with the next
  // write that succeeds; the first failure is logged.
  void SetInt(const std::string& key, int value) override;
  void SetBool(const std::string& key, bool value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void Flush() override;

  const std::string& path() const { return path_; }
  bool obscured() const { return obscured_; }
  Durability durability() const { return durability_; }
  // Whether SQLite itself waits for the disk on every commit of this store's connection (its
  // synchronous setting); false while there is no connection.
  bool syncsCommits() const;
  // False while some change of this run is only in memory: the file could only be read, or a
  // write failed and waits for the next one.
  bool saving() const { return !readOnly_ && unsaved_.empty(); }

  // Copies set aside per store file; older ones are removed.
  static constexpr int kKeptAside = 3;

 private:
  using Value = MemoryStore::Value;
  // What is written for a key (as the game names it); no value means the key is deleted.
  using Changes = std::map<std::string, std::optional<Value>>;

  SqliteStore(std::string path, bool obscured, Durability durability, std::unique_ptr<Connection> connection,
              std::shared_ptr<DataFolderLock> lock);
  // A store that only reads the file: its values are loaded now. With `retry`, each change
  // tries the file again and, once it can be written, saves what is waiting.
  static std::unique_ptr<PreferenceStore> OpenReadOnly(const std::string& path, bool obscured, Durability durability,
                                                       std::shared_ptr<DataFolderLock> lock, const std::string& why,
                                                       bool retry);
  // A read-only store taking the file up again; true once it writes to it.
  bool Reconnect();

  std::string StoredKey(const std::string& key) const;
  bool Fetch(const std::string& key, Value& out);
  void Change(const std::string& key, std::optional<Value> value);
  // Writes `changes` and the commit stamp in one transaction, or says why not (rolled back).
  Result<> Commit(const Changes& changes);
  void ReportFailure(const char* action, const std::string& key) const;

  std::string path_;
  bool obscured_;
  Durability durability_;
  std::shared_ptr<DataFolderLock> lock_;  // let go of only after the database is closed
  std::unique_ptr<Connection> connection_;
  bool readOnly_ = false;  // no connection: values come from `snapshot_`
  bool retry_ = false;
  bool reportedUnsaved_ = false;
  Changes unsaved_;                        // changes not yet in the file, by key
  std::map<std::string, Value> snapshot_;  // what a read-only store read, by stored key
};

// Whether the SQLite file at `path` and its companions (-wal, -shm, -journal) may be opened:
// each must be missing or a plain file with no other name. A store file that is a folder is
// left to the opening to refuse.
struct StoreFileCheck {
  enum Fault {
    None,
    Link,        // a symbolic link: never followed
    NotAFile,    // a pipe, a device, a socket (or a companion that is a folder)
    SecondName,  // other hard links: readable, but another copy could write it through them
  } fault = None;
  std::string why;  // names the file, for a message
};
StoreFileCheck CheckStoreFile(const std::string& path);

// The game's save (obscured) and plain preference files inside the data folder.
inline constexpr const char* kSaveFileName = "save.db";
inline constexpr const char* kPlainPrefsFileName = "prefs.db";

// Opens `<dataPath>/save.db` (obscured) and `<dataPath>/prefs.db` (plain) from the world's app
// info and installs them as the world's stores, with the data folder's durability. An empty
// data path means DefaultDataPath().
// Returns "" or, when another process holds the data folder, a message saying so: the world
// then gets stores in memory only, the files are not opened, and the caller should stop.
std::string OpenGameStores(World& world);

}  // namespace Engine
