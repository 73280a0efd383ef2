#include "core/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/string_helper.h"
#include "platform/store.h"
#include "platform/world.h"

using Data::GameData;
using Data::StringHelper;

namespace {

// A memory store that counts its flushes.
class CountingStore : public Engine::MemoryStore {
 public:
  void Flush() override { ++flushes; }
  int flushes = 0;
};

// Counts raises of an event for as long as it lives.
template <class... Args>
class Counter {
 public:
  explicit Counter(Engine::Event<Args...>& event)
      : event_(event), id_(event.Add([this](Args... args) {
          ++count;
          if constexpr (sizeof...(Args) == 1) last = {args...};
        })) {}
  ~Counter() { event_.Remove(id_); }
  int count = 0;
  std::vector<bool> last;

 private:
  Engine::Event<Args...>& event_;
  typename Engine::Event<Args...>::Id id_;
};

class GameDataTest : public testing::Test {
 protected:
  GameDataTest() {
    auto owned = std::make_unique<CountingStore>();
    store = owned.get();
    world.setPrefs(std::move(owned), nullptr);
  }
  std::string Key(const std::string& base) { return base + "_none_" + world.app().identifier; }
  Engine::World world;
  CountingStore* store = nullptr;
};

TEST_F(GameDataTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(GameData::Level(), 1);
  EXPECT_EQ(GameData::Coin(), 0);
  EXPECT_EQ(GameData::TempCoin(), 0);
  EXPECT_EQ(GameData::Worker(), 1);
  EXPECT_EQ(GameData::Princess(), 1);
  EXPECT_EQ(GameData::WorkerTutDone(), 0);
  EXPECT_EQ(GameData::PrincessTutDone(), 0);
  EXPECT_TRUE(GameData::Music());
  EXPECT_TRUE(GameData::Sound());
  EXPECT_TRUE(GameData::Vibration());
  EXPECT_FALSE(GameData::HideUI());
  EXPECT_EQ(GameData::Version(), "none");
  EXPECT_TRUE(GameData::FirstPlay());
  EXPECT_FALSE(GameData::NewInstall());
  EXPECT_EQ(store->flushes, 0);
}

TEST_F(GameDataTest, EveryPropertyLivesUnderItsCompositeKeyAndEveryWriteFlushes) {
  GameData::SetCoin(120);
  GameData::SetTempCoin(30);
  GameData::SetLevel(7);
  GameData::SetWorker(4);
  GameData::SetPrincess(5);
  GameData::SetWorkerTutDone(2);
  GameData::SetPrincessTutDone(1);
  GameData::SetMusic(false);
  GameData::SetSound(false);
  GameData::SetVibration(false);
  GameData::SetHideUI(true);
  GameData::SetVersion("1.2.3");
  GameData::SetFirstPlay(false);
  GameData::SetNewInstall(true);
  EXPECT_EQ(store->flushes, 14);

  const int intDefault = -99;
  EXPECT_EQ(store->GetInt(Key("COIN"), intDefault), 120);
  EXPECT_EQ(store->GetInt(Key("TEMPCOIN"), intDefault), 30);
  EXPECT_EQ(store->GetInt(Key("LEVEL"), intDefault), 7);
  EXPECT_EQ(store->GetInt(Key("WORKER"), intDefault), 4);
  EXPECT_EQ(store->GetInt(Key("PRINCESS"), intDefault), 5);
  EXPECT_EQ(store->GetInt(Key("WORKERTUTDONE"), intDefault), 2);
  EXPECT_EQ(store->GetInt(Key("PRINCESSTUTDONE"), intDefault), 1);
  EXPECT_FALSE(store->GetBool(Key("MUSIC"), true));
  EXPECT_FALSE(store->GetBool(Key("SOUND"), true));
  EXPECT_FALSE(store->GetBool(Key("VIBRATION"), true));
  EXPECT_TRUE(store->GetBool(Key("HIDE_UI"), false));
  EXPECT_EQ(store->GetString(Key("VERSION"), ""), "1.2.3");
  EXPECT_FALSE(store->GetBool(Key("FIRSTPLAY"), true));
  EXPECT_TRUE(store->GetBool(Key("NEWINSTALL"), false));

  EXPECT_EQ(GameData::Coin(), 120);
  EXPECT_EQ(GameData::Level(), 7);
  EXPECT_FALSE(GameData::Music());
  EXPECT_EQ(GameData::Version(), "1.2.3");
  EXPECT_EQ(store->flushes, 14);  // reads never write
}

TEST_F(GameDataTest, BaseKeysEqualTheirNames) {
  const std::vector<std::pair<const std::string*, const char*>> keys = {
      {&StringHelper::COIN, "COIN"},
      {&StringHelper::WORKER, "WORKER"},
      {&StringHelper::PRINCESS, "PRINCESS"},
      {&StringHelper::TEMPCOIN, "TEMPCOIN"},
      {&StringHelper::MUSIC, "MUSIC"},
      {&StringHelper::SOUND, "SOUND"},
      {&StringHelper::VIBRATION, "VIBRATION"},
      {&StringHelper::LEVEL, "LEVEL"},
      {&StringHelper::VERSION, "VERSION"},
      {&StringHelper::FIRSTPLAY, "FIRSTPLAY"},
      {&StringHelper::NEWINSTALL, "NEWINSTALL"},
      {&StringHelper::WORKERTUTDONE, "WORKERTUTDONE"},
      {&StringHelper::PRINCESSTUTDONE, "PRINCESSTUTDONE"},
      {&StringHelper::FIRST_START_LEVEL, "FIRST_START_LEVEL"},
      {&StringHelper::HIDE_UI, "HIDE_UI"}};
  for (const auto& [field, name] : keys) EXPECT_EQ(*field, name);
}

struct ThemeCase {
  int level;
  bool startsTheme;
};

class ThemeTest : public GameDataTest, public testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemeTest, TheLevelSetterTellsWhetherANewThemeStarts) {
  Counter<bool> theme(GameData::OnThemeChanged);
  GameData::SetLevel(GetParam().level);
  EXPECT_EQ(theme.count, 1);
  EXPECT_EQ(theme.last, std::vector<bool>{GetParam().startsTheme}) << GetParam().level;
  EXPECT_EQ(GameData::Level(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Table, ThemeTest,
                         testing::Values(ThemeCase{1, true}, ThemeCase{11, true}, ThemeCase{12, false},
                                         ThemeCase{21, true}, ThemeCase{10, false}, ThemeCase{0, false},
                                         ThemeCase{-5, false}, ThemeCase{-9, true}, ThemeCase{INT32_MIN, false},
                                         ThemeCase{INT32_MAX, false}));

TEST_F(GameDataTest, SettersRaiseTheirEventsEvenForAnUnchangedValue) {
  Counter<> coin(GameData::OnCoinChanged);
  Counter<> music(GameData::OnMusicChanged);
  Counter<> mine(GameData::OnMineItemChanged);
  Counter<> hide(GameData::OnHideUIChanged);
  Counter<bool> theme(GameData::OnThemeChanged);

  GameData::SetCoin(0);
  GameData::SetCoin(0);
  EXPECT_EQ(coin.count, 2);
  GameData::SetMusic(true);
  EXPECT_EQ(music.count, 1);
  GameData::SetWorker(1);
  GameData::SetPrincess(3);
  EXPECT_EQ(mine.count, 2);
  GameData::SetHideUI(false);
  EXPECT_EQ(hide.count, 1);

  // Values without an event stay silent.
  GameData::SetTempCoin(5);
  GameData::SetSound(false);
  GameData::SetVibration(false);
  GameData::SetVersion("2");
  GameData::SetFirstPlay(false);
  GameData::SetNewInstall(true);
  GameData::SetWorkerTutDone(1);
  GameData::SetPrincessTutDone(1);
  EXPECT_EQ(coin.count + music.count + mine.count + hide.count + theme.count, 6);
}

TEST_F(GameDataTest, RaisingWithoutListenersDoesNothing) {
  EXPECT_FALSE(GameData::OnCoinChanged.HasListeners());
  GameData::SetCoin(3);
  GameData::OnChanged.Raise(true);
  GameData::OnSceneChanged.Raise(nullptr);
  EXPECT_EQ(GameData::Coin(), 3);
}

TEST_F(GameDataTest, TheFirstStartOfALevelIsRecordedForGood) {
  EXPECT_FALSE(GameData::GetFirstLevelPlay(3));
  GameData::SetFirstLevelPlay(3);
  EXPECT_TRUE(GameData::GetFirstLevelPlay(3));
  GameData::SetFirstLevelPlay(3);
  EXPECT_TRUE(GameData::GetFirstLevelPlay(3));
  EXPECT_FALSE(GameData::GetFirstLevelPlay(4));
  GameData::SetFirstLevelPlay(7);
  EXPECT_TRUE(store->GetBool("FIRST_START_LEVEL_7_none_" + world.app().identifier, false));
}

TEST_F(GameDataTest, AnotherChildOrPackageIsAnotherKey) {
  GameData::SetDataInt("SLOT", 5, "gold");
  EXPECT_EQ(GameData::GetDataInt("SLOT", 0, "gold"), 5);
  EXPECT_EQ(GameData::GetDataInt("SLOT", 0, "ruby"), 0);
  EXPECT_EQ(GameData::GetDataInt("SLOT", 0), 0);
  GameData::SetDataBool("OPEN", true, "gold");
  EXPECT_TRUE(GameData::GetDataBool("OPEN", false, "gold"));
  EXPECT_FALSE(GameData::GetDataBool("OPEN", false));
  EXPECT_TRUE(store->HasKey("SLOT_gold_" + world.app().identifier));

  GameData::SetCoin(50);
  const std::string original = world.app().identifier;
  world.app().identifier = "com.other.build";
  EXPECT_EQ(GameData::Coin(), 0);
  GameData::SetCoin(7);
  EXPECT_EQ(store->GetInt("COIN_none_com.other.build", 0), 7);
  EXPECT_EQ(store->GetInt("COIN_none_" + original, 0), 50);
}

}  // namespace
