// Reads our JSON rig format (docs/RIG_FORMAT.md) into SkeletonData. A fault in the text is
// reported with where it is (line and column for bad JSON, the path of the value for bad
// content) and never throws.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/result.h"
#include "platform/engine/skeleton_data.h"

namespace Engine {

// A rig read, or why it could not be: "<source>: <where>: <what>".
using SkeletonLoad = Result<std::shared_ptr<const SkeletonData>>;

class SkeletonJson {
 public:
  // What a rig may hold, far past any designed one (the largest shipped rig: 29 KB, 16 bones,
  // 19 slots, 17 animations); a rig past one is refused with the file and the place named.
  static constexpr size_t kLargestFile = 1024 * 1024;
  static constexpr size_t kMostBones = 256;
  static constexpr size_t kMostSlots = 256;
  static constexpr size_t kMostShapes = 4096;  // all slots together
  static constexpr size_t kMostAnimations = 256;
  static constexpr size_t kMostKeys = 65536;  // keys and events of all animations together

  // `source` names the text in messages (a file name, a content name). The rig takes its name
  // from its "name" member, else from `source`.
  static SkeletonLoad Read(std::string_view json, std::string_view source);
  static SkeletonLoad ReadFile(const std::string& path);
  // Reads the file into `out`, which becomes that rig; on failure `out` is left as it was and
  // the reason is given. Made for SkeletonData::WhenUsed.
  static Result<> ReadFileInto(const std::string& path, SkeletonData& out);
  // The same two steps apart: the file's text within kLargestFile, and the rig of a text
  // read into `out`.
  static Result<std::string> ReadFileText(const std::string& path);
  static Result<> ReadInto(std::string_view json, const std::string& source, SkeletonData& out);
};

}  // namespace Engine
