// The base names of the saved keys; every value equals its field's name.
#pragma once

#include <string>

namespace Data {

// Gathers the base names in one place as inline statics, so files that include it share one string
// object per name. The text of a value matters more than its field: changing one makes data saved
// under the old name unreachable, and two equal values would share one entry.
class StringHelper {
 public:
  static inline const std::string COIN = "COIN";
  static inline const std::string WORKER = "WORKER";
  static inline const std::string PRINCESS = "PRINCESS";
  static inline const std::string TEMPCOIN = "TEMPCOIN";
  static inline const std::string MUSIC = "MUSIC";
  static inline const std::string SOUND = "SOUND";
  static inline const std::string VIBRATION = "VIBRATION";
  static inline const std::string LEVEL = "LEVEL";
  static inline const std::string VERSION = "VERSION";
  static inline const std::string FIRSTPLAY = "FIRSTPLAY";
  static inline const std::string NEWINSTALL = "NEWINSTALL";
  static inline const std::string WORKERTUTDONE = "WORKERTUTDONE";
  static inline const std::string PRINCESSTUTDONE = "PRINCESSTUTDONE";
  static inline const std::string FIRST_START_LEVEL = "FIRST_START_LEVEL";
  static inline const std::string HIDE_UI = "HIDE_UI";
};

}  // namespace Data
