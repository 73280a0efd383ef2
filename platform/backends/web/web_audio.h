// The page's sound: every voice the audio model starts is played through Web Audio, one
// buffer per clip made from its samples the first time it is heard. Browsers keep sound off
// until the player touches the page, so until then nothing is made or played; at the first
// touch (Unlock) the looping voices already going (the music) start, and short sounds of
// before are let go, as they would be heard late.
#pragma once

#include <map>
#include <memory>

#include "platform/engine/audio.h"

namespace Engine {

class WebAudioOutput : public AudioOutput {
 public:
  WebAudioOutput();
  ~WebAudioOutput() override;
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  void Start(const VoiceStart& voice) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetVolume(VoiceId id, float volume) override;

  // Called from inside a touch or click: starts (or resumes) the page's audio context.
  static void Unlock();
  static bool unlocked();
  // Suspends the page's audio context while the page is hidden, resumes it when shown.
  static void SetSuspended(bool suspended);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool paused = false;
    bool playing = false;  // handed to Web Audio
    double pausedAt = -1;  // seconds into the clip when paused while playing
  };
  void Play(VoiceId id, Voice& voice);
  void OnUnlocked();

  std::map<VoiceId, Voice> voices_;
  std::map<const AudioClip*, std::shared_ptr<const AudioClip>> buffered_;  // clips Web Audio holds
};

}  // namespace Engine
