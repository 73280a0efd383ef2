#include "characters/xal_data.h"

#include "feedback/sound.h"

namespace Character {

std::string AnimData::Attack() const {
  if (attackList.empty()) return {};
  int i = Engine::World::Current().random().Range(0, static_cast<int>(attackList.size()));
  const AnimInfo& info = attackList[i];
  if (info.sound != SoundManager::SoundData::None) SoundManager::Sound::PlaySound(info.sound, false, false);
  return info.animName;
}

}  // namespace Character
