// Packed rig bodies from anywhere: the reader never throws, and gives either a rig within the
// caps or a refusal naming its source; a rig it gives packs to a body that reads back to it.
#include "fuzz/fuzz_support.h"
#include "platform/engine/rig_pack.h"
#include "platform/engine/skeleton_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  const std::string body = Fuzz::Text(data, size);
  const Engine::Result<Engine::SkeletonData> decoded = Engine::RigPack::Decode(body, "fuzz");
  if (!decoded) {
    if (decoded.reason().rfind("fuzz", 0) != 0) Fuzz::Fail("a refusal did not name its source first");
    return 0;
  }
  const Engine::SkeletonData& rig = *decoded;
  if (rig.bones().size() > Engine::SkeletonJson::kMostBones || rig.slots().size() > Engine::SkeletonJson::kMostSlots ||
      rig.animations().size() > Engine::SkeletonJson::kMostAnimations)
    Fuzz::Fail("a rig past a cap");
  // Packed again, it reads back and packs to the very same bytes.
  const std::string again = Engine::RigPack::Encode(rig, "fuzz");
  const Engine::Result<Engine::SkeletonData> back = Engine::RigPack::Decode(again, "fuzz");
  if (!back) Fuzz::Fail("a rig whose packed form is refused");
  if (Engine::RigPack::Encode(*back, "fuzz") != again) Fuzz::Fail("a rig that packs to another body once read back");
  return 0;
}
