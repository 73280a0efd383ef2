#include "platform/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/log.h"

using namespace Engine;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::shared_ptr<AudioClip> Tone(const char* name, int channels) {
  auto clip = std::make_shared<AudioClip>(name, 3.0f, channels, [](int frames, int ch, int rate) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * ch);
    for (int f = 0; f < frames; ++f)
      for (int c = 0; c < ch; ++c) s[f * ch + c] = static_cast<int16_t>(8000 * std::sin(f * 2 * 3.14159 * 440 / rate));
    return s;
  });
  EXPECT_TRUE(clip->LoadAudioData());
  return clip;
}

TEST(SdlAudioTest, WithoutADeviceTheOutputIsSilentAndSaysSoOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  std::unique_ptr<AudioOutput> out = SdlAudioOutput::OpenOrSilent();
  auto* silent = dynamic_cast<SilentAudioOutput*>(out.get());
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Info), 1);
  EXPECT_TRUE(log.Contains("silently"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  // The model's voices still keep their bookkeeping.
  auto clip = Tone("tone", 1);
  out->Start({1, clip, false, 1});
  EXPECT_EQ(silent->activeCount(), 1u);
}

TEST(SdlAudioTest, VoicesPlayPauseAndStopOnTheMixer) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::unique_ptr<AudioOutput> out = SdlAudioOutput::OpenOrSilent();
  auto* mixer = dynamic_cast<SdlAudioOutput*>(out.get());
  ASSERT_NE(mixer, nullptr) << "the dummy driver is a device";
  auto mono = Tone("mono", 1), stereo = Tone("stereo", 2);

  out->Start({1, mono, true, 0.5f});
  out->Start({2, stereo, false, 1});
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_TRUE(mixer->IsPlaying(2));
  EXPECT_EQ(Mix_Playing(-1), 2);

  out->SetPaused(1, true);
  EXPECT_EQ(Mix_Paused(-1), 1);
  EXPECT_TRUE(mixer->IsPlaying(1));  // held, not ended
  out->SetPaused(1, false);
  EXPECT_EQ(Mix_Paused(-1), 0);

  out->Stop(1);
  EXPECT_FALSE(mixer->IsPlaying(1));
  EXPECT_EQ(mixer->voiceCount(), 1u);
  EXPECT_EQ(Mix_Playing(-1), 1);
  out->Stop(99);  // unknown voices are nothing to stop
  EXPECT_TRUE(mixer->IsPlaying(2));
}

TEST(SdlAudioTest, StoppingAVoiceNeverCutsAnotherOnTheSameChannel) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::unique_ptr<AudioOutput> out = SdlAudioOutput::OpenOrSilent();
  auto* mixer = dynamic_cast<SdlAudioOutput*>(out.get());
  ASSERT_NE(mixer, nullptr);
  auto clip = Tone("tone", 1);
  out->Start({1, clip, false, 1});
  // The mixer finishes voice 1 on its own (as at a clip's end) before the model stops it.
  Mix_HaltChannel(-1);
  out->Start({2, clip, false, 1});
  out->Stop(1);
  EXPECT_TRUE(mixer->IsPlaying(2));
  EXPECT_EQ(Mix_Playing(-1), 1);
}

// SDL's "disk" driver writes what the device would play to a file (16-bit mono, as the mixer is
// opened): the tone must come out at its pitch and loudness, and a voice at half volume half
// as loud.
TEST(SdlAudioTest, AVoiceReachesTheDeviceAtItsPitchAndVolume) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("spireleap-audio-" + std::to_string(getpid()) + ".raw")).string();
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv target("SDL_DISKAUDIOFILE", file.c_str());
  // The driver writes faster than real time, so a busy machine still gets enough of each voice.
  ScopedEnv pace("SDL_DISKAUDIODELAY", "5");
  auto clip = Tone("tone", 1);  // 440 Hz at amplitude 8000
  {
    std::unique_ptr<AudioOutput> out = SdlAudioOutput::OpenOrSilent();
    ASSERT_NE(dynamic_cast<SdlAudioOutput*>(out.get()), nullptr) << "the disk driver is a device";
    out->Start({1, clip, true, 1});
    SDL_Delay(300);
    out->Stop(1);
    out->Start({2, clip, true, 0.5f});
    SDL_Delay(300);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  std::vector<int16_t> heard(bytes.size() / 2);
  std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
  // The first voice begins at the first sound; the second ends at the last.
  auto loud = [](int16_t v) { return v > 100 || v < -100; };
  const auto first = std::find_if(heard.begin(), heard.end(), loud);
  const auto last = std::find_if(heard.rbegin(), heard.rend(), loud);
  ASSERT_TRUE(first != heard.end()) << "nothing was played";
  const size_t begin = first - heard.begin(), end = heard.rend() - last;
  constexpr size_t kStretch = AudioClip::kSampleRate / 5;  // 0.2 s
  ASSERT_GT(end - begin, 4 * kStretch) << "too little was played";

  // Loudness and pitch over 0.2 s from `from`.
  struct Stretch {
    double rms;
    double hz;
  };
  auto measure = [&](size_t from) {
    double sum = 0;
    int crossings = 0;
    for (size_t i = from; i < from + kStretch; ++i) {
      sum += static_cast<double>(heard[i]) * heard[i];
      if (i > from && (heard[i - 1] < 0) != (heard[i] < 0)) ++crossings;
    }
    return Stretch{std::sqrt(sum / kStretch), crossings / 2.0 / 0.2};
  };
  const Stretch full = measure(begin + kStretch / 4), half = measure(end - kStretch - kStretch / 4);
  EXPECT_NEAR(full.hz, 440, 10);
  EXPECT_NEAR(full.rms, 8000 / std::sqrt(2.0), 400);
  EXPECT_NEAR(half.hz, 440, 10);
  EXPECT_NEAR(half.rms / full.rms, 0.5, 0.05);
}

// Clips whose generator counts its runs (a track's render runs on another thread).
class SdlTrackTest : public testing::Test {
 protected:
  SdlTrackTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "spireleap-tracks-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~SdlTrackTest() override { std::filesystem::remove_all(dir); }

  std::shared_ptr<AudioClip> Clip(const char* name, float seconds, AudioClipLoadType type, bool broken = false) {
    auto clip = std::make_shared<AudioClip>(
        name, seconds, 1,
        [runs = runs, broken](int frames, int, int) {
          ++*runs;
          std::vector<int16_t> s(static_cast<size_t>(broken ? 1 : frames));
          for (size_t f = 0; f < s.size(); ++f)
            s[f] = static_cast<int16_t>(6000 * std::sin(static_cast<double>(f) * 2 * 3.14159 * 220 / 44100));
          return s;
        },
        type);
    clip->LoadAudioData();
    return clip;
  }
  // The device's output (the dummy driver is one) keeping its tracks in `folder`.
  SdlAudioOutput* Open(const std::filesystem::path& folder) {
    out = SdlAudioOutput::OpenOrSilent(folder.string());
    return dynamic_cast<SdlAudioOutput*>(out.get());
  }

  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  std::filesystem::path dir;
  std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
  std::unique_ptr<AudioOutput> out;
};

TEST_F(SdlTrackTest, AnEffectIsMadeOnceAndEveryVoiceOfItSharesItsSamples) {
  SdlAudioOutput* mixer = Open(dir);
  ASSERT_NE(mixer, nullptr);
  auto clip = Clip("blow", 2.0f, AudioClipLoadType::DecompressOnLoad);
  for (VoiceId id = 1; id <= 3; ++id) mixer->Start({id, clip, false, 1});
  EXPECT_EQ(*runs, 1);
  EXPECT_EQ(mixer->soundCount(), 1u);
  EXPECT_EQ(Mix_Playing(-1), 3);
  EXPECT_TRUE(mixer->IsPlaying(1) && mixer->IsPlaying(3));
  // Once no voice plays it and the clip's data is dropped, the mixer lets go of it too.
  Mix_HaltChannel(-1);
  clip->UnloadAudioData();
  mixer->Tick();
  EXPECT_EQ(mixer->soundCount(), 0u);
  EXPECT_EQ(mixer->voiceCount(), 0u);
  EXPECT_EQ(mixer->renderCount(), 0u);  // effects are never written out
}

TEST_F(SdlTrackTest, ATrackIsRenderedOnceInTheBackgroundAndLaterRunsStreamItsFile) {
  auto clip = Clip("Home", 1.5f, AudioClipLoadType::Streaming);
  std::string path;
  {
    SdlAudioOutput* mixer = Open(dir / "tracks");
    ASSERT_NE(mixer, nullptr);
    path = mixer->TrackPath(*clip);
    EXPECT_FALSE(std::filesystem::exists(path));
    mixer->Start({7, clip, true, 0.8f});
    EXPECT_TRUE(mixer->IsWaitingForTrack(7));  // starting never waits for the render
    mixer->FinishRenders();
    EXPECT_EQ(*runs, 1);  // the file's render only: the clip itself keeps no samples
    EXPECT_TRUE(mixer->IsPlaying(7));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * static_cast<unsigned>(clip->frames()));
    // The same track again, as a scene change restarts it: nothing is made again.
    mixer->Stop(7);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    mixer->Start({8, clip, true, 0.8f});
    EXPECT_TRUE(mixer->IsPlaying(8));
    out.reset();
  }
  EXPECT_EQ(*runs, 1);
  SdlAudioOutput* mixer = Open(dir / "tracks");
  ASSERT_NE(mixer, nullptr);
  mixer->Start({1, clip, true, 1});
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_EQ(mixer->renderCount(), 0u);
  EXPECT_EQ(*runs, 1);
}

TEST_F(SdlTrackTest, ADamagedKeptTrackIsMadeAgain) {
  auto clip = Clip("Home", 1.0f, AudioClipLoadType::Streaming);
  // Cut short, and the right length with no header.
  const std::string damages[] = {std::string(100, 'x'), std::string(44 + 2 * clip->frames(), '\0')};
  for (const std::string& damage : damages) {
    SdlAudioOutput* mixer = Open(dir);
    ASSERT_NE(mixer, nullptr);
    const std::string path = mixer->TrackPath(*clip);
    std::ofstream(path, std::ios::binary) << damage;
    LogCapture log;
    mixer->Start({1, clip, true, 1});
    mixer->FinishRenders();
    EXPECT_TRUE(log.Contains("is damaged; making it again")) << log.Text();
    EXPECT_TRUE(mixer->IsPlaying(1));
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * static_cast<unsigned>(clip->frames()));
    out.reset();
  }
}

TEST_F(SdlTrackTest, WithoutAWritableFolderTheTrackPlaysFromMemory) {
  auto clip = Clip("Home", 1.0f, AudioClipLoadType::Streaming);
  std::ofstream(dir / "in-the-way") << "a file, not a folder";
  SdlAudioOutput* mixer = Open(dir / "in-the-way");
  ASSERT_NE(mixer, nullptr);
  LogCapture log;
  mixer->Start({1, clip, false, 1});
  mixer->FinishRenders();
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_TRUE(log.Contains("kept in memory for this run")) << log.Text();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The cache is ours: a track folder that is a link is never written, read or cleaned through,
// and in the folder only older renders that are plain files are removed, never a link.
TEST_F(SdlTrackTest, NothingIsWrittenOrRemovedThroughALink) {
  namespace fs = std::filesystem;
  auto clip = Clip("Home", 1.0f, AudioClipLoadType::Streaming);
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "Home-0123456789abcdef.wav") << "someone else's";
  fs::create_directories(dir / "cache");
  fs::create_directory_symlink(outside, dir / "cache" / "tracks");
  {
    SdlAudioOutput* mixer = Open(dir / "cache" / "tracks");
    ASSERT_NE(mixer, nullptr);
    LogCapture log;
    mixer->Start({1, clip, true, 1});
    mixer->FinishRenders();
    EXPECT_TRUE(mixer->IsPlaying(1)) << "the track plays from memory";
    EXPECT_TRUE(log.Contains("is a symbolic link")) << log.Text();
    out.reset();
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(outside)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Home-0123456789abcdef.wav"});
  std::ifstream kept(outside / "Home-0123456789abcdef.wav");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's");

  // A real folder: an older render that is a plain file goes, one that is a link stays.
  fs::remove(dir / "cache" / "tracks");
  fs::create_directories(dir / "cache" / "tracks");
  std::ofstream(dir / "cache" / "tracks" / "Home-00000000000000aa.wav") << "an older render";
  fs::create_symlink(outside / "Home-0123456789abcdef.wav", dir / "cache" / "tracks" / "Home-00000000000000bb.wav");
  SdlAudioOutput* mixer = Open(dir / "cache" / "tracks");
  ASSERT_NE(mixer, nullptr);
  mixer->Start({1, clip, true, 1});
  mixer->FinishRenders();
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_FALSE(fs::exists(dir / "cache" / "tracks" / "Home-00000000000000aa.wav"));
  EXPECT_TRUE(fs::is_symlink(dir / "cache" / "tracks" / "Home-00000000000000bb.wav"));
  EXPECT_TRUE(fs::exists(outside / "Home-0123456789abcdef.wav"));
  EXPECT_TRUE(fs::exists(mixer->TrackPath(*clip)));
}

TEST_F(SdlTrackTest, ATrackThatCannotBeMadeIsSilentAndSaysWhy) {
  auto clip = Clip("Home", 1.0f, AudioClipLoadType::Streaming, true);
  SdlAudioOutput* mixer = Open(dir);
  ASSERT_NE(mixer, nullptr);
  LogCapture log;
  mixer->Start({1, clip, true, 1});
  mixer->FinishRenders();
  EXPECT_FALSE(mixer->IsPlaying(1));
  EXPECT_FALSE(mixer->IsWaitingForTrack(1));
  EXPECT_TRUE(log.Contains("No music: Audio clip Home generated 1 samples instead of 44100")) << log.Text();
  EXPECT_FALSE(std::filesystem::exists(mixer->TrackPath(*clip)));
  mixer->Stop(1);
}

// Closing the output (as quitting does) never waits for a track still being made: its render
// is called off, and no file of it is kept, so a later run makes it whole.
TEST_F(SdlTrackTest, ClosingCallsOffARenderInProgressAndKeepsNoPartOfIt) {
  auto started = std::make_shared<std::atomic<bool>>(false);
  auto calledOff = std::make_shared<std::atomic<bool>>(false);
  auto clip = std::make_shared<AudioClip>(
      "Home", 1.0f, 1,
      [started, calledOff](int frames, int, int) {
        *started = true;
        // As long as a real track takes on a slow machine, unless it is told to stop.
        for (int i = 0; i < 60000 && !RenderStopped(); ++i) SDL_Delay(1);
        *calledOff = RenderStopped();
        return std::vector<int16_t>(static_cast<size_t>(frames), 1000);
      },
      AudioClipLoadType::Streaming);
  clip->LoadAudioData();
  std::string path;
  {
    SdlAudioOutput* mixer = Open(dir);
    ASSERT_NE(mixer, nullptr);
    path = mixer->TrackPath(*clip);
    mixer->Start({1, clip, true, 1});
    while (!*started) SDL_Delay(1);
    out.reset();
  }
  EXPECT_TRUE(*calledOff);
  EXPECT_FALSE(std::filesystem::exists(path));
  for (const auto& e : std::filesystem::directory_iterator(dir)) ADD_FAILURE() << "left behind: " << e.path();
}

}  // namespace
