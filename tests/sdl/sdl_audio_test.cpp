#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

#include "platform/audio.h"
#include "platform/log.h"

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
  out->Start({1, clip, clip->data(), false, 1});
  EXPECT_EQ(silent->activeCount(), 1u);
}

TEST(SdlAudioTest, VoicesPlayPauseAndStopOnTheMixer) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::unique_ptr<AudioOutput> out = SdlAudioOutput::OpenOrSilent();
  auto* mixer = dynamic_cast<SdlAudioOutput*>(out.get());
  ASSERT_NE(mixer, nullptr) << "the dummy driver is a device";
  auto mono = Tone("mono", 1), stereo = Tone("stereo", 2);

  out->Start({1, mono, mono->data(), true, 0.5f});
  out->Start({2, stereo, stereo->data(), false, 1});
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
  out->Start({1, clip, clip->data(), false, 1});
  // The mixer finishes voice 1 on its own (as at a clip's end) before the model stops it.
  Mix_HaltChannel(-1);
  out->Start({2, clip, clip->data(), false, 1});
  out->Stop(1);
  EXPECT_TRUE(mixer->IsPlaying(2));
  EXPECT_EQ(Mix_Playing(-1), 1);
}

// SDL's "disk" driver writes what the device would play to a file: the tone must come out at
// its pitch and loudness, and a voice at half volume half as loud.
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
    out->Start({1, clip, clip->data(), true, 1});
    SDL_Delay(300);
    out->Stop(1);
    out->Start({2, clip, clip->data(), true, 0.5f});
    SDL_Delay(300);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  std::vector<int16_t> left;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    int16_t l = 0;
    std::memcpy(&l, &bytes[i], sizeof l);
    left.push_back(l);
  }
  // The first voice begins at the first sound; the second ends at the last.
  auto loud = [](int16_t v) { return v > 100 || v < -100; };
  const auto first = std::find_if(left.begin(), left.end(), loud);
  const auto last = std::find_if(left.rbegin(), left.rend(), loud);
  ASSERT_TRUE(first != left.end()) << "nothing was played";
  const size_t begin = first - left.begin(), end = left.rend() - last;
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
      sum += static_cast<double>(left[i]) * left[i];
      if (i > from && (left[i - 1] < 0) != (left[i] < 0)) ++crossings;
    }
    return Stretch{std::sqrt(sum / kStretch), crossings / 2.0 / 0.2};
  };
  const Stretch full = measure(begin + kStretch / 4), half = measure(end - kStretch - kStretch / 4);
  EXPECT_NEAR(full.hz, 440, 10);
  EXPECT_NEAR(full.rms, 8000 / std::sqrt(2.0), 400);
  EXPECT_NEAR(half.hz, 440, 10);
  EXPECT_NEAR(half.rms / full.rms, 0.5, 0.05);
}

}  // namespace
