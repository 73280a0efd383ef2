/*
 * Renders the clips of the content sound bank and judges them as 16-bit samples: level, silence,
 * likeness to one another and loop ends. Effects come from RenderedEffects, which shares one set
 * of renders between tests, while the music tests render their tracks on the spot. Small measures
 * such as Peak, Rms and Similarity turn samples into numbers, and the tests hold these against
 * limits. The last tests write renders out as WAV files and read them back, then fill a
 * SoundManager in a world and step it until it plays.
 */
#include "content/sound_bank.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "feedback/sound.h"
#include "feedback/sound_data.h"
#include "feedback/sound_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

using Engine::AudioClip;
using Feedback::SoundData;
namespace fs = std::filesystem;

namespace {

constexpr int kFullScale = 32767;

// Returns a copy, taken before the clip is unloaded again. A clip that fails to load marks the
// test as failed but still yields an empty vector, so callers that index the samples check the
// size first.
std::vector<int16_t> Render(AudioClip& clip) {
  EXPECT_TRUE(clip.LoadAudioData()) << clip.name();
  std::vector<int16_t> samples = clip.data() ? *clip.data() : std::vector<int16_t>{};
  clip.UnloadAudioData();
  return samples;
}

int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  // Widened to int, the lowest sample, -32768, has the magnitude 32768, which int16_t could not
  // hold.
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// Root mean square over the half-open range from..to, which must lie inside s. An empty range
// gives 0 instead of a division by zero.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// The sum of squares is not divided by the length, so of two equally loud sounds the longer one
// has more energy.
double Energy(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return sum;
}

// The longest stretch, in seconds, in which no 10 ms window rises above a whisper.
double LongestSilence(const std::vector<int16_t>& s) {
  const size_t window = AudioClip::kSampleRate / 100;
  int quiet = 0, longest = 0;
  // Steps by whole windows; a remainder shorter than 10 ms at the end is not measured.
  for (size_t i = 0; i + window <= s.size(); i += window) {
    // One window at or above 100 RMS starts the count afresh. Forty quiet windows in a row come to
    // 0.4 s, which is already too long for a music track below.
    quiet = Rms(s, i, i + window) < 100 ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  return longest / 100.0;
}

std::shared_ptr<AudioClip> ClipOf(SoundData id) {
  for (const auto& entry : Content::SoundSources())
    if (entry.sound == id) return entry.audioClip;
  return nullptr;
}

// The rendered effects, made once for the whole suite.
const std::map<SoundData, std::vector<int16_t>>& RenderedEffects() {
  // The initialiser runs on the first call, so a run that needs no effects renders none. Were an
  // identifier listed twice, the later clip would replace the earlier one here.
  static const std::map<SoundData, std::vector<int16_t>> rendered = [] {
    std::map<SoundData, std::vector<int16_t>> out;
    for (auto& entry : Content::SoundSources()) out[entry.sound] = Render(*entry.audioClip);
    return out;
  }();
  return rendered;
}

TEST(SoundBankTest, EveryIdentifierButNoneHasExactlyOneClipOfItsName) {
  auto sources = Content::SoundSources();
  std::map<SoundData, int> entries;
  for (const auto& s : sources) {
    ++entries[s.sound];
    ASSERT_TRUE(s.audioClip);
    EXPECT_EQ(s.audioClip->name(), Feedback::SoundDataName(s.sound));
  }
  for (int i = 0; i < Feedback::kSoundDataCount; ++i) {
    auto id = static_cast<SoundData>(i);
    // Indexing the map creates a zero for an identifier that had no entry, so a missing clip shows
    // up as 0 against the expected 1.
    EXPECT_EQ(entries[id], id == SoundData::None ? 0 : 1) << Feedback::SoundDataName(id);
  }
}

TEST(SoundBankTest, LengthsAreKnownWithoutMakingAnySamples) {
  for (const auto& s : Content::SoundSources()) {
    // The state is checked first, so the length and channel count that follow are read from a clip
    // that holds no samples yet.
    EXPECT_EQ(s.audioClip->loadState(), Engine::AudioDataLoadState::Unloaded);
    EXPECT_GE(s.audioClip->length(), 0.1f) << s.audioClip->name();
    EXPECT_LE(s.audioClip->length(), 1.2f) << s.audioClip->name();
    EXPECT_EQ(s.audioClip->channels(), 1);
  }
  EXPECT_EQ(Content::HomeMusic()->loadState(), Engine::AudioDataLoadState::Unloaded);
}

class EffectSound : public testing::TestWithParam<int> {};

// The peak must fall between 0.28 and 0.9 of full scale, roughly 9175 to 29490. The RMS limit is
// there as well because a single spike could satisfy the peak check on its own.
TEST_P(EffectSound, IsAudibleUnclippedAndStartsAndEndsInSilence) {
  auto id = static_cast<SoundData>(GetParam());
  const std::vector<int16_t>& s = RenderedEffects().at(id);
  // Has to stop the test on failure: front() and back() need a sample, and s.size() - ms would
  // wrap around on a render shorter than a millisecond.
  ASSERT_GT(s.size(), 100u);
  int peak = Peak(s);
  EXPECT_LT(peak, kFullScale * 0.9) << "too close to clipping";
  // The softest class sits near -10 dBFS, leaving the mixer room for the music under it.
  EXPECT_GT(peak, kFullScale * 0.28) << "too quiet";
  EXPECT_GT(Rms(s, 0, s.size()), 600) << "hardly anything to hear";
  // No click: the first and last milliseconds stay near zero.
  const size_t ms = AudioClip::kSampleRate / 1000;
  EXPECT_EQ(s.front(), 0);
  EXPECT_EQ(s.back(), 0);
  EXPECT_LT(Rms(s, 0, ms), 1500);
  EXPECT_LT(Rms(s, s.size() - ms, s.size()), 1500);
}

// Runs when the parameterised tests are registered, so it gathers plain numbers and renders
// nothing.
std::vector<int> EffectIds() {
  std::vector<int> ids;
  for (int i = 0; i < Feedback::kSoundDataCount; ++i)
    if (static_cast<SoundData>(i) != SoundData::None) ids.push_back(i);
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectSound, testing::ValuesIn(EffectIds()),
                         [](const testing::TestParamInfo<int>& test) {
                           // The name becomes part of the test's name, which GoogleTest wants
                           // unique and made of letters, digits and underscores.
                           return std::string(Feedback::SoundDataName(static_cast<SoundData>(test.param)));
                         });

// Normalised correlation of two renders over their common start: 1 for the same waveform.
double Similarity(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  size_t n = std::min(a.size(), b.size());
  // Loudness cancels out: for {1, 2} and {2, 4}, ab is 10, aa is 5 and bb is 20, so the result is
  // 10 / sqrt(100) = 1.
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  // A silent or empty render has no energy to divide by and counts as unlike anything.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Starting b just after a compares each pair once and keeps an effect from being compared with
// itself.
TEST(SoundBankTest, NoTwoEffectsSoundAlike) {
  const auto& rendered = RenderedEffects();
  for (auto a = rendered.begin(); a != rendered.end(); ++a)
    for (auto b = std::next(a); b != rendered.end(); ++b)
      EXPECT_LT(Similarity(a->second, b->second), 0.9)
          << Feedback::SoundDataName(a->first) << " and " << Feedback::SoundDataName(b->first);
}

TEST(SoundBankTest, AComboCarriesMoreThanItsSingleBlow) {
  const auto& r = RenderedEffects();
  // Each combo is paired with the first blow of the same family. It must last longer and hold more
  // than twice the energy, so a mere stretch of quiet tail does not pass.
  const std::pair<SoundData, SoundData> families[] = {
      {SoundData::ComboDam, SoundData::Dam1},       {SoundData::ComboKiem, SoundData::Kiem1},
      {SoundData::ComboChuy, SoundData::Chuy1},     {SoundData::ComboMace, SoundData::Mace1},
      {SoundData::ComboDagger, SoundData::Dagger1}, {SoundData::ComboRiu, SoundData::Riu1}};
  for (auto [combo, blow] : families) {
    EXPECT_GT(r.at(combo).size(), r.at(blow).size()) << Feedback::SoundDataName(combo);
    EXPECT_GT(Energy(r.at(combo)), 2 * Energy(r.at(blow))) << Feedback::SoundDataName(combo);
  }
}

// Holds the function that makes the clip, not the clip, so listing the tracks as parameters builds
// neither of them.
struct Track {
  const char* name;
  std::shared_ptr<AudioClip> (*make)();
};

class MusicTrack : public testing::TestWithParam<Track> {};

TEST_P(MusicTrack, PlaysWithoutGapsAndLoopsWithoutAClick) {
  std::shared_ptr<AudioClip> clip = GetParam().make();
  EXPECT_GE(clip->length(), 15.0f);
  EXPECT_LE(clip->length(), 60.0f);
  std::vector<int16_t> s = Render(*clip);
  // The frame count is known before rendering and must match what the synthesis delivers; the
  // checks below also rely on the samples being there.
  ASSERT_EQ(s.size(), static_cast<size_t>(clip->frames()));
  EXPECT_LT(Peak(s), kFullScale * 0.9);
  EXPECT_GT(Rms(s, 0, s.size()), 1000);
  EXPECT_LT(LongestSilence(s), 0.4);
  // The loop point joins the end to the start: both sides are quiet for a moment only.
  EXPECT_EQ(s.front(), 0);
  EXPECT_EQ(s.back(), 0);
  // The first quarter second and the last half second must both be audible, so the zero samples at
  // the ends cannot hide a long fade.
  const size_t quarter = AudioClip::kSampleRate / 4;
  EXPECT_GT(Rms(s, 0, quarter), 300);
  EXPECT_GT(Rms(s, s.size() - 2 * quarter, s.size()), 300);
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTrack,
                         testing::Values(Track{"Home", Content::HomeMusic}, Track{"GamePlay", Content::GamePlayMusic}),
                         [](const testing::TestParamInfo<Track>& test) { return std::string(test.param.name); });

// Quitting calls off a track still being made; the synthesis then stops adding notes at once.
TEST(SoundBankTest, ATrackWhoseRenderIsCalledOffAddsNothingMore) {
  // Already raised before the first render begins, so each track is called off from its very
  // start.
  std::atomic<bool> stop{true};
  Engine::RenderStop scope(stop);
  for (auto make : {Content::HomeMusic, Content::GamePlayMusic}) {
    std::shared_ptr<AudioClip> clip = make();
    const Engine::Result<std::vector<int16_t>> samples = clip->Render();
    // A render that is called off still succeeds and returns samples, but they are all zero.
    ASSERT_TRUE(samples) << samples.reason();
    EXPECT_EQ(Peak(*samples), 0) << clip->name();
  }
}

TEST(SoundBankTest, TheTwoTracksDiffer) {
  std::vector<int16_t> home = Render(*Content::HomeMusic());
  std::vector<int16_t> play = Render(*Content::GamePlayMusic());
  // Similarity looks at the common start alone, so the lengths are compared separately.
  EXPECT_NE(home.size(), play.size());
  EXPECT_LT(Similarity(home, play), 0.5);
}

// ---- files to listen to ----

void WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
  // Numbers are written as they lie in memory, which is the little-endian order of RIFF on a
  // little-endian machine.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream out(path, std::ios::binary);
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes, so 36 remain. For 1000
  // samples, bytes is 2000, this field 2036 and the file 2044 bytes long.
  u32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, 1);  // mono
  u32(out, AudioClip::kSampleRate);
  u32(out, AudioClip::kSampleRate * 2);
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

TEST(SoundBankTest, RenderedWavFilesHoldTheClipsAsTheyWereMade) {
  std::string pattern = (fs::temp_directory_path() / "spireleap-sounds-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so pattern holds the real directory name
  // from here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  for (SoundData id : {SoundData::Kiem1, SoundData::MoRuong, SoundData::TraiHooray}) {
    const std::vector<int16_t>& samples = RenderedEffects().at(id);
    fs::path file = dir / (std::string(Feedback::SoundDataName(id)) + ".wav");
    WriteWav(file.string(), samples);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Must hold before the memcpy below, which reads that many bytes from behind the 44-byte
    // header.
    ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    std::vector<int16_t> back(samples.size());
    std::memcpy(back.data(), bytes.data() + 44, samples.size() * 2);
    EXPECT_EQ(back, samples);
    EXPECT_NEAR(static_cast<double>(back.size()) / AudioClip::kSampleRate, ClipOf(id)->length(),
                1.0 / AudioClip::kSampleRate);
  }
  fs::remove_all(dir);
}

// ---- the manager's content ----

TEST(SoundBankTest, AFilledManagerPlaysItsTableOnAPoolOfEightAndTheHomeTrack) {
  Engine::World world;
  auto* manager = world.CreateObject("SoundManager")->AddComponent<Feedback::SoundManager>();
  Content::FillSoundManager(*manager);
  EXPECT_EQ(manager->amount, 8);
  EXPECT_TRUE(manager->shouldExpand);
  ASSERT_TRUE(manager->music);
  EXPECT_TRUE(manager->music->loop);
  EXPECT_EQ(manager->music->gameObject().parent(), &manager->gameObject());
  // The first step builds the pool and starts the home track; what was checked above is just the
  // filled-in setup.
  world.Step(1.0f / 60);

  EXPECT_EQ(manager->soundPools.size(), 8u);
  EXPECT_EQ(manager->music->clip, manager->homeClip);
  EXPECT_TRUE(manager->music->isPlaying());
  Feedback::Sound::PlaySound(world, SoundData::NhatDo);
  // No pooled source is in use yet, so the first one is taken and switched on.
  ASSERT_TRUE(manager->soundPools[0]->gameObject().activeSelf());
  EXPECT_EQ(manager->soundPools[0]->clip, Feedback::Sound::GetAudioClip(world, SoundData::NhatDo));
  EXPECT_TRUE(manager->soundPools[0]->audioSource->isPlaying());
}

}  // namespace
