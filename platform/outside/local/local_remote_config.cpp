#include "platform/outside/local/local_remote_config.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/whole_file.h"

namespace Engine {

bool LocalRemoteConfig::ReadFile(const std::string& path, ConfigDefaults& values, std::string& error) {
  // Read with a cap and within a time, so a device or a pipe that never ends, or one that
  // never gives anything, cannot hold the boot.
  std::string text;
  const ReadResult file = ReadWholeFile(path, kLargestFile, text);
  switch (file.fault) {
    case ReadFault::None:
      break;
    case ReadFault::Folder:
      error = path + " is a folder, not a configuration file";
      return false;
    case ReadFault::TooLarge:
      error = path + " is larger than " + std::to_string(kLargestFile / 1024) + " KB, more than any configuration";
      return false;
    case ReadFault::Silent:
      error = path + " gave nothing within " + std::to_string(kLongestRead.count() / 1000) +
              " s (a pipe nobody writes to?)";
      return false;
    case ReadFault::CannotOpen:
      error = "cannot open " + path + " (" + file.reason + ")";
      return false;
    case ReadFault::CannotRead:
      error = "cannot read " + path + " (" + file.reason + ")";
      return false;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + " is not a JSON object";
    return false;
  }
  ConfigDefaults read;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string())
      read[key] = value.get<std::string>();
    else if (value.is_number_integer())
      read[key] = value.get<int64_t>();
    else {
      error = path + ": \"" + key + "\" is neither a text nor an integer";
      return false;
    }
  }
  values = std::move(read);
  return true;
}

void LocalRemoteConfig::FetchAsync(std::chrono::seconds, std::function<void()> completion) {
  ConfigDefaults values;
  std::string error;
  bool ok;
  if (world_.app().reachability == Reachability::NotReachable) {
    ok = false;
    error = "the network is not reachable";
  } else {
    ok = ReadFile(path_, values, error);
  }
  if (ok)
    Log::Info("Remote config: fetched " + std::to_string(values.size()) + " values from " + path_);
  else
    Log::Warning("Remote config: fetch failed, " + error);
  MainThreadDispatcher::Of(world_).Post(
      [this, alive = alive_, ok, values = std::move(values), completion = std::move(completion)]() mutable {
        if (!alive->alive) return;
        lastFetchSucceeded_ = ok;
        if (ok) {
          fetched_ = std::move(values);
          hasFetched_ = true;
        }
        if (completion) completion();
      });
}

void LocalRemoteConfig::Activate() {
  if (!hasFetched_) return;
  active_ = std::move(fetched_);
  fetched_.clear();
  hasFetched_ = false;
}

std::string LocalRemoteConfig::GetString(const std::string& key) {
  if (auto it = active_.find(key); it != active_.end()) return ConfigValueText(it->second);
  if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValueText(it->second);
  return "";
}

}  // namespace Engine
