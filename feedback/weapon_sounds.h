// What each weapon sounds like: the three blows of its attacks and its finishing combo. The
// hero's looks take their attack sounds from here, and so do an armed enemy's plain attack
// and the hero's combo in a boss fight.
#pragma once

#include <array>

#include "core/kinds.h"
#include "feedback/sound_data.h"

namespace Feedback {

struct WeaponSounds {
  std::array<SoundData, 3> blows;  // of "attack1" to "attack3"
  SoundData combo;
};

inline constexpr std::array<WeaponSounds, Data::kWeaponIds> kWeaponSounds{{
    {{SoundData::Dam1, SoundData::Dam2, SoundData::Dam3}, SoundData::ComboDam},              // fists
    {{SoundData::Kiem1, SoundData::Kiem2, SoundData::Kiem3}, SoundData::ComboKiem},          // sword
    {{SoundData::Chuy1, SoundData::Chuy2, SoundData::Chuy3}, SoundData::ComboChuy},          // hammer
    {{SoundData::Mace1, SoundData::Mace2, SoundData::Mace3}, SoundData::ComboMace},          // mace
    {{SoundData::Dagger1, SoundData::Dagger2, SoundData::Dagger3}, SoundData::ComboDagger},  // dagger
    {{SoundData::Riu1, SoundData::Riu2, SoundData::Riu3}, SoundData::ComboRiu},              // axe
}};

// The sounds of `weapon`; nothing for a number that names no weapon.
inline const WeaponSounds* SoundsOf(Data::WeaponId weapon) {
  const int i = Data::Index(weapon);
  return i >= 0 && i < Data::kWeaponIds ? &kWeaponSounds[static_cast<size_t>(i)] : nullptr;
}

}  // namespace Feedback
