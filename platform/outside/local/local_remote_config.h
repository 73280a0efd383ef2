// Remote configuration on this machine: the "server" is a JSON file of key to text or integer
// (Data/RemoteConfig.json unless another file is given). A fetch reads it; a file that is
// missing, unreadable or not such an object, or a network that is down, fails the fetch.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/live.h"
#include "platform/engine/result.h"
#include "platform/engine/services/remote_config.h"
#include "platform/engine/world.h"

namespace Engine {

class LocalRemoteConfig : public RemoteConfig {
 public:
  static constexpr const char* kDefaultFile = "Data/RemoteConfig.json";

  LocalRemoteConfig(World& world, std::string path)
      : world_(world), path_(std::move(path)), alive_(std::make_shared<LiveToken>()) {}
  ~LocalRemoteConfig() override { alive_->alive = false; }
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  void SetDefaults(const ConfigDefaults& defaults) override { defaults_ = defaults; }
  // Reads the file at once and completes on the main thread at the next frame.
  void FetchAsync(std::chrono::seconds cacheLifetime, std::function<void()> completion) override;
  bool LastFetchSucceeded() override { return lastFetchSucceeded_; }
  void Activate() override;
  std::string GetString(const std::string& key) override;

  std::string Source() const override { return path_; }
  const std::string& path() const { return path_; }

  // A configuration file is a handful of values; a larger one is refused unread.
  static constexpr std::uintmax_t kLargestFile = 1024 * 1024;

  // The values of a configuration file, or why it cannot be read.
  static Result<ConfigDefaults> ReadFile(const std::string& path);

 private:
  World& world_;
  std::string path_;
  ConfigDefaults defaults_;
  ConfigDefaults fetched_;
  ConfigDefaults active_;
  bool hasFetched_ = false;
  bool lastFetchSucceeded_ = false;
  std::shared_ptr<LiveToken> alive_;  // a completion still queued when this goes is dropped
};

}  // namespace Engine
