// A pack of rigs read ahead of time: each rig as the JSON reader (skeleton_json.h) made it from
// its file, kept in a binary form that reads back in a small part of the time, beside the size
// and a hash of the JSON text it was made from. A rig is taken from the pack only while its
// JSON file is still that very text and its entry reads back whole; otherwise (a rig changed
// since the pack was made, a pack damaged, missing or of another form) the JSON is read, as it
// always was. What a rig may hold is capped as for the JSON (SkeletonJson::kMostBones, ...).
//
// The form, all numbers little-endian: "SPLRIGS1", the entry count (u32), then per entry its
// file name, the JSON's size (u64) and hash (u64), the body's hash (u64), offset and length in
// the file (u32 each); then the bodies. A text is its length (u32) and bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/result.h"
#include "platform/engine/skeleton_data.h"

namespace Engine {

class RigPack {
 public:
  static constexpr const char* kFileName = "rigs.pack";
  static constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

  // The pack at `path`, read when a rig is first asked of it.
  explicit RigPack(std::string path) : path_(std::move(path)) {}

  // Reads the rig file at `path` into `out` as SkeletonJson::ReadFileInto does (the same
  // reasons, `out` left as it was on failure), from the pack when the pack holds that text.
  Result<> ReadFileInto(const std::string& path, SkeletonData& out) const;
  // Whether the pack holds the rig file named `fileName` made from `json`, reading back whole.
  bool Holds(std::string_view fileName, std::string_view json) const;
  // Why nothing is taken from the pack ("" while it can be used); read on first use.
  const std::string& problem() const;

  // Writes the pack of the rig files `paths` (each entry named by its file name) to `out`,
  // whole or not at all; the reason names the rig that cannot be read.
  static Result<> Write(const std::vector<std::string>& paths, const std::string& out);

  // The binary form of a rig read from the file `source`, and back. Decode refuses (with the
  // reason) a body cut short, past a cap or that the rig's own checks refuse.
  static std::string Encode(const SkeletonData& rig, const std::string& source);
  static Result<SkeletonData> Decode(std::string_view body, const std::string& source);
  static std::uint64_t Hash(std::string_view text);

 private:
  struct Entry {
    std::uint64_t jsonSize = 0, jsonHash = 0, bodyHash = 0;
    std::string_view body;
  };
  void Load() const;
  // The entry of `fileName` for `json` whose body is whole; none when there is no such entry.
  const Entry* Find(std::string_view fileName, std::string_view json) const;

  std::string path_;
  mutable bool loaded_ = false;
  mutable std::string bytes_;
  mutable std::string problem_;
  mutable std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Engine
