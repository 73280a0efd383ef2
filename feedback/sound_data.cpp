/*
 * Maps a sound identifier to its text through a table indexed by the enum's number.
 */
#include "feedback/sound_data.h"

namespace Feedback {

const char* SoundDataName(SoundData s) {
  // Entries must follow the enum's order, as position alone links them: Dam1 is 18, so its name is
  // the nineteenth.
  static constexpr const char* kNames[kSoundDataCount] = {
      "BamNut",  "BanCung", "BayGau",  "Chet1",     "Chet2",    "Chuy1",           "Chuy2",    "Chuy3",
      "ComboChuy", "ComboDagger", "ComboDam", "ComboKiem", "ComboMace", "ComboRiu", "Dagger1",  "Dagger2",
      "Dagger3", "DaggerDam", "Dam1",   "Dam2",      "Dam3",     "DaoMo",           "Kiem1",    "Kiem2",
      "Kiem3",   "Mace1",   "Mace2",   "Mace3",     "MoRuong",  "MommyDie",        "NguoiChanThuong", "NhanKiem",
      "NhanTien", "QuaiGam1", "QuaiGam2", "QuaiGam3", "Riu1",     "Riu2",            "Riu3",     "TraiHooray",
      "NhacLen", "TiepDat", "TienHoa", "NhatDo",    "None"};
  int i = static_cast<int>(s);
  // A number outside 0 to 44 gives "?" instead of reading past the table.
  return i >= 0 && i < kSoundDataCount ? kNames[i] : "?";
}

}  // namespace Feedback
