/*
 * Drives the audio classes through a stepped World and checks, frame by frame, when sources start
 * and stop. The fixture adds a source to a fresh object, plays clips on it, advances time in fixed
 * steps, and then compares what the source reports with the voices counted by the silent output.
 * Time moves only when the world is stepped, so results don't depend on the real clock. Other
 * tests use clips directly to follow loading, unloading and failing generators. The last one needs
 * no world and checks the per-thread stop flag for renders.
 */
#include "platform/engine/audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

using namespace Engine;

namespace {

// A pool item as the sound manager uses one: play a one-shot and hand the item back after
// the clip's length through a delayed call, noting whether the source was still busy then.
class OneShotItem : public Component {
 public:
  void Fire(std::shared_ptr<AudioClip> c) {
    source = GetComponent<AudioSource>();
    source->PlayOneShot(c);
    Invoke(
        [this] {
          busyAtRelease = source->isPlaying();
          released = true;
        },
        c->length());
  }
  // Null until Fire runs, so tests may read it only after that call.
  AudioSource* source = nullptr;
  bool released = false;
  // Starts true so that a false value proves the delayed call ran and found the source free.
  bool busyAtRelease = true;
};

class AudioTest : public testing::Test {
 protected:
  AudioSource* Source(const char* name = "speaker") { return world.CreateObject(name)->AddComponent<AudioSource>(); }
  // The cast is unchecked: it holds only while the world's audio system has a SilentAudioOutput.
  SilentAudioOutput& Output() { return static_cast<SilentAudioOutput&>(world.Context<AudioSystem>().output()); }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  // GoogleTest builds a new fixture for each test, so voice counts never carry over from one test
  // to the next.
  World world;
};

struct BusyCase {
  float length;
  float dt;
  int frames;  // frames for which the source stays busy
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BusyCase.
void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.length << " s at " << c.dt << " s a frame"; }

// AudioTest already derives from testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class OneShotLength : public AudioTest, public testing::WithParamInterface<BusyCase> {};

TEST_P(OneShotLength, KeepsTheSourceBusyExactlyForTheClipLength) {
  const BusyCase c = GetParam();
  auto clip = std::make_shared<AudioClip>("blow", c.length);
  Object* o = world.CreateObject("pool-item");
  o->AddComponent<AudioSource>();
  auto* item = o->AddComponent<OneShotItem>();
  Frames(1, c.dt);
  item->Fire(clip);
  EXPECT_TRUE(item->source->isPlaying());
  // Stopping one frame short pins the end to an exact frame. For 0.3 s at 0.1 s a frame, the
  // source is still busy after two frames and free after the third. Summing 1/60 thirty times in
  // floats need not give exactly 0.5, yet the end may not slip by a frame.
  Frames(c.frames - 1, c.dt);
  EXPECT_TRUE(item->source->isPlaying());
  EXPECT_FALSE(item->released);
  Frames(1, c.dt);
  EXPECT_FALSE(item->source->isPlaying());
  EXPECT_TRUE(item->released);
  EXPECT_FALSE(item->busyAtRelease);  // the delayed release sees a free source
  EXPECT_EQ(Output().activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, OneShotLength,
                         testing::Values(BusyCase{0.5f, 1.0f / 60, 30}, BusyCase{0.25f, 1.0f / 60, 15},
                                         BusyCase{1.0f, 0.02f, 50}, BusyCase{0.3f, 0.1f, 3}));

TEST_F(AudioTest, OverlappingOneShotsEndOneByOne) {
  AudioSource* s = Source();
  auto shortClip = std::make_shared<AudioClip>("short", 0.1f);
  auto longClip = std::make_shared<AudioClip>("long", 0.2f);
  // The longer clip starts first, so the voice that ends after 0.1 s is picked by its length and
  // not by its starting order.
  s->PlayOneShot(longClip);
  s->PlayOneShot(shortClip);
  EXPECT_EQ(Output().activeCount(), 2u);
  Frames(1, 0.1f);
  EXPECT_EQ(Output().activeCount(), 1u);
  EXPECT_TRUE(s->isPlaying());
  Frames(1, 0.1f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Output().startedCount(), 2);
  EXPECT_EQ(s->clip, nullptr);  // one-shots leave the main clip alone
}

TEST_F(AudioTest, ClipDataLoadsAndUnloads) {
  AudioClip::Generator ramp = [](int frames, int channels, int) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    // The values repeat every 1000 samples, so index 1234 holds 234, which is checked after
    // loading.
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(i % 1000);
    return out;
  };
  AudioClip clip("music", 0.5f, 2, ramp);
  EXPECT_EQ(clip.loadState(), AudioDataLoadState::Unloaded);
  EXPECT_EQ(clip.data(), nullptr);
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
  // 0.5 s at 44100 frames a second gives 22050 frames; two channels make that 44100 samples.
  EXPECT_EQ(clip.frames(), 22050);
  ASSERT_TRUE(clip.LoadAudioData());
  EXPECT_EQ(clip.loadState(), AudioDataLoadState::Loaded);
  ASSERT_NE(clip.data(), nullptr);
  EXPECT_EQ(clip.data()->size(), 44100u);
  EXPECT_EQ((*clip.data())[1234], 234);
  // Taken before the unload, because data() returns null afterwards.
  auto held = clip.data();
  clip.UnloadAudioData();
  EXPECT_EQ(clip.loadState(), AudioDataLoadState::Unloaded);
  EXPECT_EQ(clip.data(), nullptr);
  EXPECT_EQ(held->size(), 44100u);  // a player's own reference outlives the unload
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
}

TEST_F(AudioTest, ABadChannelCountFailsToLoadAndABadGeneratorWhenItsSamplesAreMade) {
  LogCapture log;
  AudioClip surround("surround", 0.1f, 6);
  EXPECT_FALSE(surround.LoadAudioData());
  EXPECT_EQ(surround.loadState(), AudioDataLoadState::Failed);
  AudioClip shortData("bad", 0.1f, 1, [](int, int, int) { return std::vector<int16_t>(3); });
  EXPECT_TRUE(shortData.LoadAudioData());
  // The order matters here: loading succeeds without noticing the short generator, and asking for
  // the data is what turns the state to Failed. The expected 4410 samples are 0.1 s of one channel
  // at 44100 a second.
  EXPECT_EQ(shortData.data(), nullptr);
  EXPECT_EQ(shortData.loadState(), AudioDataLoadState::Failed);
  EXPECT_TRUE(log.Contains("generated 3 samples instead of 4410"));
  const Result<std::vector<int16_t>> samples = shortData.Render();
  ASSERT_FALSE(samples);
  EXPECT_EQ(samples.reason(), "Audio clip bad generated 3 samples instead of 4410");
  // The count is exact: two errors in all for both failing clips, with the Render call included.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Headless, nothing is heard, so no sample is ever made; every voice still lasts exactly its
// clip's length, since the game's timing hangs on it.
TEST_F(AudioTest, TheSilentOutputNeverMakesASample) {
  int made = 0;
  // Returns the right number of samples, so a call would succeed and show up only in the counter.
  AudioClip::Generator counted = [&made](int frames, int channels, int) {
    ++made;
    return std::vector<int16_t>(static_cast<size_t>(frames) * channels);
  };
  auto effect = std::make_shared<AudioClip>("blow", 0.25f, 1, counted);
  auto track = std::make_shared<AudioClip>("music", 0.5f, 1, counted, AudioClipLoadType::Streaming);
  AudioSource* s = Source();
  s->clip = track;
  s->Play();
  s->PlayOneShot(effect);
  EXPECT_EQ(Output().activeCount(), 2u);
  // 15 frames are 0.25 s, which ends the effect; the next 15 reach 0.5 s and end the track.
  Frames(15);
  EXPECT_EQ(Output().activeCount(), 1u);
  Frames(15);
  EXPECT_FALSE(s->isPlaying());
  // Loaded therefore doesn't mean that samples exist: the generator has still not run.
  EXPECT_EQ(effect->loadState(), AudioDataLoadState::Loaded);
  EXPECT_EQ(made, 0);
}

TEST_F(AudioTest, PlayingAnUnloadedClipLoadsIt) {
  auto clip = std::make_shared<AudioClip>("hit", 0.2f);
  AudioSource* s = Source();
  s->PlayOneShot(clip);
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, ADisabledSourceDoesNotPlay) {
  auto clip = std::make_shared<AudioClip>("theme", 2.0f);
  AudioSource* off = Source("off");
  off->clip = clip;
  off->setEnabled(false);
  off->Play();
  off->PlayOneShot(clip);
  AudioSource* hidden = Source("hidden");
  hidden->clip = clip;
  hidden->gameObject().SetActive(false);
  hidden->Play();
  EXPECT_FALSE(off->isPlaying());
  EXPECT_FALSE(hidden->isPlaying());
  // The started count also rules out a voice that began and was stopped at once, which isPlaying()
  // alone would miss.
  EXPECT_EQ(Output().startedCount(), 0);
}

TEST_F(AudioTest, DisablingAPlayingSourceStopsIt) {
  AudioSource* s = Source();
  s->clip = std::make_shared<AudioClip>("theme", 2.0f);
  s->Play();
  s->PlayOneShot(std::make_shared<AudioClip>("blow", 1.0f));
  EXPECT_EQ(Output().activeCount(), 2u);
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Output().activeCount(), 0u);
  s->setEnabled(true);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, LoopingMainClipWrapsAndPlayRestartsIt) {
  AudioSource* s = Source();
  s->clip = std::make_shared<AudioClip>("theme", 0.5f);
  s->loop = true;
  s->Play();
  Frames(40);  // 40/60 s: once round and 1/6 s into the second pass
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 10.0f / 60, 1e-4);
  // Play replaces the main clip's running voice, so one stays active, whereas each PlayOneShot
  // adds another.
  s->Play();
  EXPECT_FLOAT_EQ(s->time(), 0);
  EXPECT_EQ(Output().activeCount(), 1u);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Output().activeCount(), 0u);
}

TEST_F(AudioTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
  auto clip = std::make_shared<AudioClip>("blow", 0.5f);
  AudioSource* held = Source("held");
  AudioSource* free = Source("free");
  free->ignoreListenerPause = true;
  held->PlayOneShot(clip);
  free->PlayOneShot(clip);
  // The clip lasts 30 frames and 10 pass before the pause. The 20 paused frames finish the free
  // source, while the held one keeps its remaining 20 and ends on the 20th frame after resuming. A
  // paused source still counts as playing.
  Frames(10);
  AudioListener::SetPause(world, true);
  Frames(20);
  EXPECT_FALSE(free->isPlaying());
  EXPECT_TRUE(held->isPlaying());
  EXPECT_EQ(Output().IsPaused(1), true);
  AudioListener::SetPause(world, false);
  Frames(19);
  EXPECT_TRUE(held->isPlaying());
  Frames(1);
  EXPECT_FALSE(held->isPlaying());
}

// Only the thread that carries a RenderStop is asked to stop, and only once its flag is set;
// a nested one holds for its own life.
TEST(RenderStopTest, ARenderIsCalledOffOnlyOnItsOwnThreadOnceItsFlagIsSet) {
  EXPECT_FALSE(RenderStopped());
  std::atomic<bool> outer{false}, inner{true};
  {
    // The scope watches the flag itself and not its value at construction, as setting it
    // afterwards shows; the flag must therefore outlive the scope.
    RenderStop scope(outer);
    EXPECT_FALSE(RenderStopped());
    outer = true;
    EXPECT_TRUE(RenderStopped());
    // Starts true so that false can only have come from the other thread; join() makes the write
    // visible before it is read.
    bool elsewhere = true;
    std::thread([&elsewhere] { elsewhere = RenderStopped(); }).join();
    EXPECT_FALSE(elsewhere);
    // With outer cleared, true inside the nested scope can only come from inner, and false after
    // it shows that inner no longer applies.
    outer = false;
    {
      RenderStop nested(inner);
      EXPECT_TRUE(RenderStopped());
    }
    EXPECT_FALSE(RenderStopped());
  }
  EXPECT_FALSE(RenderStopped());
}

}  // namespace
