/*
 * Checks how per-scene and run-wide single instances are registered, replaced, refused and
 * destroyed, each within its own World. Small local types derive from Core::Singleton or
 * Core::DontDestroy; the tests add them to objects, often inside registered scene builders, and
 * then ask In(world) which instance holds. For a Singleton type In yields nothing when no instance
 * is registered, while for a DontDestroy type it creates one on demand. A refused copy is first
 * only marked for destruction and goes at the end of a frame, so tests that count instances run
 * frames first.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"

using Engine::Object;
using Engine::World;

namespace {

class GameManager : public Core::Singleton<GameManager> {};

// A per-scene type with creation work of its own after the base hook.
class PanelMine : public Core::Singleton<PanelMine> {
 public:
  bool ownWorkRan = false;

 protected:
  void Awake() override {
    // The base hook comes first and settles which instance is registered. It cannot stop this
    // override, so a refused copy still runs the work below before it is destroyed.
    Singleton::Awake();
    ownWorkRan = true;
  }
};

// Shared by all tests in the process, so the fixture's constructor zeroes it; GoogleTest builds a
// new fixture for each test.
int g_loaderInits = 0;

class Loading : public Core::DontDestroy<Loading> {
 protected:
  void Init() override { ++g_loaderInits; }
};

class SoundManager : public Core::DontDestroy<SoundManager> {};

class SingleInstanceTest : public testing::Test {
 protected:
  SingleInstanceTest() { g_loaderInits = 0; }
  // Loads a scene the way the game does: in the background, inside frames.
  void Load(const std::string& scene) {
    auto load = world.scenes().LoadSceneAsync(scene);
    // Gives up after 20 frames, so a load that does not finish fails the assertion below instead
    // of hanging the run.
    for (int i = 0; i < 20 && !load->isDone(); ++i) world.Step(1.0f / 60);
    ASSERT_TRUE(load->isDone());
    world.Step(1.0f / 60);  // the end of a frame carries out the destruction of newcomers
  }
  template <class T>
  size_t Count() {
    return world.FindObjectsOfType<T>(true).size();
  }
  World world;
};

TEST_F(SingleInstanceTest, ReloadingASceneRegistersTheNewInstance) {
  world.scenes().Register("Game",
                          [&](Engine::Scene&) { world.CreateObject("GameManager")->AddComponent<GameManager>(); });
  Load("Game");
  // A Ref turns false once its object is destroyed, so it can still be tested after the reload,
  // when a raw pointer would dangle.
  Engine::Ref<GameManager> first = GameManager::In(world);
  ASSERT_TRUE(first);
  Load("Game");
  EXPECT_FALSE(first);
  ASSERT_TRUE(GameManager::In(world));
  EXPECT_EQ(Count<GameManager>(), 1u);
  EXPECT_EQ(GameManager::In(world), world.FindObjectOfType<GameManager>());
}

TEST_F(SingleInstanceTest, ASecondPerSceneObjectDestroysItselfAfterFinishingItsCreation) {
  std::vector<PanelMine*> made;
  world.scenes().Register("UI", [&](Engine::Scene&) {
    made.push_back(world.CreateObject("first")->AddComponent<PanelMine>());
    made.push_back(world.CreateObject("second")->AddComponent<PanelMine>());
  });
  // The load handle is dropped and the loop below watches `made` instead, so the checks run right
  // after the frame that built the scene, with no further step in between.
  world.scenes().LoadSceneAsync("UI");
  while (made.empty()) world.Step(1.0f / 60);
  // The scene was built inside that frame: the newcomer ran its own work and is gone.
  EXPECT_TRUE(made[0]->ownWorkRan);
  ASSERT_TRUE(PanelMine::In(world));
  // Only made[0] may be used here: made[1] points at a component whose object has already been
  // destroyed.
  EXPECT_EQ(PanelMine::In(world), made[0]);
  EXPECT_EQ(world.FindObject("second"), nullptr);
  EXPECT_EQ(Count<PanelMine>(), 1u);
}

TEST_F(SingleInstanceTest, APerSceneInstanceGoesMissingWithItsScene) {
  world.scenes().Register("UI", [&](Engine::Scene&) { world.CreateObject("Panel")->AddComponent<PanelMine>(); });
  // This scene adds nothing, so the panel goes missing purely because its own scene is replaced.
  world.scenes().Register("Game", [&](Engine::Scene&) {});
  Load("UI");
  EXPECT_TRUE(PanelMine::In(world));
  Load("Game");
  EXPECT_FALSE(PanelMine::In(world));
}

TEST_F(SingleInstanceTest, ARunWideObjectSurvivesLoadsAndLaterCopiesDestroyThemselves) {
  // Refs rather than raw pointers, since two of the three loaders are gone by the time they are
  // checked.
  std::vector<Engine::Ref<Loading>> made;
  auto withLoader = [&](Engine::Scene&) { made.push_back(world.CreateObject("Loading")->AddComponent<Loading>()); };
  world.scenes().Register("Boot", withLoader);
  world.scenes().Register("UI", withLoader);
  Load("Boot");
  Load("UI");
  Load("UI");
  ASSERT_EQ(made.size(), 3u);
  EXPECT_TRUE(made[0]);
  EXPECT_FALSE(made[1]);
  EXPECT_FALSE(made[2]);
  EXPECT_EQ(Loading::In(world), made[0].get());
  EXPECT_EQ(made[0]->gameObject().scene(), world.scenes().dontDestroyScene());
  EXPECT_EQ(Count<Loading>(), 1u);
  EXPECT_EQ(g_loaderInits, 3);  // Init runs for the copies too
}

TEST_F(SingleInstanceTest, ReadingTheRunWideInstanceCreatesOneNamedAfterTheType) {
  world.scenes().Register("UI", [&](Engine::Scene&) {});
  Load("UI");
  SoundManager* sound = SoundManager::In(world);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->gameObject().name(), "SoundManager");
  // The first read created the object; a second read must return the same one rather than make
  // another.
  EXPECT_EQ(SoundManager::In(world), sound);
  Load("UI");
  EXPECT_EQ(SoundManager::In(world), sound);
  EXPECT_EQ(sound->gameObject().scene(), world.scenes().dontDestroyScene());
  EXPECT_EQ(Count<SoundManager>(), 1u);
}

TEST_F(SingleInstanceTest, TheRunWideInstanceAdoptsALiveActiveObjectButNotAnInactiveOne) {
  Object* sleeping = world.CreateObject("asleep");
  // Deactivated before the component is added, so the SoundManager starts out on an inactive
  // object and In passes over it.
  sleeping->SetActive(false);
  sleeping->AddComponent<SoundManager>();
  SoundManager* made = SoundManager::In(world);
  EXPECT_EQ(made->gameObject().name(), "SoundManager");
  EXPECT_NE(&made->gameObject(), sleeping);
  // Lets a frame end, so that a pending destruction of either object would be carried out before
  // In is asked again.
  world.Step(1.0f / 60);
  EXPECT_EQ(SoundManager::In(world), made);
}

TEST_F(SingleInstanceTest, NothingCarriesOverToTheNextWorld) {
  {
    World other;
    other.CreateObject("GameManager")->AddComponent<GameManager>();
    EXPECT_TRUE(GameManager::In(other));
    SoundManager::In(other);
  }
  // `other` has ended with the block above. Asking for a per-scene type creates nothing, so none
  // is found; the run-wide type is made afresh in `world`.
  EXPECT_FALSE(GameManager::In(world));
  SoundManager* sound = SoundManager::In(world);
  EXPECT_EQ(&sound->world(), &world);
}

TEST_F(SingleInstanceTest, TwoWorldsAliveAtOnceKeepTheirOwnInstances) {
  World other;  // the newer one is current
  GameManager* mine = world.CreateObject("GameManager")->AddComponent<GameManager>();
  GameManager* theirs = other.CreateObject("GameManager")->AddComponent<GameManager>();
  Loading* myLoader = world.CreateObject("Loading")->AddComponent<Loading>();
  Loading* theirLoader = other.CreateObject("Loading")->AddComponent<Loading>();
  // Neither is a second copy of the other: both stay, each its own world's.
  EXPECT_EQ(GameManager::In(world), mine);
  EXPECT_EQ(GameManager::In(other), theirs);
  EXPECT_EQ(Loading::In(world), myLoader);
  EXPECT_EQ(Loading::In(other), theirLoader);
  EXPECT_EQ(myLoader->gameObject().scene(), world.scenes().dontDestroyScene());
  world.Step(1.0f / 60);
  other.Step(1.0f / 60);
  EXPECT_EQ(Count<GameManager>(), 1u);
  EXPECT_EQ(Count<Loading>(), 1u);
  EXPECT_EQ(other.FindObjectsOfType<GameManager>().size(), 1u);
  // Made on demand in the world asked, not in the current one.
  SoundManager* sound = SoundManager::In(world);
  EXPECT_EQ(&sound->world(), &world);
  // Must come before In(other) below, which creates a SoundManager there.
  EXPECT_EQ(other.FindObjectOfType<SoundManager>(), nullptr);
  SoundManager* otherSound = SoundManager::In(other);
  EXPECT_NE(otherSound, sound);
  EXPECT_EQ(&otherSound->world(), &other);
}

TEST_F(SingleInstanceTest, ANewcomerBuiltOutsideAFrameIsDestroyedAtTheEndOfTheNext) {
  world.scenes().Register("UI", [&](Engine::Scene&) {
    world.CreateObject("first")->AddComponent<PanelMine>();
    // The second PanelMine sits on a child object to show how far the destruction reaches: the
    // child carrying the component goes, its parent stays.
    Object* child = world.CreateObject("child", world.CreateObject("second"));
    child->AddComponent<PanelMine>();
    child->AddComponent<GameManager>();
  });
  // LoadScene builds the scene at once, outside a frame, so the refused child can still be found,
  // marked as destroying, until the step below ends.
  world.scenes().LoadScene("UI");
  ASSERT_TRUE(PanelMine::In(world));
  EXPECT_EQ(PanelMine::In(world)->gameObject().name(), "first");
  EXPECT_TRUE(world.FindObject("child")->destroying());
  EXPECT_FALSE(GameManager::In(world));  // its object was already on its way out
  world.Step(1.0f / 60);
  EXPECT_EQ(world.FindObject("child"), nullptr);
  EXPECT_NE(world.FindObject("second"), nullptr);
  EXPECT_EQ(Count<PanelMine>(), 1u);
}

}  // namespace
