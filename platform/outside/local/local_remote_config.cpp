/*
 * Serves configuration values from a JSON file through a fetch and a separate activation.
 * FetchAsync reads the file during the call and posts the outcome to the main thread, where the
 * values land in fetched_. Activate moves them to active_, and GetString looks there first and
 * then in the defaults. Fetched values therefore stay invisible to readers until Activate is
 * called.
 */
#include "platform/outside/local/local_remote_config.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/whole_file.h"

namespace Engine {

Result<ConfigDefaults> LocalRemoteConfig::ReadFile(const std::string& path) {
  // Read with a cap and within a time, so a device or a pipe that never ends, or one that
  // never gives anything, cannot hold the boot.
  const ReadResult file = ReadWholeFile(path, kLargestFile);
  // Each fault listed returns its own message, so the parsing below runs on a file that was read
  // whole.
  if (!file) switch (file.error().fault) {
      case ReadFault::Folder:
        return Fail(path + " is a folder, not a configuration file");
      case ReadFault::TooLarge:
        return Fail(path + " is larger than " + std::to_string(kLargestFile / 1024) + " KB, more than any configuration");
      case ReadFault::Silent:
        return Fail(path + " gave nothing within " + std::to_string(kLongestRead.count() / 1000) +
                    " s (a pipe nobody writes to?)");
      case ReadFault::CannotOpen:
        return Fail("cannot open " + path + " (" + file.reason() + ")");
      case ReadFault::CannotRead:
        return Fail("cannot read " + path + " (" + file.reason() + ")");
    }
  // With exceptions turned off, malformed text yields a discarded value, which the next line turns
  // into a failure.
  nlohmann::json doc = nlohmann::json::parse(*file, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Fail(path + " is not a JSON object");
  ConfigDefaults read;
  // One unsuitable value fails the whole file: {"a": 1, "b": true} gives no values at all, not
  // just "a". Fractions, null and nested objects are refused the same way.
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string())
      read[key] = value.get<std::string>();
    else if (value.is_number_integer())
      read[key] = value.get<int64_t>();
    else
      return Fail(path + ": \"" + key + "\" is neither a text nor an integer");
  }
  return read;
}

void LocalRemoteConfig::FetchAsync(std::chrono::seconds, std::function<void()> completion) {
  Result<ConfigDefaults> read = world_.app().reachability == Reachability::NotReachable
                                    ? Fail("the network is not reachable")
                                    : ReadFile(path_);
  const bool ok = read.ok();
  ConfigDefaults values;
  if (ok) {
    values = std::move(*read);
    Log::Info("Remote config: fetched " + std::to_string(values.size()) + " values from " + path_);
  } else {
    Log::Warning("Remote config: fetch failed, " + read.reason());
  }
  // The lambda is mutable so that the captured values can be moved into fetched_ instead of
  // copied.
  MainThreadDispatcher::Of(world_).Post(
      [this, alive = alive_, ok, values = std::move(values), completion = std::move(completion)]() mutable {
        if (!alive->alive) return;
        // Set before the completion runs, so the caller can ask LastFetchSucceeded or call
        // Activate from inside it. A failed fetch leaves values from an earlier one waiting in
        // fetched_.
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
  // Replaces the active set instead of merging into it: a key absent from the new file falls back
  // to its default, even if the previous set had it.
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
