/*
 * Picks a random entry of an attack list; an empty list gives an empty name, with no draw and no
 * sound.
 */
#include "characters/xal_data.h"

#include "feedback/sound.h"

namespace Character {

std::string AnimData::Attack(Engine::World& world) const {
  if (attackList.empty()) return {};
  // The upper bound must be exclusive, as the index is used unchecked.
  int i = world.random().Range(0, static_cast<int>(attackList.size()));
  const AnimInfo& info = attackList[i];
  if (info.sound != Feedback::SoundData::None) Feedback::Sound::PlaySound(world, info.sound);
  return info.animName;
}

}  // namespace Character
