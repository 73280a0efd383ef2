// The game's sounds, synthesised since the game ships no recordings (and only when an output
// that is heard asks for them): one short effect per sound identifier, the calm home track
// and the upbeat play track, the win and lose panels' jingles, and the sound manager's set-up
// that uses them. Their levels leave the mixer headroom for what is heard at once.
#pragma once

#include <memory>
#include <vector>

#include "feedback/sound_manager.h"
#include "feedback/sound_pool.h"
#include "platform/engine/audio.h"
#include "platform/engine/world.h"

namespace Content {

// One entry per identifier except None. Clip lengths are known at once; samples are only
// made when a clip's audio data is loaded.
std::vector<Feedback::SoundManager::SoundSource> SoundSources();
// Seamless loops of whole bars, streamed (see AudioClipLoadType).
std::shared_ptr<Engine::AudioClip> HomeMusic();
std::shared_ptr<Engine::AudioClip> GamePlayMusic();
// Played by the win and lose panels when they open.
std::shared_ptr<Engine::AudioClip> WinJingle();
std::shared_ptr<Engine::AudioClip> LoseJingle();
// Every sound the game can play, each a new clip with nothing loaded: the effects in
// identifier order, the two tracks, the two jingles and the mine's digging. For measuring them.
std::vector<std::shared_ptr<Engine::AudioClip>> EverySound();
// A pool item: an object with its own audio source.
Engine::PrefabOf<Feedback::SoundPool> SoundItemTemplate();
// Gives `manager` the clip table, both tracks, a looping music player under its object,
// the pool item template, a pool of 8 and permission to grow.
void FillSoundManager(Feedback::SoundManager& manager);

}  // namespace Content
