// The game's sounds, synthesised since the game ships no recordings (and only when an output
// that is heard asks for them): one short effect per sound identifier, the calm home track
// and the upbeat play track, and the sound manager's set-up that uses them.
#pragma once

#include <memory>
#include <vector>

#include "feedback/sound_manager.h"
#include "feedback/sound_pool.h"
#include "platform/audio.h"
#include "platform/world.h"

namespace Content {

// One entry per identifier except None. Clip lengths are known at once; samples are only
// made when a clip's audio data is loaded.
std::vector<Controller::SoundManager::SoundSource> SoundSources();
// Seamless loops of whole bars, streamed (see AudioClipLoadType).
std::shared_ptr<Engine::AudioClip> HomeMusic();
std::shared_ptr<Engine::AudioClip> GamePlayMusic();
// A pool item: an object with its own audio source.
Engine::PrefabOf<SoundManager::SoundPool> SoundItemTemplate();
// Gives `manager` the clip table, both tracks, a looping music player under its object,
// the pool item template, a pool of 8 and permission to grow.
void FillSoundManager(Controller::SoundManager& manager);

}  // namespace Content
