// One reusable one-shot player of the sound manager's pool: busy (its object active) while a
// clip plays, and back in the pool (inactive) once the clip's length has passed.
#pragma once

#include <memory>

#include "platform/engine/audio.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"

namespace Feedback {

class SoundPool : public Engine::Component {
 public:
  Engine::Ref<Engine::AudioSource> audioSource;
  std::shared_ptr<Engine::AudioClip> clip;
  bool unloadAudio = false;

  // Plays `clip` once and hands the item back after the clip's length. Without a clip there
  // is nothing to wait for, so the item goes back at once.
  void PlayOneShot(std::shared_ptr<Engine::AudioClip> clip, bool ignorePause, bool unloadAudio);
  void ReleaseAudio();

 protected:
  void Awake() override;
};

}  // namespace Feedback
