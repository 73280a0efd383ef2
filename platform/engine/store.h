// Preference stores: typed values by text key. The game's saved state uses the
// obscured store; the plain store keeps values other tools must read as they are.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  // Each write is committed durably before it returns.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void Flush() = 0;
};

// A store kept in memory only (tests, and the fallback when no data folder can be used).
class MemoryStore : public PreferenceStore {
 public:
  using Value = std::variant<int, bool, std::string>;
  int GetInt(const std::string& key, int d) override { return Get<int>(key, d); }
  bool GetBool(const std::string& key, bool d) override { return Get<bool>(key, d); }
  std::string GetString(const std::string& key, const std::string& d) override { return Get<std::string>(key, d); }
  bool HasKey(const std::string& key) override { return values_.count(key) > 0; }
  void SetInt(const std::string& key, int v) override { values_[key] = v; }
  void SetBool(const std::string& key, bool v) override { values_[key] = v; }
  void SetString(const std::string& key, const std::string& v) override { values_[key] = v; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void Flush() override {}

 private:
  template <class T>
  T Get(const std::string& key, const T& d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return d;
  }
  std::map<std::string, Value> values_;
};

}  // namespace Engine
