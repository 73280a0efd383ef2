// The game's one call for sound effects: an identifier in, the matching clip played on the
// sound manager's pool when the Sound setting is on.
#pragma once

#include <memory>

#include "feedback/sound_data.h"
#include "platform/engine/audio.h"
#include "platform/engine/world.h"

namespace Feedback {

class Sound {
 public:
  // Plays the effect once through the sound manager's pool, when the sound setting is on.
  static void PlaySound(Engine::World& world, SoundData soundData);
  // The clip of the first table entry for `soundData` in `world`'s sound manager, or none.
  static std::shared_ptr<Engine::AudioClip> GetAudioClip(Engine::World& world, SoundData soundData);
};

}  // namespace Feedback
