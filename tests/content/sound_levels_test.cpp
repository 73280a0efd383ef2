// Every sound the game plays, measured as its synthesis makes it: no sample reaches past
// -1 dBFS, and what is heard together leaves that room too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/sound_bank.h"
#include "platform/engine/audio.h"

namespace {

using Engine::AudioClip;

const double kCeiling = std::pow(10.0, -1.0 / 20);  // -1 dBFS, as a share of full scale
constexpr double kSampleFullScale = 32767;

double Dbfs(double share) { return 20 * std::log10(std::max(share, 1e-9)); }

struct Rendered {
  std::vector<int16_t> samples;
  double peak = 0;  // share of full scale
  int clipped = 0;  // samples at full scale
};

Rendered Measure(std::vector<int16_t> samples) {
  Rendered r{std::move(samples)};
  for (int16_t v : r.samples) {
    r.peak = std::max(r.peak, std::abs(static_cast<int>(v)) / kSampleFullScale);
    r.clipped += v >= 32767 || v <= -32767;
  }
  return r;
}

// Every sound rendered once for the suite, by clip name.
const std::map<std::string, Rendered>& Sounds() {
  static const std::map<std::string, Rendered> sounds = [] {
    std::map<std::string, Rendered> out;
    for (const auto& clip : Content::EverySound()) {
      Engine::Result<std::vector<int16_t>> samples = clip->Render();
      EXPECT_TRUE(samples) << clip->name() << ": " << (samples ? "" : samples.reason());
      out[clip->name()] = Measure(samples ? std::move(*samples) : std::vector<int16_t>{});
    }
    return out;
  }();
  return sounds;
}

std::vector<std::string> SoundNames() {
  std::vector<std::string> names;
  for (const auto& clip : Content::EverySound()) names.push_back(clip->name());
  return names;
}

TEST(SoundLevelsTest, TheCatalogueHoldsEveryEffectBothTracksTheJinglesAndTheDigging) {
  const auto names = SoundNames();
  EXPECT_EQ(names.size(), Content::SoundSources().size() + 5);
  for (const char* name : {"Home", "GamePlay", "WinJingle", "LoseJingle", "mine_dig", "TraiHooray", "BamNut"})
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
}

TEST(SoundLevelsTest, EverySoundPeaksUnderMinusOneDbfsWithNoClippedSample) {
  for (const auto& [name, r] : Sounds()) {
    ASSERT_FALSE(r.samples.empty()) << name;
    EXPECT_LE(r.peak, kCeiling) << name << " peaks at " << Dbfs(r.peak) << " dBFS";
    EXPECT_EQ(r.clipped, 0) << name;
    // Headroom is not silence: every sound still carries something to hear (the mine's pick,
    // heard six at a time, is a soft tap by design).
    EXPECT_GT(r.peak, name == "mine_dig" ? 0.05 : 0.1) << name << " peaks at only " << Dbfs(r.peak) << " dBFS";
  }
}

// The music plays under everything, lined up with an effect however it happens to be; only
// the sum of the two peaks bounds what the mixer is handed.
TEST(SoundLevelsTest, AnySoundOverEitherTrackStaysUnderMinusOneDbfs) {
  const auto& sounds = Sounds();
  for (const char* track : {"Home", "GamePlay"})
    for (const auto& [name, r] : sounds) {
      if (name == "Home" || name == "GamePlay") continue;
      const double sum = r.peak + sounds.at(track).peak;
      EXPECT_LE(sum, kCeiling) << name << " over " << track << " can reach " << Dbfs(sum) << " dBFS";
    }
}

// When the mine opens, each open mine's first worker starts digging at once: six picks can
// strike together over the home track.
TEST(SoundLevelsTest, SixPicksStrikingTogetherOverTheHomeTrackStayUnderMinusOneDbfs) {
  const auto& sounds = Sounds();
  const double sum = 6 * sounds.at("mine_dig").peak + sounds.at("Home").peak;
  EXPECT_LE(sum, kCeiling) << "six picks over the home track reach " << Dbfs(sum) << " dBFS";
}

// A win cheers at once and the panel's jingle follows a second later (a frame or so either
// way) over the play track.
TEST(SoundLevelsTest, TheWinCheerAndJingleOverThePlayTrackStayUnderMinusOneDbfs) {
  const auto& sounds = Sounds();
  const std::vector<int16_t>& cheer = sounds.at("TraiHooray").samples;
  const std::vector<int16_t>& jingle = sounds.at("WinJingle").samples;
  const double music = sounds.at("GamePlay").peak;
  double worst = 0, worstAt = 0;
  for (int frame = 54; frame <= 72; ++frame) {  // 0.9 s to 1.2 s at 60 frames a second
    const auto offset = static_cast<size_t>(frame) * AudioClip::kSampleRate / 60;
    for (size_t i = 0; i < std::max(cheer.size(), offset + jingle.size()); ++i) {
      const int a = i < cheer.size() ? cheer[i] : 0;
      const int b = i >= offset && i - offset < jingle.size() ? jingle[i - offset] : 0;
      if (std::abs(a + b) / kSampleFullScale > worst) {
        worst = std::abs(a + b) / kSampleFullScale;
        worstAt = frame / 60.0;
      }
    }
  }
  EXPECT_LE(worst + music, kCeiling) << "with the jingle " << worstAt << " s after the cheer: " << Dbfs(worst + music)
                                     << " dBFS";
}

}  // namespace
