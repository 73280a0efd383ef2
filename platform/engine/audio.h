// The audio model: clips with loadable sample data, audio sources that play them in game
// time, the listener's pause, and the output a backend implements to make them heard.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/result.h"
#include "platform/engine/world.h"

namespace Engine {

enum class AudioDataLoadState { Unloaded, Loaded, Failed };

// How a clip is heard: short sounds are made whole and kept while loaded; long ones (music)
// are streamed by an output that can, so their samples never sit in memory.
enum class AudioClipLoadType { DecompressOnLoad, Streaming };

// A named sound of a known length whose samples (16-bit PCM at 44.1 kHz, mono or stereo,
// interleaved) come from a generator, so clips can be synthesised; a clip without one is
// silence of its length. Loading the data only says it is wanted: the samples are made when
// an output that is heard first asks for them, so a silent run never makes any.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  // Returns frames * channels interleaved samples.
  using Generator = std::function<std::vector<int16_t>(int frames, int channels, int sampleRate)>;

  AudioClip(std::string name, float lengthSeconds, int channels = 1, Generator generator = {},
            AudioClipLoadType loadType = AudioClipLoadType::DecompressOnLoad);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds, known whether loaded or not
  int channels() const { return channels_; }
  int frequency() const { return kSampleRate; }
  int frames() const { return frames_; }  // sample frames in the clip
  AudioClipLoadType loadType() const { return loadType_; }

  // Marks the data as wanted; true when it is. Only a clip with other than one or two
  // channels fails here; a generator that gives the wrong number of samples fails when
  // the samples are first asked for.
  bool LoadAudioData();
  // Drops the samples made so far.
  void UnloadAudioData();
  AudioDataLoadState loadState() const { return state_; }
  // The samples while loaded, made on the first call and kept until unloaded; none while
  // unloaded or when the generator failed (then the clip reads as Failed). A backend keeps
  // its own reference while it plays, so an unload during playback never pulls the data
  // from under it. Main thread only.
  std::shared_ptr<const std::vector<int16_t>> data() const;
  // Whether data() has made the samples (and they are still kept).
  bool hasSamples() const { return data_ != nullptr; }
  // The samples made afresh and not kept, for an output that streams the clip from a file
  // of its own. Safe on any thread while the generator is; fails when the generator gives
  // the wrong number of samples or the channel count cannot play.
  Result<std::vector<int16_t>> Render() const;

 private:
  std::string name_;
  float length_;
  int channels_;
  int frames_;
  Generator generator_;
  AudioClipLoadType loadType_;
  mutable AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
  mutable std::shared_ptr<const std::vector<int16_t>> data_;
};

// A render running on a thread of its own can be called off, so that nothing waits for it
// (quitting least of all): while a RenderStop lives on a thread, a generator running there
// that asks RenderStopped() learns whether to give up early. What a stopped render gives
// back is thrown away, so it may stop anywhere.
class RenderStop {
 public:
  explicit RenderStop(const std::atomic<bool>& stop);
  ~RenderStop();
  RenderStop(const RenderStop&) = delete;
  RenderStop& operator=(const RenderStop&) = delete;

 private:
  const std::atomic<bool>* outer_;
};
// Whether the render on this thread has been called off (never, outside a RenderStop).
bool RenderStopped();

using VoiceId = uint64_t;

// One sound being played: a clip from its start, at a volume, looping or not. The output
// asks the clip for samples only if it makes the sound heard.
struct VoiceStart {
  VoiceId id = 0;
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1;
};

// Where voices are heard. The model decides when a voice ends (by game time); the output
// only renders what it is told.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Start(const VoiceStart& voice) = 0;
  virtual void Stop(VoiceId id) = 0;
  virtual void SetPaused(VoiceId id, bool paused) = 0;
  virtual void SetVolume(VoiceId id, float volume) = 0;
  // Once a frame, before the sources move on: picks up work finished in the background.
  virtual void Tick() {}
};

// The output of headless runs: nothing is heard and no sample is ever made, but it knows
// which voices would be.
class SilentAudioOutput : public AudioOutput {
 public:
  void Start(const VoiceStart& voice) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetVolume(VoiceId, float) override {}

  int startedCount() const { return started_; }
  size_t activeCount() const { return active_.size(); }
  bool IsPaused(VoiceId id) const { return paused_.count(id) > 0; }

 private:
  int started_ = 0;
  std::set<VoiceId> active_;
  std::set<VoiceId> paused_;
};

class AudioSystem;

// Plays clips on its object: one main clip (Play, loop) and any number of overlapping
// one-shots. A source that is not active and enabled does not play, and disabling it
// stops everything it plays.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;                 // the main clip starts again at its end
  bool ignoreListenerPause = false;  // keeps playing while the listener is paused

  // The main clip from its start (a playing main clip restarts). Unloaded data is loaded.
  void Play();
  // Plays `oneShot` once on top of whatever plays; it does not change `clip`.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Stops the main clip and every one-shot.
  void Stop();
  // True while the main clip or a one-shot is playing (paused ones included).
  bool isPlaying() const { return !voices_.empty(); }
  // Seconds into the main clip, 0 when it does not play.
  float time() const;
  float volume() const { return volume_; }
  void setVolume(float v);

 protected:
  void OnDisable() override { Stop(); }

 private:
  friend class AudioSystem;
  struct Voice {
    VoiceId id;
    std::shared_ptr<AudioClip> clip;
    double position;  // seconds of game time played
    long startFrame;
    bool main;
    float volumeScale;
    bool paused;
  };
  void StartVoice(const std::shared_ptr<AudioClip>& c, bool main, float volumeScale);
  // Moves every voice started before `frame` on by dt unless the listener's pause holds it.
  void Advance(float dt, long frame, bool listenerPaused);

  std::vector<Voice> voices_;
  float volume_ = 1;
  AudioSystem* system_ = nullptr;
};

// Keeps the world's sources in game time and owns the output they are heard through.
class AudioSystem : public System {
 public:
  static constexpr Phase kPhase = Phase::Input;
  explicit AudioSystem(World&);

  AudioOutput& output() { return *output_; }
  // Installed by a backend before anything plays.
  void SetOutput(std::unique_ptr<AudioOutput> output);

  bool listenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool paused) { listenerPaused_ = paused; }

  void Tick(World& world) override;

 private:
  friend class AudioSource;
  VoiceId NextVoiceId() { return ++lastVoice_; }
  void Register(AudioSource* source) { sources_.emplace_back(source); }

  std::unique_ptr<AudioOutput> output_;
  std::vector<Ref<AudioSource>> sources_;
  bool listenerPaused_ = false;
  VoiceId lastVoice_ = 0;
};

// The listener's pause: while on, every source that does not ignore it holds its place.
class AudioListener {
 public:
  static bool pause(World& world) { return world.Context<AudioSystem>().listenerPaused(); }
  static void SetPause(World& world, bool paused) { world.Context<AudioSystem>().SetListenerPaused(paused); }
};

}  // namespace Engine
