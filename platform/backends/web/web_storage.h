// The browser's localStorage as the game's lasting storage: the two preference stores, and
// the page's event log and scheduled notifications. localStorage writes synchronously, so a
// write has been kept by the browser when it returns; a write the browser refuses (storage
// full, or turned off) is kept in memory, reads back for the rest of the run and is tried
// again with the next one.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/store.h"
#include "platform/engine/store_scrambler.h"

namespace Engine {

class World;

// Raw access to localStorage; every call says whether the browser did it.
namespace WebStorage {
bool Available();
std::optional<std::string> Get(const std::string& key);
bool Set(const std::string& key, const std::string& value);
void Remove(const std::string& key);
// Every key that starts with `prefix`.
std::vector<std::string> KeysWith(const std::string& prefix);
}  // namespace WebStorage

// A preference store kept under "spireleap/<name>/" in localStorage, one entry per key: the
// type and the value's bytes in hex. The obscured form (the save) keeps keys hashed and value
// bytes scrambled with a salt of its own, as the desktop's save file does. An entry that cannot
// be read (tampered, or written by another form) reads as missing and is left where it is; a
// store whose salt is gone or foreign is moved aside whole under "spireleap/<name>.damaged-<seconds>/"
// and started afresh, so nothing is thrown away.
class WebStore : public PreferenceStore {
 public:
  WebStore(std::string name, bool obscured);
  ~WebStore() override;
  WebStore(const WebStore&) = delete;
  WebStore& operator=(const WebStore&) = delete;

  int GetInt(const std::string& key, int defaultValue) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  bool HasKey(const std::string& key) override;
  void SetInt(const std::string& key, int value) override { Change(key, value); }
  void SetBool(const std::string& key, bool value) override { Change(key, value); }
  void SetString(const std::string& key, const std::string& value) override { Change(key, value); }
  void DeleteKey(const std::string& key) override { Change(key, std::nullopt); }
  void Flush() override;

  // False while some change of this run is only in memory.
  bool saving() const { return unsaved_.empty(); }
  // Says once, with `why`, that changes are kept in memory from now on (the storage only
  // reads, or another tab has the save); the store plays on from what it read.
  void NotSaving(const std::string& why);
  const std::string& prefix() const { return prefix_; }

 private:
  using Value = MemoryStore::Value;
  void Load();
  std::string StoredKey(const std::string& key) const;
  template <class T>
  T Get(const std::string& key, const T& d) const;
  void Change(const std::string& key, std::optional<Value> value);
  bool Write(const std::string& storedKey, const std::optional<Value>& value);

  std::string name_;
  std::string prefix_;
  bool obscured_;
  std::unique_ptr<Scrambler> scrambler_;
  std::map<std::string, Value> values_;                   // by stored key
  std::map<std::string, std::optional<Value>> unsaved_;   // by stored key
  bool reportedUnsaved_ = false;
};

// Installs the save ("save", obscured) and the plain preferences ("prefs") as the world's stores.
// Storage that can be read but not written (full, or read-only) is still read, and the page says
// that progress is not being saved. Only one tab of the browser writes the save: a second one
// says the game is open in another tab and keeps its changes in memory.
void OpenWebStores(World& world);

// Hex of bytes and back; false for text that is not an even run of hex digits.
std::string ToHex(const std::string& bytes);
bool FromHex(const std::string& hex, std::string& bytes);

}  // namespace Engine
