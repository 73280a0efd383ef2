// The remote-configuration service: values by key, fetched from a server over built-in
// defaults.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Engine {

using ConfigValue = std::variant<std::string, int64_t>;
using ConfigDefaults = std::map<std::string, ConfigValue>;

inline std::string ConfigValueText(const ConfigValue& v) {
  if (const auto* text = std::get_if<std::string>(&v)) return *text;
  return std::to_string(std::get<int64_t>(v));
}

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual void SetDefaults(const ConfigDefaults& defaults) = 0;
  // The completion runs on the main thread whether the fetch succeeded or not.
  virtual void FetchAsync(std::chrono::seconds cacheLifetime, std::function<void()> completion) = 0;
  virtual bool LastFetchSucceeded() = 0;
  // Makes the fetched values the ones GetString reads.
  virtual void Activate() = 0;
  // The active value, else the default, else the empty text.
  virtual std::string GetString(const std::string& key) = 0;
  // Where the values come from, for messages about a bad one.
  virtual std::string Source() const { return "the remote configuration"; }
};

}  // namespace Engine
