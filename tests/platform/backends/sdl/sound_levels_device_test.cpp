// Every sound the game plays, heard where the player hears it: played through the mixer onto
// SDL's "disk" device, which writes what a sound card would be handed (44.1 kHz, 16-bit mono,
// as the mixer is opened) to a file. No sound reaches past -1 dBFS there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/sound_bank.h"
#include "platform/engine/audio.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using Engine::AudioClip;
using Engine::SdlAudioOutput;

const double kCeiling = std::pow(10.0, -1.0 / 20);  // -1 dBFS, as a share of full scale
constexpr double kFullScale = 32767;

double Dbfs(double share) { return 20 * std::log10(std::max(share, 1e-9)); }

struct Heard {
  size_t samples = 0;
  double peak = 0;  // share of full scale
  int clipped = 0;
};

Heard Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> pcm(bytes.size() / 2);
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
  Heard h{pcm.size()};
  for (int16_t v : pcm) {
    h.peak = std::max(h.peak, std::abs(static_cast<int>(v)) / kFullScale);
    h.clipped += v >= 32767 || v <= -32767;
  }
  return h;
}

class DeviceLevels : public testing::Test {
 protected:
  std::unique_ptr<Engine::AudioOutput> Open() {
    std::unique_ptr<Engine::AudioOutput> out = SdlAudioOutput::OpenOrSilent(dir.File("tracks"));
    EXPECT_NE(dynamic_cast<SdlAudioOutput*>(out.get()), nullptr) << "the disk driver is a device";
    return out;
  }
  // Waits while the voice plays, up to `seconds` of wall time.
  static void WhilePlaying(SdlAudioOutput& mixer, Engine::VoiceId id, double seconds) {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    while (mixer.IsPlaying(id) && SDL_GetTicks64() < end) SDL_Delay(2);
  }

  TestSupport::TempDir dir{"spireleap-levels"};
  std::string file = dir.File("device.raw");
  TestSupport::ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  TestSupport::ScopedEnv target{"SDL_DISKAUDIOFILE", file.c_str()};
};

std::shared_ptr<AudioClip> SoundNamed(const std::string& name) {
  for (auto& clip : Content::EverySound())
    if (clip->name() == name) return clip;
  return nullptr;
}

// Each sound alone, at the volume the game plays it, from its start to its end, written as
// fast as the mixer makes it.
TEST_F(DeviceLevels, EverySoundPeaksUnderMinusOneDbfsAtTheDevice) {
  TestSupport::ScopedEnv pace{"SDL_DISKAUDIODELAY", "0"};
  for (const std::shared_ptr<AudioClip>& clip : Content::EverySound()) {
    SCOPED_TRACE(clip->name());
    ASSERT_TRUE(clip->LoadAudioData());
    const Engine::Result<std::vector<int16_t>> rendered = clip->Render();
    ASSERT_TRUE(rendered) << rendered.reason();
    const std::vector<int16_t>& made = *rendered;
    int madePeak = 0;
    for (int16_t v : made) madePeak = std::max(madePeak, std::abs(static_cast<int>(v)));
    {
      std::unique_ptr<Engine::AudioOutput> out = Open();
      auto* mixer = dynamic_cast<SdlAudioOutput*>(out.get());
      ASSERT_NE(mixer, nullptr);
      out->Start({1, clip, false, 1});
      // A track streams once its render is done. The device is not paced, so a short sound may
      // be written whole and over before this thread looks again: that it was played is told by
      // what the device was handed, below, not by asking whether it still plays.
      mixer->FinishRenders();
      WhilePlaying(*mixer, 1, 30 + 4 * clip->length());
      ASSERT_FALSE(mixer->IsPlaying(1)) << "it never ended";
    }
    const Heard heard = Read(file);
    ASSERT_GE(heard.samples, static_cast<size_t>(clip->frames())) << "less was written than it lasts";
    std::printf("%-16s %6.2f dBFS at the device\n", clip->name().c_str(), Dbfs(heard.peak));
    EXPECT_LE(heard.peak, kCeiling) << clip->name() << " peaks at " << Dbfs(heard.peak) << " dBFS at the device";
    EXPECT_EQ(heard.clipped, 0) << clip->name();
    // The device is handed the sound as it was made: the whole of it, at its own level.
    EXPECT_NEAR(heard.peak * kFullScale, madePeak, 2) << clip->name();
  }
}

// A win as the game plays it, in real time: the cheer over the play track, then the panel's
// jingle a second later.
TEST_F(DeviceLevels, TheWinOverThePlayTrackPeaksUnderMinusOneDbfs) {
  {
    std::unique_ptr<Engine::AudioOutput> out = Open();
    auto* mixer = dynamic_cast<SdlAudioOutput*>(out.get());
    ASSERT_NE(mixer, nullptr);
    std::shared_ptr<AudioClip> music = Content::GamePlayMusic(), cheer = SoundNamed("TraiHooray"),
                               jingle = Content::WinJingle();
    for (const auto& clip : {music, cheer, jingle}) ASSERT_TRUE(clip && clip->LoadAudioData());
    out->Start({1, music, true, 1});
    mixer->FinishRenders();
    ASSERT_TRUE(mixer->IsPlaying(1));
    SDL_Delay(300);
    out->Start({2, cheer, false, 1});
    SDL_Delay(1000);
    out->Start({3, jingle, false, 1});
    ASSERT_TRUE(mixer->IsPlaying(2) || mixer->IsPlaying(3));
    WhilePlaying(*mixer, 3, 5);
  }
  const Heard heard = Read(file);
  ASSERT_GT(heard.samples, static_cast<size_t>(AudioClip::kSampleRate)) << "less than a second was written";
  std::printf("the win over the play track: %.2f dBFS at the device\n", Dbfs(heard.peak));
  EXPECT_LE(heard.peak, kCeiling) << "the win peaks at " << Dbfs(heard.peak) << " dBFS at the device";
  EXPECT_EQ(heard.clipped, 0);
}

}  // namespace
