// The run-wide sound manager: the table of effect clips, the music player with the two
// tracks, and the pool of one-shot players through which every effect is heard.
#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "feedback/sound_data.h"
#include "feedback/sound_pool.h"
#include "platform/engine/audio.h"
#include "platform/engine/world.h"

namespace Feedback {

class SoundManager : public Core::DontDestroy<SoundManager> {
 public:
  struct SoundSource {
    Feedback::SoundData sound = Feedback::SoundData::None;
    std::shared_ptr<Engine::AudioClip> audioClip;
  };

  Engine::PrefabOf<Feedback::SoundPool> soundItem;
  int amount = 0;
  bool shouldExpand = false;
  std::vector<SoundSource> soundSources;  // the first entry of an identifier counts
  Engine::Ref<Engine::AudioSource> music;
  std::shared_ptr<Engine::AudioClip> homeClip;
  std::shared_ptr<Engine::AudioClip> gamePlayClip;
  std::shared_ptr<Engine::AudioClip> currentClip;  // the track whose audio data is loaded
  std::vector<Engine::Ref<Feedback::SoundPool>> soundPools;

  // Plays `clip` on a free pool item; dropped when the Sound setting is off or no item is free.
  void PlayOneShot(std::shared_ptr<Engine::AudioClip> clip, bool ignorePause, bool unloadAudio);
  // The first free item in pool order, a new one when all are busy and the pool may grow,
  // else none.
  Feedback::SoundPool* GetSoundPool();
  void InitPool();
  // A scene's track: loaded as the current one (a reload when it is the same) and played
  // from its start when music is on.
  void CheckMusic(const std::shared_ptr<Engine::AudioClip>& clip);
  // The Music setting changed: the player follows it, restarting the track when switched on.
  void CheckMusic();

 protected:
  void Start() override;

 private:
  Feedback::SoundPool* CreatePoolItem();
};

}  // namespace Feedback
