/*
 * Plays voices through SDL2_mixer, each from its own stereo buffer on a channel the mixer picks at
 * start. voices_ maps the model's ids to those buffers. The mixer ends sounds and reuses channels
 * by itself, so OnChannel is checked before a stored channel number is acted on. A finished voice
 * stays in the map until its Stop or the next Start.
 */
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace Engine {
namespace {

constexpr int kDeviceChannels = 2;
constexpr int kBufferFrames = 1024;

// Clamps to 0..1, then rounds to the mixer's integer scale: 0.5 of 128 gives 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<AudioOutput> SdlAudioOutput::OpenOrSilent() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("No audio (") + SDL_GetError() + "); playing silently");
    return std::make_unique<SilentAudioOutput>();
  }
  // No format changes allowed: SDL converts to the device, so chunks stay in ours.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, kDeviceChannels, kBufferFrames, nullptr, 0) != 0) {
    Log::Info(std::string("No audio device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudioOutput>();
  }
  Mix_AllocateChannels(kChannels);
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<AudioOutput>(new SdlAudioOutput());
}

SdlAudioOutput::~SdlAudioOutput() {
  // Channels stop before the buffers they read are freed, and the chunks go while the mixer is
  // still open.
  Mix_HaltChannel(-1);
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A paused channel still counts as playing, so Reap keeps paused voices.
bool SdlAudioOutput::OnChannel(const Voice& v) const {
  // A finished voice's channel may already carry another voice's chunk.
  return v.channel >= 0 && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk.get();
}

void SdlAudioOutput::Reap() {
  std::erase_if(voices_, [this](const auto& entry) { return !OnChannel(entry.second); });
}

void SdlAudioOutput::Start(const VoiceStart& start) {
  Reap();
  if (!start.samples || start.samples->empty() || !start.clip) return;
  const std::vector<int16_t>& in = *start.samples;
  Voice v;
  if (start.clip->channels() == 1) {
    // Each mono sample goes to both sides: {100, -5} becomes {100, 100, -5, -5}.
    v.samples.reserve(in.size() * 2);
    for (int16_t s : in) v.samples.insert(v.samples.end(), {s, s});
  } else {
    v.samples.assign(in.begin(), in.end());
  }
  // The chunk borrows this buffer without copying it. Its length is in bytes: 3 mono samples
  // become 6, so 12 bytes.
  v.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(v.samples.data()),
                                  static_cast<Uint32>(v.samples.size() * sizeof(Sint16))));
  if (!v.chunk) {
    Log::Warning("Cannot play " + start.clip->name() + ": " + Mix_GetError());
    return;
  }
  v.channel = Mix_PlayChannel(-1, v.chunk.get(), start.loop ? -1 : 0);
  if (v.channel < 0) {
    Log::Debug("No free channel for " + start.clip->name());
    return;
  }
  // A channel keeps the volume of its previous voice, so every start sets it.
  Mix_Volume(v.channel, MixerVolume(start.volume));
  // Moving the vector keeps its storage in place, so the chunk's pointer stays valid.
  voices_[start.id] = std::move(v);
}

void SdlAudioOutput::Stop(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (OnChannel(it->second)) Mix_HaltChannel(it->second.channel);
  voices_.erase(it);
}

void SdlAudioOutput::SetPaused(VoiceId id, bool paused) {
  auto it = voices_.find(id);
  if (it == voices_.end() || !OnChannel(it->second)) return;
  if (paused)
    Mix_Pause(it->second.channel);
  else
    Mix_Resume(it->second.channel);
}

void SdlAudioOutput::SetVolume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  if (it != voices_.end() && OnChannel(it->second)) Mix_Volume(it->second.channel, MixerVolume(volume));
}

bool SdlAudioOutput::IsPlaying(VoiceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && OnChannel(it->second);
}

}  // namespace Engine
