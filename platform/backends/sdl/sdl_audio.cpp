#include "platform/backends/sdl/sdl_audio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/app_info.h"
#include "platform/engine/log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr int kDeviceChannels = 1;
constexpr int kBufferFrames = 1024;
constexpr size_t kWavHeader = 44;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The clip's name as a file name: letters, digits, '-' and '_' only.
std::string FileSafe(const std::string& name) {
  std::string safe;
  for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  return safe.empty() ? "track" : safe;
}

// A track's file name: its name and a hash of what its samples depend on, the program's
// code included, so a rebuilt game never plays a track its old code made.
std::string TrackName(const AudioClip& clip) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  auto mix = [&hash](const std::string& text) {
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xff) * 1099511628211ull;
  };
  mix(ProgramBuildId());
  mix(clip.name());
  mix(std::to_string(clip.frames()));
  mix(std::to_string(clip.channels()));
  mix(std::to_string(clip.frequency()));
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return FileSafe(clip.name()) + "-" + hex + ".wav";
}

size_t WavSize(const AudioClip& clip) {
  return kWavHeader + static_cast<size_t>(clip.frames()) * clip.channels() * sizeof(int16_t);
}

// 16-bit PCM in a RIFF WAVE file, little-endian whatever the machine.
std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, int channels, int rate) {
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out(kWavHeader + bytes);
  size_t at = 0;
  auto text = [&](const char* four) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(four[i]);
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto u16 = [&](uint16_t v) {
    out[at++] = static_cast<uint8_t>(v);
    out[at++] = static_cast<uint8_t>(v >> 8);
  };
  text("RIFF");
  u32(36 + bytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  text("data");
  u32(bytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return out;
}

// The track folder and the cache folder it is in are ours: a link there could point anywhere
// (outside the cache), and nothing is written, read or removed through one. The link's path,
// or "" when neither is one.
std::string LinkOnTheWay(const fs::path& folder) {
  for (const fs::path& p : {folder.parent_path(), folder}) {
    struct stat info {};
    if (!p.empty() && ::lstat(p.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return p.string();
  }
  return "";
}

// Whether `path` is a regular file of this user's (never a link, a device or a folder).
bool OurFile(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

MusicPtr LoadStream(SDL_RWops* source) { return MusicPtr(source ? Mix_LoadMUSType_RW(source, MUS_WAV, 1) : nullptr); }

}  // namespace

// Runs on a thread of its own: no logging here, the main thread reports what came of it.
// The file is written under a name of this process's own and renamed into place, so a
// reader never sees half of it; older renders of the same track are removed.
SdlAudioOutput::Track SdlAudioOutput::RenderTrack(const std::shared_ptr<const AudioClip>& clip,
                                                  const std::string& folder, const std::string& fileName,
                                                  const std::shared_ptr<const std::atomic<bool>>& stop) {
  SdlAudioOutput::Track track;
  std::vector<int16_t> samples;
  {
    RenderStop scope(*stop);
    Result<std::vector<int16_t>> rendered = clip->Render();
    if (!rendered) {
      track.error = rendered.reason();
      return track;
    }
    samples = std::move(*rendered);
  }
  if (*stop) {
    track.error = "the render of " + clip->name() + " was called off";
    return track;
  }
  std::vector<uint8_t> wav = Wav(samples, clip->channels(), clip->frequency());
  samples = {};
  if (const std::string link = folder.empty() ? "" : LinkOnTheWay(folder); !link.empty()) {
    track.note = link + " is a symbolic link, and the cache is never written through one";
  } else if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = fs::path(folder) / fileName;
    fs::path part = target;
    part += ".part-" + std::to_string(getpid());
    bool written = false;
    // "x": made new, never opened through a link or over a file already there.
    if (std::FILE* out = std::fopen(part.c_str(), "wbx")) {
      written = std::fwrite(wav.data(), 1, wav.size(), out) == wav.size();
      written = std::fclose(out) == 0 && written;
    }
    if (written && LinkOnTheWay(folder).empty()) {
      fs::rename(part, target, ec);
      written = !ec;
    }
    if (written) {
      // Older renders of this track, ours by their name and by being plain files of this user.
      const std::string prefix = FileSafe(clip->name()) + "-";
      for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name != fileName && name.rfind(prefix, 0) == 0 && e.path().extension() == ".wav" && OurFile(e.path()))
          fs::remove(e.path(), ec);
      }
      track.path = target.string();
      return track;
    }
    if (OurFile(part)) fs::remove(part, ec);
    track.note = "cannot write " + target.string();
  }
  track.wav = std::make_shared<const std::vector<uint8_t>>(std::move(wav));
  return track;
}

std::unique_ptr<AudioOutput> SdlAudioOutput::OpenOrSilent(const std::string& trackFolder) {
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
  return std::unique_ptr<AudioOutput>(new SdlAudioOutput(trackFolder));
}

SdlAudioOutput::~SdlAudioOutput() {
  // Nothing waits for a track to finish rendering: quitting is at once.
  StopRenders();
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  music_.reset();
  voices_.clear();
  sounds_.clear();
  for (auto& [name, render] : renders_) render.wait();
  renders_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::TrackPath(const AudioClip& clip) const {
  return trackFolder_.empty() ? std::string() : (fs::path(trackFolder_) / TrackName(clip)).string();
}

bool SdlAudioOutput::OnChannel(VoiceId id, const Voice& v) const {
  // A finished voice's channel may already carry another voice.
  return v.channel >= 0 && v.channel < kChannels && channelVoice_[v.channel] == id && Mix_Playing(v.channel);
}

void SdlAudioOutput::Reap() {
  std::erase_if(voices_, [this](const auto& entry) { return !OnChannel(entry.first, entry.second); });
  // Playing voices keep their sound alive; the table lets go once the clip's data is dropped.
  std::erase_if(sounds_, [](const auto& entry) {
    std::shared_ptr<const AudioClip> clip = entry.second->clip.lock();
    return !clip || clip->loadState() != AudioDataLoadState::Loaded;
  });
}

void SdlAudioOutput::Start(const VoiceStart& start) {
  Reap();
  if (!start.clip) return;
  if (start.clip->loadType() == AudioClipLoadType::Streaming)
    StartMusic(start);
  else
    StartEffect(start);
}

std::shared_ptr<SdlAudioOutput::Sound> SdlAudioOutput::SoundOf(const std::shared_ptr<const AudioClip>& clip) {
  // The clip makes its samples here the first time it is heard, and keeps them.
  std::shared_ptr<const std::vector<int16_t>> samples = clip->data();
  if (!samples || samples->empty()) return nullptr;
  auto found = sounds_.find(clip.get());
  if (found != sounds_.end() && found->second->from == samples && !found->second->clip.expired()) return found->second;
  auto sound = std::make_shared<Sound>();
  sound->clip = clip;
  sound->from = samples;
  const int16_t* pcm = samples->data();
  size_t count = samples->size();
  if (clip->channels() == 2) {
    sound->mono.resize(count / 2);
    for (size_t i = 0; i < sound->mono.size(); ++i)
      sound->mono[i] = static_cast<int16_t>((static_cast<int>((*samples)[2 * i]) + (*samples)[2 * i + 1]) / 2);
    pcm = sound->mono.data();
    count = sound->mono.size();
  }
  // The mixer only reads a chunk's samples.
  sound->chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm)),
                                       static_cast<Uint32>(count * sizeof(int16_t))));
  if (!sound->chunk) {
    Log::Warning("Cannot play " + clip->name() + ": " + Mix_GetError());
    if (found != sounds_.end()) sounds_.erase(found);
    return nullptr;
  }
  sounds_[clip.get()] = sound;
  return sound;
}

void SdlAudioOutput::StartEffect(const VoiceStart& start) {
  std::shared_ptr<Sound> sound = SoundOf(start.clip);
  if (!sound) return;
  int channel = 0;
  while (channel < kChannels && Mix_Playing(channel)) ++channel;
  if (channel == kChannels) {
    Log::Debug("No free channel for " + start.clip->name());
    return;
  }
  Mix_Volume(channel, MixerVolume(start.volume));
  if (Mix_PlayChannel(channel, sound->chunk.get(), start.loop ? -1 : 0) < 0) {
    Log::Debug("Cannot play " + start.clip->name() + ": " + Mix_GetError());
    return;
  }
  channelVoice_[channel] = start.id;
  voices_[start.id] = {std::move(sound), channel};
}

void SdlAudioOutput::StartMusic(const VoiceStart& start) {
  // The mixer streams one track at a time; a new one takes the place of the old.
  if (music_) {
    Mix_HaltMusic();
    music_.reset();
  }
  music_ = Music{};
  music_->id = start.id;
  music_->clip = start.clip;
  music_->key = TrackName(*start.clip);
  music_->loop = start.loop;
  music_->volume = start.volume;
  PlayTrack(*music_);
}

void SdlAudioOutput::BeginRender(const std::shared_ptr<const AudioClip>& clip, const std::string& key) {
  if (renders_.count(key)) return;
  renders_[key] = std::async(std::launch::async, RenderTrack, clip, trackFolder_, key,
                             std::shared_ptr<const std::atomic<bool>>(stopRenders_))
                      .share();
}

bool SdlAudioOutput::PlayTrack(Music& music) {
  if (auto render = renders_.find(music.key); render != renders_.end()) {
    if (render->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const Track& track = render->second.get();
    if (!track.error.empty()) {
      if (reported_.insert(music.key).second) Log::Warning("No music: " + track.error);
      music.failed = true;
      return true;
    }
    if (!track.note.empty() && reported_.insert(music.key).second)
      Log::Info("The track " + music.clip->name() + " is kept in memory for this run: " + track.note);
    MusicPtr stream;
    if (!track.path.empty()) {
      stream = LoadStream(SDL_RWFromFile(track.path.c_str(), "rb"));
    } else {
      music.wav = track.wav;
      stream = LoadStream(SDL_RWFromConstMem(track.wav->data(), static_cast<int>(track.wav->size())));
    }
    if (!stream) {
      Log::Warning("Cannot stream the track " + music.clip->name() + ": " + Mix_GetError());
      music.failed = true;
      return true;
    }
    return PlayStream(music, std::move(stream));
  }
  // A track made by an earlier run.
  if (const std::string path = TrackPath(*music.clip); !path.empty() && LinkOnTheWay(trackFolder_).empty()) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (!ec && OurFile(path)) {
      if (size == WavSize(*music.clip))
        if (MusicPtr stream = LoadStream(SDL_RWFromFile(path.c_str(), "rb")))
          return PlayStream(music, std::move(stream));
      if (remade_.insert(music.key).second) Log::Warning("The kept track " + path + " is damaged; making it again");
      fs::remove(path, ec);
    }
  }
  BeginRender(music.clip, music.key);
  return false;
}

bool SdlAudioOutput::PlayStream(Music& music, MusicPtr stream) {
  Mix_VolumeMusic(MixerVolume(music.volume));
  if (Mix_PlayMusic(stream.get(), music.loop ? -1 : 0) != 0) {
    Log::Warning("Cannot play the track " + music.clip->name() + ": " + Mix_GetError());
    music.failed = true;
    return true;
  }
  if (music.paused) Mix_PauseMusic();
  music.stream = std::move(stream);
  return true;
}

void SdlAudioOutput::Tick() {
  Reap();
  if (music_ && !music_->stream && !music_->failed) PlayTrack(*music_);
}

void SdlAudioOutput::FinishRenders() {
  for (auto& [name, render] : renders_) render.wait();
  Tick();
}

void SdlAudioOutput::Stop(VoiceId id) {
  if (music_ && music_->id == id) {
    Mix_HaltMusic();
    music_.reset();
    return;
  }
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (OnChannel(id, it->second)) Mix_HaltChannel(it->second.channel);
  voices_.erase(it);
}

void SdlAudioOutput::SetPaused(VoiceId id, bool paused) {
  if (music_ && music_->id == id) {
    music_->paused = paused;
    if (music_->stream) paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    return;
  }
  auto it = voices_.find(id);
  if (it == voices_.end() || !OnChannel(id, it->second)) return;
  if (paused)
    Mix_Pause(it->second.channel);
  else
    Mix_Resume(it->second.channel);
}

void SdlAudioOutput::SetVolume(VoiceId id, float volume) {
  if (music_ && music_->id == id) {
    music_->volume = volume;
    if (music_->stream) Mix_VolumeMusic(MixerVolume(volume));
    return;
  }
  auto it = voices_.find(id);
  if (it != voices_.end() && OnChannel(id, it->second)) Mix_Volume(it->second.channel, MixerVolume(volume));
}

bool SdlAudioOutput::IsPlaying(VoiceId id) const {
  if (music_ && music_->id == id) return music_->stream && Mix_PlayingMusic();
  auto it = voices_.find(id);
  return it != voices_.end() && OnChannel(id, it->second);
}

bool SdlAudioOutput::IsWaitingForTrack(VoiceId id) const {
  return music_ && music_->id == id && !music_->stream && !music_->failed;
}

}  // namespace Engine
