// Level files from anywhere: the reader either gives levels or throws JsonFormatError, the
// reading one level at a time agrees with it, and the checker reports on whatever it was
// given, with and without the bounds of the character asset.
#include "core/json_helper.h"
#include "core/level_data.h"
#include "fuzz/fuzz_support.h"

namespace {

// The file read one level at a time gives what the whole reading gives: the same levels, or a
// refusal (when opened, or when one of its levels is read) where the whole reading refuses.
void ExpectSameAsTheWholeReading(const std::string& text, const Data::LevelData* whole) {
  bool refused = false;
  try {
    std::shared_ptr<const Data::LevelFile> file = Data::LevelFile::FromJson(text, "fuzz");
    if (whole && file->size() != whole->level.size()) Fuzz::Fail("a level count unlike the whole reading's");
    for (size_t i = 0; i < file->size(); ++i) {
      const Data::LevelInfo& level = file->at(i);
      if (whole && !(level == whole->level[i])) Fuzz::Fail("a level unlike the whole reading's");
    }
  } catch (const Data::LevelFileError&) {
    refused = true;
  }
  if (refused != !whole) Fuzz::Fail(whole ? "refused a text the whole reading reads" : "read a text the whole reading refuses");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  const std::string text = Fuzz::Text(data, size);
  Data::LevelData levels;
  try {
    levels = Data::LevelData::FromJson(text);
  } catch (const Core::JsonFormatError&) {
    ExpectSameAsTheWholeReading(text, nullptr);
    return 0;
  }
  ExpectSameAsTheWholeReading(text, &levels);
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
