// Level files from anywhere: the reader either gives levels or throws JsonFormatError, and the
// checker reports on whatever it was given, with and without the bounds of the character asset.
#include "core/json_helper.h"
#include "core/level_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  Data::LevelData levels;
  try {
    levels = Data::LevelData::FromJson(Fuzz::Text(data, size));
  } catch (const XAL::Core::JsonFormatError&) {
    return 0;
  }
  Data::LevelLimits bounded;
  bounded.levelCount = static_cast<int>(levels.level.size()) + 1;
  bounded.enemyLooks = 6;
  bounded.enemyWeaponLooks = 5;
  bounded.itemTemplates = 7;
  bounded.weaponTemplates = 4;
  bounded.heroLooks = 5;
  bounded.floorAnchors = 3;
  bounded.bossLooks = std::vector<int>{4, 5};
  for (const Data::LevelLimits& limits : {Data::LevelLimits{}, bounded}) {
    for (const Data::LevelProblem& problem : levels.Validate(limits))
      if (problem.ToString().empty()) Fuzz::Fail("a problem without a message");
  }
  if (levels.Validate(bounded).empty()) Fuzz::Fail("one level too few went unreported");
  return 0;
}
