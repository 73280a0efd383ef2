#include "feedback/sound.h"

#include "core/game_data.h"
#include "feedback/sound_manager.h"

namespace SoundManager {

void Sound::PlaySound(SoundData soundData, bool ignorePause, bool unloadAudio) {
  if (!Data::GameData::Sound()) return;
  Controller::SoundManager* manager = Controller::SoundManager::Instance();
  manager->PlayOneShot(GetAudioClip(soundData), ignorePause, unloadAudio);
}

std::shared_ptr<Engine::AudioClip> Sound::GetAudioClip(SoundData soundData) {
  for (const auto& entry : Controller::SoundManager::Instance()->soundSources)
    if (entry.sound == soundData) return entry.audioClip;
  return nullptr;
}

}  // namespace SoundManager
