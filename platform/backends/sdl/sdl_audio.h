// The audio model heard through SDL2_mixer, mixed in mono: every sound of the game is mono,
// and SDL spreads the mix over the device's channels. An effect's samples are made once and
// every voice of it plays one chunk over them. A streamed clip (music) is rendered once, in
// the background, into a WAV file in the cache folder and streamed from there by the mixer's
// music player; later runs find the file and make nothing.
#pragma once

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/backends/sdl/sdl_handles.h"

namespace Engine {

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kChannels = 64;  // effects heard at once, besides the music

  // The device's output, or the silent one (with one info line) when no device can be
  // opened: a machine without sound still plays the game. Rendered tracks are kept in
  // `trackFolder` (made when first needed); without one they live in memory for the run.
  static std::unique_ptr<AudioOutput> OpenOrSilent(const std::string& trackFolder = {});

  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Start(const VoiceStart& voice) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetVolume(VoiceId id, float volume) override;
  // Starts a track whose render has finished.
  void Tick() override;

  // The voice is heard now: an effect the mixer still plays, or the music stream.
  bool IsPlaying(VoiceId id) const;
  // The voice is the music, waiting for its track to be rendered.
  bool IsWaitingForTrack(VoiceId id) const;
  size_t voiceCount() const { return voices_.size() + (music_ ? 1 : 0); }
  // Effects whose samples are kept for the mixer.
  size_t soundCount() const { return sounds_.size(); }
  // Tracks rendered (or being rendered) by this output.
  size_t renderCount() const { return renders_.size(); }
  // Waits for every render in progress, then starts the music if it was waiting (tests).
  void FinishRenders();
  // Calls off the renders still running (what closing the output does first).
  void StopRenders() { stopRenders_->store(true); }
  // Where a streamed clip's track is kept; empty without a track folder.
  std::string TrackPath(const AudioClip& clip) const;

 private:
  explicit SdlAudioOutput(std::string trackFolder) : trackFolder_(std::move(trackFolder)) {}

  // An effect's samples as the mixer plays them, shared by all its voices.
  struct Sound {
    std::weak_ptr<const AudioClip> clip;
    std::shared_ptr<const std::vector<int16_t>> from;  // the clip's samples
    std::vector<int16_t> mono;                         // a mono mixdown of a stereo clip
    ChunkPtr chunk;
  };
  struct Voice {
    std::shared_ptr<Sound> sound;
    int channel = -1;
  };
  // A rendered track: written to `path`, or held in `wav` when it could not be.
  struct Track {
    std::string error;
    std::string path;
    std::shared_ptr<const std::vector<uint8_t>> wav;
    std::string note;  // why it is not in the cache folder
  };
  struct Music {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    std::string key;
    bool loop = false;
    float volume = 1;
    bool paused = false;
    bool failed = false;
    MusicPtr stream;
    std::shared_ptr<const std::vector<uint8_t>> wav;  // what an in-memory stream reads
  };

  void StartEffect(const VoiceStart& start);
  void StartMusic(const VoiceStart& start);
  std::shared_ptr<Sound> SoundOf(const std::shared_ptr<const AudioClip>& clip);
  // Plays the music from a finished render or a file found in the folder; false while
  // there is neither yet.
  bool PlayTrack(Music& music);
  bool PlayStream(Music& music, MusicPtr stream);
  void BeginRender(const std::shared_ptr<const AudioClip>& clip, const std::string& key);
  static Track RenderTrack(const std::shared_ptr<const AudioClip>& clip, const std::string& folder,
                           const std::string& fileName, const std::shared_ptr<const std::atomic<bool>>& stop);
  // Frees voices the mixer has finished with and effects no clip holds any more.
  void Reap();
  bool OnChannel(VoiceId id, const Voice& v) const;

  std::string trackFolder_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelVoice_ = std::vector<VoiceId>(kChannels, 0);  // last voice given each channel
  std::unordered_map<const AudioClip*, std::shared_ptr<Sound>> sounds_;
  std::optional<Music> music_;
  std::map<std::string, std::shared_future<Track>> renders_;  // by track file name
  // Set when the output closes: a render still running gives up, writes nothing, and is
  // made again by the next run that needs it.
  std::shared_ptr<std::atomic<bool>> stopRenders_ = std::make_shared<std::atomic<bool>>(false);
  std::set<std::string> remade_;  // tracks found damaged and made again this run
  std::set<std::string> reported_;
};

}  // namespace Engine
