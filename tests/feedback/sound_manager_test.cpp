/*
 * Runs the sound manager in simulated worlds stepped 1/60 s at a time and checks first its pooled
 * effects, then its music track. The fixture's Make sets the manager's fields before stepping the
 * first frame, because the pool and the home track are set up when the manager starts. Effects are
 * then requested through Sound or the manager itself and judged by which pool items are active and
 * how many voices the silent output has started. Music tests change GameData's setting or raise
 * its scene event, then read the audio source and the clips' load states back.
 */
#include "feedback/sound_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "core/game_data.h"
#include "feedback/sound.h"
#include "feedback/sound_pool.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

using Manager = Feedback::SoundManager;
using Data::GameData;
using Engine::AudioClip;
using Engine::AudioSource;
using Engine::Object;
using Engine::World;
using Feedback::Sound;
using Feedback::SoundData;
using Feedback::SoundPool;

namespace {

constexpr float kFrame = 1.0f / 60;

Engine::PrefabOf<SoundPool> PoolItem() {
  return {std::make_shared<const Engine::Prefab>("item", [](Object& root) {
    root.AddComponent<AudioSource>();
    root.AddComponent<SoundPool>();
  })};
}

class SoundManagerTest : public testing::Test {
 protected:
  // A manager as the boot scene has one, started by its first frame. Its effect Dam1 lasts
  // half a second; the tracks are silent clips of a few seconds.
  Manager* Make(int amount, bool shouldExpand, bool withMusic = false) {
    Object* o = world.CreateObject("SoundManager");
    manager = o->AddComponent<Manager>();
    manager->soundItem = PoolItem();
    manager->amount = amount;
    manager->shouldExpand = shouldExpand;
    // Dam1 is listed twice on purpose, so that lookup order matters. Riu1 and Riu2 have no entry,
    // which the tests for a missing clip depend on.
    manager->soundSources = {{SoundData::Dam1, blow}, {SoundData::Dam1, other}, {SoundData::Kiem1, other}};
    // Without this block the manager has no music source, so the effect tests also show that it
    // starts and plays effects without one.
    if (withMusic) {
      auto* player = world.CreateObject("Music", o)->AddComponent<AudioSource>();
      player->loop = true;
      manager->music = player;
      manager->homeClip = home;
      manager->gamePlayClip = play;
    }
    Frames(1);
    return manager;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  // Counts items held by an effect, not sounds being heard: an item stays active for its clip's
  // length even if its source has been stopped.
  int Busy() const {
    int busy = 0;
    for (const auto& item : manager->soundPools) busy += item->gameObject().activeSelf() ? 1 : 0;
    return busy;
  }
  // The cast is unchecked, so the world's audio output has to be the silent one. The count is a
  // running total that does not drop when a voice ends.
  int VoicesStarted() {
    return static_cast<Engine::SilentAudioOutput&>(world.Context<Engine::AudioSystem>().output()).startedCount();
  }

  World world;
  // Belongs to the world through its object, so it must not be used once that object has been
  // destroyed.
  Manager* manager = nullptr;
  std::shared_ptr<AudioClip> blow = std::make_shared<AudioClip>("blow", 0.5f);
  std::shared_ptr<AudioClip> other = std::make_shared<AudioClip>("other", 0.25f);
  std::shared_ptr<AudioClip> home = std::make_shared<AudioClip>("home", 4.0f);
  std::shared_ptr<AudioClip> play = std::make_shared<AudioClip>("play", 3.0f);
};

TEST_F(SoundManagerTest, StartFillsThePoolWithInactiveItemsUnderTheManager) {
  Make(3, false);
  ASSERT_EQ(manager->soundPools.size(), 3u);
  for (const auto& item : manager->soundPools) {
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(item->gameObject().parent(), &manager->gameObject());
  }
}

TEST_F(SoundManagerTest, TheFirstTableEntryOfAnIdentifierIsItsClip) {
  Make(1, false);
  // With entries blow and then other for Dam1, a lookup where the later entry wins would return
  // other here.
  EXPECT_EQ(Sound::GetAudioClip(world, SoundData::Dam1), blow);
  EXPECT_EQ(Sound::GetAudioClip(world, SoundData::Kiem1), other);
  EXPECT_EQ(Sound::GetAudioClip(world, SoundData::Riu1), nullptr);
}

struct ExhaustionCase {
  bool shouldExpand;
  size_t poolSize;  // after four overlapping effects
  // Effects that got an item and a voice. Four requests on three items give 3 when the fixed pool
  // drops the last, and 4 when the pool grows by one.
  int heard;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const ExhaustionCase& c, std::ostream* os) { *os << (c.shouldExpand ? "growing" : "fixed") << " pool"; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PoolExhaustion : public SoundManagerTest, public testing::WithParamInterface<ExhaustionCase> {};

TEST_P(PoolExhaustion, AFourthOverlappingEffectOnAPoolOfThree) {
  const ExhaustionCase c = GetParam();
  Make(3, c.shouldExpand);
  // No frame is stepped between the calls, so no effect can end and free its item for a later one.
  for (int i = 0; i < 4; ++i) Sound::PlaySound(world, SoundData::Dam1);
  EXPECT_EQ(manager->soundPools.size(), c.poolSize);
  EXPECT_EQ(Busy(), c.heard);
  EXPECT_EQ(VoicesStarted(), c.heard);

  // Once everything is free again, the same burst fits the pool as it now is.
  Frames(31);
  // The 31 frames just stepped are one more than Dam1's 30, so every item has been released by
  // now.
  EXPECT_EQ(Busy(), 0);
  for (int i = 0; i < 4; ++i) Sound::PlaySound(world, SoundData::Dam1);
  // The item added by the first burst is kept and reused: the growing pool stays at 4 rather than
  // reaching 5.
  EXPECT_EQ(manager->soundPools.size(), c.poolSize);
  EXPECT_EQ(VoicesStarted(), 2 * c.heard);
}

INSTANTIATE_TEST_SUITE_P(Pools, PoolExhaustion,
                         testing::Values(ExhaustionCase{false, 3u, 3}, ExhaustionCase{true, 4u, 4}));

TEST_F(SoundManagerTest, AFreeItemIsTakenInPoolOrder) {
  Make(3, false);
  Sound::PlaySound(world, SoundData::Kiem1);  // a quarter of a second
  Sound::PlaySound(world, SoundData::Dam1);   // half a second
  // 15 frames are 0.25 s: Kiem1's item 0 is free again, while Dam1 still holds item 1 for another
  // 15 frames.
  Frames(15);
  ASSERT_FALSE(manager->soundPools[0]->gameObject().activeSelf());
  ASSERT_TRUE(manager->soundPools[1]->gameObject().activeSelf());
  Sound::PlaySound(world, SoundData::Dam1);
  // Items 0 and 2 are both free at this point; the search starts from the front, so 0 is taken and
  // 2 stays idle.
  EXPECT_TRUE(manager->soundPools[0]->gameObject().activeSelf());
  EXPECT_FALSE(manager->soundPools[2]->gameObject().activeSelf());
}

class ReleaseTiming : public SoundManagerTest, public testing::WithParamInterface<bool> {};

// The item belongs to its effect for the clip's whole length: neither earlier when the sound
// is cut short, nor a frame later.
TEST_P(ReleaseTiming, AnItemIsFreeExactlyAfterTheClipLength) {
  const bool cutShort = GetParam();
  Make(1, false);
  Sound::PlaySound(world, SoundData::Dam1);
  SoundPool* item = manager->soundPools[0].get();
  ASSERT_TRUE(item->gameObject().activeSelf());
  EXPECT_EQ(item->clip, blow);
  // Stopping the source silences the effect but must not free the item. A release tied to
  // isPlaying would fail the check after 29 frames.
  if (cutShort) item->audioSource->Stop();
  Frames(29);
  EXPECT_TRUE(item->gameObject().activeSelf());
  Frames(1);  // 30 frames of 1/60 s: the half second is over
  EXPECT_FALSE(item->gameObject().activeSelf());
  EXPECT_EQ(item->clip, nullptr);
  EXPECT_FALSE(item->audioSource->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Playback, ReleaseTiming, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& test) {
                           return test.param ? "CutShort" : "PlayedOut";
                         });

struct FlagCase {
  bool ignorePause;
  bool unloadAudio;
};

class PlayFlags : public SoundManagerTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(PlayFlags, PauseAndUnloadFlagsReachTheItem) {
  const FlagCase c = GetParam();
  Make(1, false);
  manager->PlayOneShot(Sound::GetAudioClip(world, SoundData::Dam1), c.ignorePause, c.unloadAudio);
  SoundPool* item = manager->soundPools[0].get();
  EXPECT_EQ(item->audioSource->ignoreListenerPause, c.ignorePause);
  // Playing loads the clip's data whatever the flags are; the unload flag matters only at release,
  // 30 frames later.
  EXPECT_EQ(blow->loadState(), Engine::AudioDataLoadState::Loaded);
  Frames(30);
  EXPECT_EQ(blow->loadState(),
            c.unloadAudio ? Engine::AudioDataLoadState::Unloaded : Engine::AudioDataLoadState::Loaded);
}

// All four combinations are run, so that swapped flags show up: {true, false} would then unload
// the clip and leave ignoreListenerPause false.
INSTANTIATE_TEST_SUITE_P(Flags, PlayFlags,
                         testing::Values(FlagCase{false, false}, FlagCase{true, false}, FlagCase{false, true},
                                         FlagCase{true, true}));

TEST_F(SoundManagerTest, WithSoundOffNoPoolItemIsTaken) {
  Make(2, true);
  GameData::Of(world).SetSound(false);
  Sound::PlaySound(world, SoundData::Dam1);
  // Asks the manager directly as well, since the setting has to hold on this path too and not just
  // through Sound.
  manager->PlayOneShot(blow, false, false);
  EXPECT_EQ(Busy(), 0);
  EXPECT_EQ(manager->soundPools.size(), 2u);
  EXPECT_EQ(VoicesStarted(), 0);
}

// Uses a bare world because Make would put a manager there. With sound left on, the same kind of
// call does create one, as the on-demand test shows.
TEST(SoundOffTest, PlayingWithSoundOffDoesNotEvenMakeAManager) {
  World world;
  GameData::Of(world).SetSound(false);
  Sound::PlaySound(world, SoundData::Dam1);
  EXPECT_EQ(world.FindObjectOfType<Manager>(true), nullptr);
}

TEST_F(SoundManagerTest, AnIdentifierWithoutAClipHandsItsItemBackAtOnce) {
  // One item that cannot be added to makes a leak visible: if Riu2 kept it, Busy would be 1 before
  // Dam1 is played.
  Make(1, false);
  Engine::LogCapture log;
  Sound::PlaySound(world, SoundData::Riu2);
  EXPECT_EQ(Busy(), 0);
  EXPECT_EQ(VoicesStarted(), 0);
  Sound::PlaySound(world, SoundData::Dam1);  // the item is free for the next effect
  EXPECT_EQ(Busy(), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Text();
}

TEST(BareSoundManagerTest, AManagerMadeOnDemandDropsEffectsQuietly) {
  World world;
  Engine::LogCapture log;
  Sound::PlaySound(world, SoundData::TraiHooray);
  Manager* made = world.FindObjectOfType<Manager>(true);
  ASSERT_NE(made, nullptr);
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  // The first effect came before the new manager had seen a frame, this one after three. With no
  // item prefab or clips set, both must be dropped without an error.
  Sound::PlaySound(world, SoundData::Dam1);
  EXPECT_TRUE(made->soundPools.empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Text();
}

// ---- music ----

TEST_F(SoundManagerTest, StartPlaysTheHomeTrackWithItsDataLoaded) {
  Make(1, false, true);
  EXPECT_EQ(manager->currentClip, home);
  EXPECT_EQ(home->loadState(), Engine::AudioDataLoadState::Loaded);
  EXPECT_EQ(manager->music->clip, home);
  EXPECT_TRUE(manager->music->isPlaying());
}

TEST_F(SoundManagerTest, TurningMusicOffAndOnRestartsTheTrackFromItsStart) {
  Make(1, false, true);
  Frames(30);
  // 30 frames give 0.5 s, so the frame in which Make started the track adds nothing to its time.
  EXPECT_NEAR(manager->music->time(), 0.5f, 1e-4f);
  GameData::Of(world).SetMusic(false);
  EXPECT_FALSE(manager->music->enabled());
  EXPECT_FALSE(manager->music->isPlaying());
  // Time passes while music is off. A track that was merely paused would come back at 0.5 s
  // instead of 0.
  Frames(10);
  GameData::Of(world).SetMusic(true);
  EXPECT_TRUE(manager->music->enabled());
  EXPECT_TRUE(manager->music->isPlaying());
  EXPECT_EQ(manager->music->time(), 0.0f);
  Frames(1);
  EXPECT_NEAR(manager->music->time(), kFrame, 1e-4f);
}

TEST_F(SoundManagerTest, ASceneChangeToThePlayingTrackRestartsIt) {
  Make(1, false, true);
  Frames(45);
  ASSERT_GT(manager->music->time(), 0.5f);
  GameData::Of(world).OnSceneChanged.Raise(home);
  EXPECT_EQ(manager->music->clip, home);
  EXPECT_TRUE(manager->music->isPlaying());
  EXPECT_EQ(manager->music->time(), 0.0f);
  // The outgoing and incoming clip are the same here, so unloading the old track after loading the
  // new one would leave this one without data.
  EXPECT_EQ(home->loadState(), Engine::AudioDataLoadState::Loaded);
}

TEST_F(SoundManagerTest, ASceneChangeToAnotherTrackKeepsOnlyThatTrackLoaded) {
  Make(1, false, true);
  Frames(10);
  GameData::Of(world).OnSceneChanged.Raise(play);
  EXPECT_EQ(manager->currentClip, play);
  EXPECT_EQ(manager->music->clip, play);
  EXPECT_EQ(play->loadState(), Engine::AudioDataLoadState::Loaded);
  EXPECT_EQ(home->loadState(), Engine::AudioDataLoadState::Unloaded);
  EXPECT_EQ(manager->music->time(), 0.0f);
}

TEST_F(SoundManagerTest, WithMusicOffASceneTrackIsSetAndPlaysOnceMusicIsOn) {
  Make(1, false, true);
  GameData::Of(world).SetMusic(false);
  GameData::Of(world).OnSceneChanged.Raise(play);
  EXPECT_EQ(manager->music->clip, play);
  EXPECT_EQ(play->loadState(), Engine::AudioDataLoadState::Loaded);
  EXPECT_FALSE(manager->music->enabled());
  EXPECT_FALSE(manager->music->isPlaying());
  // The scene change only swapped and loaded the clip; turning music on starts it, and it is the
  // new track rather than the one playing before.
  GameData::Of(world).SetMusic(true);
  EXPECT_TRUE(manager->music->isPlaying());
  EXPECT_EQ(manager->music->clip, play);
}

TEST_F(SoundManagerTest, ASceneWithoutATrackLeavesTheMusicAlone) {
  Make(1, false, true);
  Frames(30);
  GameData::Of(world).OnSceneChanged.Raise(nullptr);
  EXPECT_EQ(manager->currentClip, home);
  // Still at 0.5 s after the null clip, so the track was neither stopped nor restarted.
  EXPECT_NEAR(manager->music->time(), 0.5f, 1e-4f);
}

TEST_F(SoundManagerTest, ADestroyedManagerNoLongerListensToMusicChanges) {
  Make(1, false, true);
  world.Destroy(&manager->gameObject());
  Frames(1);
  GameData::Of(world).SetMusic(false);
  GameData::Of(world).SetMusic(true);
  GameData::Of(world).OnSceneChanged.Raise(play);
  // A manager still listening would have loaded this clip when the scene event was raised.
  EXPECT_EQ(play->loadState(), Engine::AudioDataLoadState::Unloaded);
}

}  // namespace
