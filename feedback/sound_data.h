// The sound identifiers. The order is fixed: attack and boss sounds are chosen by offsets.
#pragma once

namespace Feedback {

enum class SoundData : int {
  BamNut = 0,
  BanCung = 1,
  BayGau = 2,
  Chet1 = 3,
  Chet2 = 4,
  Chuy1 = 5,
  Chuy2 = 6,
  Chuy3 = 7,
  ComboChuy = 8,
  ComboDagger = 9,
  ComboDam = 10,
  ComboKiem = 11,
  ComboMace = 12,
  ComboRiu = 13,
  Dagger1 = 14,
  Dagger2 = 15,
  Dagger3 = 16,
  DaggerDam = 17,
  Dam1 = 18,
  Dam2 = 19,
  Dam3 = 20,
  DaoMo = 21,
  Kiem1 = 22,
  Kiem2 = 23,
  Kiem3 = 24,
  Mace1 = 25,
  Mace2 = 26,
  Mace3 = 27,
  MoRuong = 28,
  MommyDie = 29,
  NguoiChanThuong = 30,
  NhanKiem = 31,
  NhanTien = 32,
  QuaiGam1 = 33,
  QuaiGam2 = 34,
  QuaiGam3 = 35,
  Riu1 = 36,
  Riu2 = 37,
  Riu3 = 38,
  TraiHooray = 39,
  NhacLen = 40,
  TiepDat = 41,
  TienHoa = 42,
  NhatDo = 43,
  None = 44,
};

constexpr int kSoundDataCount = 45;

// The identifier's name as written above ("Dam1"), for content tables and logs.
const char* SoundDataName(SoundData s);

}  // namespace Feedback
