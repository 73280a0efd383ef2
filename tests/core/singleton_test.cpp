#include "core/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/world.h"

using Engine::Object;
using Engine::World;

namespace {

class GameManager : public XAL::Core::Singleton<GameManager> {};

// A per-scene type with creation work of its own after the base hook.
class PanelMine : public XAL::Core::Singleton<PanelMine> {
 public:
  bool ownWorkRan = false;

 protected:
  void Awake() override {
    Singleton::Awake();
    ownWorkRan = true;
  }
};

int g_loaderInits = 0;

class Loading : public XAL::Core::DontDestroy<Loading> {
 protected:
  void Init() override { ++g_loaderInits; }
};

class SoundManager : public XAL::Core::DontDestroy<SoundManager> {};

class SingleInstanceTest : public testing::Test {
 protected:
  SingleInstanceTest() { g_loaderInits = 0; }
  // Loads a scene the way the game does: in the background, inside frames.
  void Load(const std::string& scene) {
    auto load = world.scenes().LoadSceneAsync(scene);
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
  Engine::Ref<GameManager> first = GameManager::Instance;
  ASSERT_TRUE(first);
  Load("Game");
  EXPECT_FALSE(first);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(Count<GameManager>(), 1u);
  EXPECT_EQ(GameManager::Instance.get(), world.FindObjectOfType<GameManager>());
}

TEST_F(SingleInstanceTest, ASecondPerSceneObjectDestroysItselfAfterFinishingItsCreation) {
  std::vector<PanelMine*> made;
  world.scenes().Register("UI", [&](Engine::Scene&) {
    made.push_back(world.CreateObject("first")->AddComponent<PanelMine>());
    made.push_back(world.CreateObject("second")->AddComponent<PanelMine>());
  });
  world.scenes().LoadSceneAsync("UI");
  while (made.empty()) world.Step(1.0f / 60);
  // The scene was built inside that frame: the newcomer ran its own work and is gone.
  EXPECT_TRUE(made[0]->ownWorkRan);
  ASSERT_TRUE(PanelMine::Instance);
  EXPECT_EQ(PanelMine::Instance.get(), made[0]);
  EXPECT_EQ(world.FindObject("second"), nullptr);
  EXPECT_EQ(Count<PanelMine>(), 1u);
}

TEST_F(SingleInstanceTest, APerSceneInstanceGoesMissingWithItsScene) {
  world.scenes().Register("UI", [&](Engine::Scene&) { world.CreateObject("Panel")->AddComponent<PanelMine>(); });
  world.scenes().Register("Game", [&](Engine::Scene&) {});
  Load("UI");
  EXPECT_TRUE(PanelMine::Instance);
  Load("Game");
  EXPECT_FALSE(PanelMine::Instance);
}

TEST_F(SingleInstanceTest, ARunWideObjectSurvivesLoadsAndLaterCopiesDestroyThemselves) {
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
  EXPECT_EQ(Loading::Instance(), made[0].get());
  EXPECT_EQ(made[0]->gameObject().scene(), world.scenes().dontDestroyScene());
  EXPECT_EQ(Count<Loading>(), 1u);
  EXPECT_EQ(g_loaderInits, 3);  // Init runs for the copies too
}

TEST_F(SingleInstanceTest, ReadingTheRunWideInstanceCreatesOneNamedAfterTheType) {
  world.scenes().Register("UI", [&](Engine::Scene&) {});
  Load("UI");
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->gameObject().name(), "SoundManager");
  EXPECT_EQ(SoundManager::Instance(), sound);
  Load("UI");
  EXPECT_EQ(SoundManager::Instance(), sound);
  EXPECT_EQ(sound->gameObject().scene(), world.scenes().dontDestroyScene());
  EXPECT_EQ(Count<SoundManager>(), 1u);
}

TEST_F(SingleInstanceTest, TheRunWideInstanceAdoptsALiveActiveObjectButNotAnInactiveOne) {
  Object* sleeping = world.CreateObject("asleep");
  sleeping->SetActive(false);
  sleeping->AddComponent<SoundManager>();
  SoundManager* made = SoundManager::Instance();
  EXPECT_EQ(made->gameObject().name(), "SoundManager");
  EXPECT_NE(&made->gameObject(), sleeping);
  world.Step(1.0f / 60);
  EXPECT_EQ(SoundManager::Instance(), made);
}

TEST_F(SingleInstanceTest, NothingCarriesOverToTheNextWorld) {
  {
    World other;
    other.CreateObject("GameManager")->AddComponent<GameManager>();
    EXPECT_TRUE(GameManager::Instance);
    SoundManager::Instance();
  }
  EXPECT_FALSE(GameManager::Instance);
  SoundManager* sound = SoundManager::Instance();
  EXPECT_EQ(&sound->world(), &world);
}

TEST_F(SingleInstanceTest, ANewcomerBuiltOutsideAFrameIsDestroyedAtTheEndOfTheNext) {
  world.scenes().Register("UI", [&](Engine::Scene&) {
    world.CreateObject("first")->AddComponent<PanelMine>();
    Object* child = world.CreateObject("child", world.CreateObject("second"));
    child->AddComponent<PanelMine>();
    child->AddComponent<GameManager>();
  });
  world.scenes().LoadScene("UI");
  ASSERT_TRUE(PanelMine::Instance);
  EXPECT_EQ(PanelMine::Instance->gameObject().name(), "first");
  EXPECT_TRUE(world.FindObject("child")->destroying());
  EXPECT_FALSE(GameManager::Instance);  // its object was already on its way out
  world.Step(1.0f / 60);
  EXPECT_EQ(world.FindObject("child"), nullptr);
  EXPECT_NE(world.FindObject("second"), nullptr);
  EXPECT_EQ(Count<PanelMine>(), 1u);
}

TEST(TypeNameTest, DropsTheNamespaces) {
  EXPECT_EQ(XAL::Core::UnqualifiedTypeName<SoundManager>(), "SoundManager");
  EXPECT_EQ(XAL::Core::UnqualifiedTypeName<Engine::Object>(), "Object");
  EXPECT_EQ(XAL::Core::UnqualifiedTypeName<Engine::Ref<Engine::Object>>(), "Ref<Engine::Object>");
}

}  // namespace
