// The music after a rewarded video: the house video is watched to its reward on the win panel
// and closed, and the track plays on at the level it had, through the next level and home.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/simulator.h"
#include "core/game_data.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "support/temp_dir.h"
#include "support/succeeds.h"

namespace {

// What the output is told of each voice: its clip, its volume and whether it is held.
class RecordingOutput : public Engine::AudioOutput {
 public:
  struct Voice {
    std::shared_ptr<const Engine::AudioClip> clip;
    float volume = 1;
    bool paused = false;
  };
  void Start(const Engine::VoiceStart& v) override { voices[v.id] = {v.clip, v.volume, false}; }
  void Stop(Engine::VoiceId id) override { voices.erase(id); }
  void SetPaused(Engine::VoiceId id, bool paused) override {
    if (auto it = voices.find(id); it != voices.end()) it->second.paused = paused;
  }
  void SetVolume(Engine::VoiceId id, float volume) override {
    if (auto it = voices.find(id); it != voices.end()) it->second.volume = volume;
  }
  std::map<Engine::VoiceId, Voice> voices;
};

struct Heard {
  int tracks = 0;  // music voices playing
  std::string name;
  float volume = 0;
  bool paused = false;
};

Heard Music(const RecordingOutput& out) {
  Heard h;
  for (const auto& [id, v] : out.voices)
    if (v.clip && v.clip->loadType() == Engine::AudioClipLoadType::Streaming) {
      ++h.tracks;
      h.name = v.clip->name();
      h.volume = v.volume;
      h.paused = v.paused;
    }
  return h;
}

TEST(MusicAfterVideo, TheTrackComesBackAtItsLevelAfterARewardedVideoUntilHome) {
  TestSupport::TempDir dir("spireleap-music");
  App::SessionOptions options;
  options.dataDir = dir.File("data");
  options.levelsFile = SPIRELEAP_SOURCE_DIR "/tests/app/data/sim_small.json";
  App::GameSession session(options);
  std::string error;
  ASSERT_TRUE(Succeeds(session.LoadLevels()));
  auto recording = std::make_unique<RecordingOutput>();
  RecordingOutput* out = recording.get();
  session.world().Context<Engine::AudioSystem>().SetOutput(std::move(recording));
  session.Boot(false);
  App::Simulator sim(session);

  ASSERT_EQ(sim.Start(2), "ready");
  const Heard before = Music(*out);
  ASSERT_EQ(before.tracks, 1);
  EXPECT_EQ(before.name, "GamePlay");
  EXPECT_FALSE(before.paused);

  App::Drop drop;
  ASSERT_TRUE(App::Drop::Parse("1:0", false, drop));
  App::MoveOutcome outcome;
  auto dropped = sim.Play(drop);
  ASSERT_TRUE(Succeeds(dropped));
  outcome = *dropped;
  ASSERT_EQ(outcome.state, "won");
  sim.Finish();
  ASSERT_EQ(sim.Panel(), "win");
  // The house video plays to its reward; the back key closes it, as on a phone.
  ASSERT_TRUE(Succeeds(sim.Click("watchGetCoinButton")));
  session.world().Context<Engine::InputSystem>().PushBack();
  sim.Wait(1);
  EXPECT_GE(Data::GameData::Of(session.world()).Coin(), 200)
      << "the video's reward (the spin's multiple of 100) was not paid";

  struct Step {
    const char* when;
    const char* track;
  };
  auto expectAsBefore = [&](const Step& step) {
    const Heard now = Music(*out);
    EXPECT_EQ(now.tracks, 1) << step.when;
    EXPECT_EQ(now.name, step.track) << step.when;
    EXPECT_FLOAT_EQ(now.volume, before.volume) << step.when;
    EXPECT_FALSE(now.paused) << step.when;
  };
  expectAsBefore({"after the video", "GamePlay"});
  sim.Wait(8);  // the coins fly, and the next level loads
  EXPECT_EQ(sim.Screen(), "game");
  expectAsBefore({"in the next level", "GamePlay"});
  ASSERT_TRUE(Succeeds(sim.Click("homeButton")));
  EXPECT_EQ(sim.Screen(), "home");
  expectAsBefore({"at home", "Home"});
}

}  // namespace
