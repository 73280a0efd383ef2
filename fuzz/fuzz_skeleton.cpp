// Rig texts from anywhere: the reader never throws and gives either a rig or a message.
#include "fuzz/fuzz_support.h"
#include "platform/engine/skeleton_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  Engine::SkeletonLoad load = Engine::SkeletonJson::Read(Fuzz::Text(data, size), "fuzz");
  if (load && !*load) Fuzz::Fail("a read that succeeded gave no rig");
  if (!load && load.reason().rfind("fuzz", 0) != 0) Fuzz::Fail("a failed read did not name its source first");
  return 0;
}
