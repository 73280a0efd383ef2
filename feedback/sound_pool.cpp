#include "feedback/sound_pool.h"

#include <utility>

namespace Feedback {

void SoundPool::Awake() {
  if (!audioSource) audioSource = GetComponent<Engine::AudioSource>();
}

void SoundPool::PlayOneShot(std::shared_ptr<Engine::AudioClip> playClip, bool ignorePause, bool unload) {
  clip = std::move(playClip);
  unloadAudio = unload;
  if (!clip) {
    ReleaseAudio();
    return;
  }
  if (audioSource) {
    audioSource->ignoreListenerPause = ignorePause;
    audioSource->PlayOneShot(clip);
  }
  // The item stays busy for the clip's whole length even if the sound is cut short, so a
  // release is always one delayed call away.
  Invoke([this] { ReleaseAudio(); }, clip->length());
}

void SoundPool::ReleaseAudio() {
  if (unloadAudio && clip) clip->UnloadAudioData();
  clip.reset();
  gameObject().SetActive(false);
}

}  // namespace Feedback
