// The audio model heard through SDL2_mixer: every voice is a chunk over its own copy of
// the clip's samples, played on a mixer channel of its own.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/sdl_handles.h"

namespace Engine {

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kChannels = 64;  // voices heard at once

  // The device's output, or the silent one (with one info line) when no device can be
  // opened: a machine without sound still plays the game.
  static std::unique_ptr<AudioOutput> OpenOrSilent();

  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Start(const VoiceStart& voice) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetVolume(VoiceId id, float volume) override;

  // The voice is on a channel and the mixer still plays it.
  bool IsPlaying(VoiceId id) const;
  size_t voiceCount() const { return voices_.size(); }

 private:
  SdlAudioOutput() = default;
  struct Voice {
    std::vector<Sint16> samples;  // the device's stereo frames; the chunk points into them
    ChunkPtr chunk;
    int channel = -1;
  };
  // Frees voices the mixer has finished with that the model has not stopped yet.
  void Reap();
  bool OnChannel(const Voice& v) const;

  std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace Engine
