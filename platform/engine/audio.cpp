/*
 * Turns play requests into voices that move on in game time, apart from whatever makes them heard.
 * A source marks its clip's data as wanted, takes an id from the world's audio system, tells the
 * output to start, and keeps a voice record under that id. The system's tick then moves each
 * source's voices on, and the source tells the output when one pauses or ends. Samples are made
 * only when something calls data() or Render(), so timing rests on the clip's stated length alone.
 */
#include "platform/engine/audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/log.h"

namespace Engine {
namespace {
// Play positions compare with a small tolerance so that 30 steps of 1/60 s make 0.5 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// ---- RenderStop ----

namespace {
// The flag of the innermost RenderStop on this thread, null when there is none.
thread_local const std::atomic<bool>* t_renderStop = nullptr;
}  // namespace

// Remembers the flag it covers so that stops can nest; they must end in reverse order, on the
// thread that made them.
RenderStop::RenderStop(const std::atomic<bool>& stop) : outer_(t_renderStop) { t_renderStop = &stop; }

RenderStop::~RenderStop() { t_renderStop = outer_; }

// Relaxed order is enough because the flag only says to give up and no other data is read on the
// strength of it.
bool RenderStopped() { return t_renderStop && t_renderStop->load(std::memory_order_relaxed); }

// ---- AudioClip ----

AudioClip::AudioClip(std::string name, float lengthSeconds, int channels, Generator generator,
                     AudioClipLoadType loadType)
    : name_(std::move(name)),
      length_(std::max(0.0f, lengthSeconds)),
      channels_(channels),
      frames_(static_cast<int>(std::lround(static_cast<double>(length_) * kSampleRate))),
      generator_(std::move(generator)),
      loadType_(loadType) {}

// A Failed clip is not turned away here: loading it again sets it back to Loaded, so the next
// data() call runs the generator once more.
bool AudioClip::LoadAudioData() {
  if (state_ == AudioDataLoadState::Loaded) return true;
  if (channels_ != 1 && channels_ != 2) {
    Log::Error("Audio clip " + name_ + " has " + std::to_string(channels_) + " channels; only 1 or 2 can play");
    state_ = AudioDataLoadState::Failed;
    return false;
  }
  state_ = AudioDataLoadState::Loaded;
  return true;
}

void AudioClip::UnloadAudioData() {
  data_.reset();
  state_ = AudioDataLoadState::Unloaded;
}

Result<std::vector<int16_t>> AudioClip::Render() const {
  if (channels_ != 1 && channels_ != 2)
    return Fail("Audio clip " + name_ + " has " + std::to_string(channels_) + " channels; only 1 or 2 can play");
  // Half a second of stereo is 22050 frames, so 44100 samples.
  size_t expected = static_cast<size_t>(frames_) * channels_;
  std::vector<int16_t> out = generator_ ? generator_(frames_, channels_, kSampleRate) : std::vector<int16_t>(expected, 0);
  if (out.size() != expected)
    return Fail("Audio clip " + name_ + " generated " + std::to_string(out.size()) + " samples instead of " +
                std::to_string(expected));
  return out;
}

std::shared_ptr<const std::vector<int16_t>> AudioClip::data() const {
  if (state_ != AudioDataLoadState::Loaded) return nullptr;
  if (!data_) {
    Result<std::vector<int16_t>> samples = Render();
    if (!samples) {
      Log::Error(samples.reason());
      // Leaving Loaded makes later calls return at the top, so a bad generator is run and logged
      // once per load, not on every request.
      state_ = AudioDataLoadState::Failed;
      return nullptr;
    }
    data_ = std::make_shared<const std::vector<int16_t>>(std::move(*samples));
  }
  return data_;
}

// ---- SilentAudioOutput ----

void SilentAudioOutput::Start(const VoiceStart& voice) {
  ++started_;
  active_.insert(voice.id);
}

void SilentAudioOutput::Stop(VoiceId id) {
  active_.erase(id);
  paused_.erase(id);
}

void SilentAudioOutput::SetPaused(VoiceId id, bool paused) {
  // Pausing an id that is not active is ignored, which keeps the paused set within the active one.
  if (paused && active_.count(id))
    paused_.insert(id);
  else
    paused_.erase(id);
}

// ---- AudioSource ----

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio source on " + gameObject().name() + " cannot play while disabled");
    return;
  }
  if (!clip) return;
  // Only the main voice is replaced; one-shots play on. A voice in the list means StartVoice has
  // run, so system_ is set here.
  auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.main; });
  if (it != voices_.end()) {
    system_->output().Stop(it->id);
    voices_.erase(it);
  }
  StartVoice(clip, true, 1);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio source on " + gameObject().name() + " cannot play while disabled");
    return;
  }
  if (!oneShot) return;
  StartVoice(oneShot, false, volumeScale);
}

void AudioSource::StartVoice(const std::shared_ptr<AudioClip>& c, bool main, float volumeScale) {
  // Only marks the data as wanted; an output that is heard makes the samples.
  if (!c->LoadAudioData()) return;
  // The first voice looks up the system and registers the source, once for its lifetime.
  if (!system_) {
    system_ = &world().Context<AudioSystem>();
    system_->Register(this);
  }
  Voice v{system_->NextVoiceId(), c, 0.0, world().time().frameCount, main, volumeScale, false};
  system_->output().Start({v.id, c, main && loop, volume_ * volumeScale});
  voices_.push_back(std::move(v));
}

void AudioSource::Stop() {
  // A source that never played has no voices, so disabling it does not touch the null system_.
  for (const Voice& v : voices_) system_->output().Stop(v.id);
  voices_.clear();
}

float AudioSource::time() const {
  for (const Voice& v : voices_)
    if (v.main) return static_cast<float>(v.position);
  return 0;
}

void AudioSource::setVolume(float v) {
  volume_ = v;
  for (const Voice& voice : voices_) system_->output().SetVolume(voice.id, volume_ * voice.volumeScale);
}

void AudioSource::Advance(float dt, long frame, bool listenerPaused) {
  AudioOutput& out = system_->output();
  bool held = listenerPaused && !ignoreListenerPause;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = *it;
    if (v.paused != held) {
      v.paused = held;
      out.SetPaused(v.id, held);
    }
    // A voice started this frame stays at 0 until the next one, but its pause state has already
    // been passed on above.
    if (held || v.startFrame >= frame) {
      ++it;
      continue;
    }
    v.position += dt;
    double length = v.clip->length();
    if (v.position + kTimeEpsilon < length) {
      ++it;
    } else if (v.main && loop && length > 0) {
      v.position = std::fmod(v.position, length);
      // A position just short of the end wraps to 0: with length 0.5, 0.4999995 counts as the end,
      // yet fmod leaves it unchanged.
      if (v.position + kTimeEpsilon >= length) v.position = 0;
      ++it;
    } else {
      out.Stop(v.id);
      it = voices_.erase(it);
    }
  }
}

// ---- AudioSystem ----

AudioSystem::AudioSystem(World&) : output_(std::make_unique<SilentAudioOutput>()) {}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  if (output) output_ = std::move(output);
}

void AudioSystem::Tick(World& world) {
  output_->Tick();
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  float dt = world.time().deltaTime;
  long frame = world.time().frameCount;
  for (const Ref<AudioSource>& s : sources_) s->Advance(dt, frame, listenerPaused_);
}

}  // namespace Engine
