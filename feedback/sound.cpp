/*
 * Checks the Sound setting first, so a muted effect costs no table search and does not bring the
 * sound manager into being.
 */
#include "feedback/sound.h"

#include "core/game_data.h"
#include "feedback/sound_manager.h"

namespace Feedback {

void Sound::PlaySound(Engine::World& world, SoundData soundData) {
  if (!Data::GameData::Of(world).Sound()) return;
  Feedback::SoundManager* manager = Feedback::SoundManager::In(world);
  // An identifier without a table entry passes a null clip, and the pool item then frees itself at
  // once.
  manager->PlayOneShot(GetAudioClip(world, soundData), false, false);
}

std::shared_ptr<Engine::AudioClip> Sound::GetAudioClip(Engine::World& world, SoundData soundData) {
  for (const auto& entry : Feedback::SoundManager::In(world)->soundSources)
    if (entry.sound == soundData) return entry.audioClip;
  return nullptr;
}

}  // namespace Feedback
