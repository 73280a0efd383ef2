#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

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

}  // namespace
