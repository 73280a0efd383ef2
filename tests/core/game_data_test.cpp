/*
 * Checks how GameData keeps a world's progress and settings. Each test gives its world an
 * in-memory store, writes through the setters and then looks at the getters, at the raw keys in
 * the store and at the events raised. Keys join a base name, a child name and the app identifier,
 * so changing one part leads to a separate value. GameData is fetched through GameData::Of(world),
 * and the last test holds two worlds side by side to show that they share neither values nor
 * listeners.
 */
#include "core/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/string_helper.h"
#include "platform/engine/store.h"
#include "platform/engine/world.h"

using Data::GameData;
using Data::StringHelper;

namespace {

// A memory store that counts its flushes.
class CountingStore : public Engine::MemoryStore {
 public:
  // Counts without calling the base class; values written to the memory store can be read back
  // regardless.
  void Flush() override { ++flushes; }
  int flushes = 0;
};

// Counts raises of an event for as long as it lives.
template <class... Args>
class Counter {
 public:
  // The listener captures this, so a Counter has to stay where it was built. count and last are
  // declared before id_ and so are already initialised when Add runs.
  explicit Counter(Engine::Event<Args...>& event)
      : event_(event), id_(event.Add([this](Args... args) {
          ++count;
          // Compiled in for events with one argument, where last becomes a one-element vector
          // holding the latest value. For other events it stays empty.
          if constexpr (sizeof...(Args) == 1) last = {args...};
        })) {}
  // Without this the event would keep calling into a destroyed Counter. It also means that the
  // event must outlive the Counter.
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
    // The pointer is taken before ownership moves to the world, and stays usable for as long as
    // the world keeps this store.
    store = owned.get();
    world.setPrefs(std::move(owned), nullptr);
  }
  // Spells out the stored key for a value without a child: "COIN" becomes "COIN_none_" followed by
  // the app identifier. Building it here by hand keeps the check independent of the code that
  // GameData uses.
  std::string Key(const std::string& base) { return base + "_none_" + world.app().identifier; }
  Engine::World world;
  CountingStore* store = nullptr;
};

TEST_F(GameDataTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(GameData::Of(world).Level(), 1);
  EXPECT_EQ(GameData::Of(world).Coin(), 0);
  EXPECT_EQ(GameData::Of(world).TempCoin(), 0);
  EXPECT_EQ(GameData::Of(world).Worker(), 1);
  EXPECT_EQ(GameData::Of(world).Princess(), 1);
  EXPECT_EQ(GameData::Of(world).WorkerTutDone(), 0);
  EXPECT_EQ(GameData::Of(world).PrincessTutDone(), 0);
  EXPECT_TRUE(GameData::Of(world).Music());
  EXPECT_TRUE(GameData::Of(world).Sound());
  EXPECT_TRUE(GameData::Of(world).Vibration());
  EXPECT_FALSE(GameData::Of(world).HideUI());
  EXPECT_EQ(GameData::Of(world).Version(), "none");
  EXPECT_TRUE(GameData::Of(world).FirstPlay());
  EXPECT_FALSE(GameData::Of(world).NewInstall());
  // Falling back to a default does not write that default to the store.
  EXPECT_EQ(store->flushes, 0);
}

TEST_F(GameDataTest, EveryPropertyLivesUnderItsCompositeKeyAndEveryWriteFlushes) {
  GameData::Of(world).SetCoin(120);
  GameData::Of(world).SetTempCoin(30);
  GameData::Of(world).SetLevel(7);
  GameData::Of(world).SetWorker(4);
  GameData::Of(world).SetPrincess(5);
  GameData::Of(world).SetWorkerTutDone(2);
  GameData::Of(world).SetPrincessTutDone(1);
  GameData::Of(world).SetMusic(false);
  GameData::Of(world).SetSound(false);
  GameData::Of(world).SetVibration(false);
  GameData::Of(world).SetHideUI(true);
  GameData::Of(world).SetVersion("1.2.3");
  GameData::Of(world).SetFirstPlay(false);
  GameData::Of(world).SetNewInstall(true);
  // Fourteen setters ran above, one flush for each.
  EXPECT_EQ(store->flushes, 14);

  // Differs from each number written above, so a value stored under another key would come back as
  // -99 and fail. The bool reads below likewise pass the opposite of what was written.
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

  // The same values again through the getters, to show that both directions use the same key.
  EXPECT_EQ(GameData::Of(world).Coin(), 120);
  EXPECT_EQ(GameData::Of(world).Level(), 7);
  EXPECT_FALSE(GameData::Of(world).Music());
  EXPECT_EQ(GameData::Of(world).Version(), "1.2.3");
  EXPECT_EQ(store->flushes, 14);  // reads never write
}

// These names are part of the keys in a player's save, so changing one would make values stored
// earlier unreachable.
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

// One level and the answer expected from the theme event when that level is set.
struct ThemeCase {
  int level;
  bool startsTheme;
};

// GameDataTest is already a test fixture, so the parameter comes in through WithParamInterface
// rather than TestWithParam, which would bring in a second testing::Test base.
class ThemeTest : public GameDataTest, public testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemeTest, TheLevelSetterTellsWhetherANewThemeStarts) {
  Counter<bool> theme(GameData::Of(world).OnThemeChanged);
  GameData::Of(world).SetLevel(GetParam().level);
  // The event is raised once whatever the level; the bool it carries tells whether a theme starts.
  EXPECT_EQ(theme.count, 1);
  EXPECT_EQ(theme.last, std::vector<bool>{GetParam().startsTheme}) << GetParam().level;
  EXPECT_EQ(GameData::Of(world).Level(), GetParam().level);
}

// A theme starts one above a multiple of ten: 1, 11 and 21, and also -9, which is -10 + 1. A plain
// level % 10 == 1 would miss -9, since the remainder there is -9 in C++. The two extremes guard
// against overflow in the arithmetic.
INSTANTIATE_TEST_SUITE_P(Table, ThemeTest,
                         testing::Values(ThemeCase{1, true}, ThemeCase{11, true}, ThemeCase{12, false},
                                         ThemeCase{21, true}, ThemeCase{10, false}, ThemeCase{0, false},
                                         ThemeCase{-5, false}, ThemeCase{-9, true}, ThemeCase{INT32_MIN, false},
                                         ThemeCase{INT32_MAX, false}));

TEST_F(GameDataTest, SettersRaiseTheirEventsEvenForAnUnchangedValue) {
  Counter<> coin(GameData::Of(world).OnCoinChanged);
  Counter<> music(GameData::Of(world).OnMusicChanged);
  Counter<> mine(GameData::Of(world).OnMineItemChanged);
  Counter<> hide(GameData::Of(world).OnHideUIChanged);
  Counter<bool> theme(GameData::Of(world).OnThemeChanged);

  // 0 is the default too, so neither call changes the value, yet each raises the event.
  GameData::Of(world).SetCoin(0);
  GameData::Of(world).SetCoin(0);
  EXPECT_EQ(coin.count, 2);
  GameData::Of(world).SetMusic(true);
  EXPECT_EQ(music.count, 1);
  // Workers and princesses share one event, so these two calls make two raises of it.
  GameData::Of(world).SetWorker(1);
  GameData::Of(world).SetPrincess(3);
  EXPECT_EQ(mine.count, 2);
  GameData::Of(world).SetHideUI(false);
  EXPECT_EQ(hide.count, 1);

  // Values without an event stay silent.
  GameData::Of(world).SetTempCoin(5);
  GameData::Of(world).SetSound(false);
  GameData::Of(world).SetVibration(false);
  GameData::Of(world).SetVersion("2");
  GameData::Of(world).SetFirstPlay(false);
  GameData::Of(world).SetNewInstall(true);
  GameData::Of(world).SetWorkerTutDone(1);
  GameData::Of(world).SetPrincessTutDone(1);
  // Two for coins, one for music, two for mine items and one for the hidden UI; the eight setters
  // just above add nothing, and the theme event was not raised.
  EXPECT_EQ(coin.count + music.count + mine.count + hide.count + theme.count, 6);
}

TEST_F(GameDataTest, RaisingWithoutListenersDoesNothing) {
  EXPECT_FALSE(GameData::Of(world).OnCoinChanged.HasListeners());
  GameData::Of(world).SetCoin(3);
  // Raised directly, since an event with nobody listening must accept any argument, including the
  // null one on the next line.
  GameData::Of(world).OnThemeChanged.Raise(true);
  GameData::Of(world).OnSceneChanged.Raise(nullptr);
  EXPECT_EQ(GameData::Of(world).Coin(), 3);
}

TEST_F(GameDataTest, TheFirstStartOfALevelIsRecordedForGood) {
  EXPECT_FALSE(GameData::Of(world).GetFirstLevelPlay(3));
  GameData::Of(world).SetFirstLevelPlay(3);
  EXPECT_TRUE(GameData::Of(world).GetFirstLevelPlay(3));
  // Setting it a second time must not switch it back.
  GameData::Of(world).SetFirstLevelPlay(3);
  EXPECT_TRUE(GameData::Of(world).GetFirstLevelPlay(3));
  EXPECT_FALSE(GameData::Of(world).GetFirstLevelPlay(4));
  GameData::Of(world).SetFirstLevelPlay(7);
  // The level belongs to the base name and the child stays "none", so each level has a flag of its
  // own.
  EXPECT_TRUE(store->GetBool("FIRST_START_LEVEL_7_none_" + world.app().identifier, false));
}

TEST_F(GameDataTest, AnotherChildOrPackageIsAnotherKey) {
  GameData::Of(world).SetDataInt("SLOT", 5, "gold");
  EXPECT_EQ(GameData::Of(world).GetDataInt("SLOT", 0, "gold"), 5);
  EXPECT_EQ(GameData::Of(world).GetDataInt("SLOT", 0, "ruby"), 0);
  // Leaving out the child means the child "none", which is separate from "gold".
  EXPECT_EQ(GameData::Of(world).GetDataInt("SLOT", 0), 0);
  GameData::Of(world).SetDataBool("OPEN", true, "gold");
  EXPECT_TRUE(GameData::Of(world).GetDataBool("OPEN", false, "gold"));
  EXPECT_FALSE(GameData::Of(world).GetDataBool("OPEN", false));
  EXPECT_TRUE(store->HasKey("SLOT_gold_" + world.app().identifier));

  GameData::Of(world).SetCoin(50);
  const std::string original = world.app().identifier;
  // The identifier is read at each access, so the change takes effect at once: coins fall back to
  // the default 0, while the 50 stays under the old key.
  world.app().identifier = "com.other.build";
  EXPECT_EQ(GameData::Of(world).Coin(), 0);
  GameData::Of(world).SetCoin(7);
  EXPECT_EQ(store->GetInt("COIN_none_com.other.build", 0), 7);
  EXPECT_EQ(store->GetInt("COIN_none_" + original, 0), 50);
}

TEST(GameDataWorlds, TwoWorldsAliveAtOnceKeepTheirOwnSaveAndEvents) {
  Engine::World first;
  Engine::World second;  // the newer one is current
  first.setPrefs(std::make_unique<Engine::MemoryStore>(), nullptr);
  second.setPrefs(std::make_unique<Engine::MemoryStore>(), nullptr);
  second.app().identifier = "com.other.build";
  // Both references are held across the writes below, so a GameData that followed the current
  // world would be caught mixing the two.
  GameData& mine = GameData::Of(first);
  GameData& theirs = GameData::Of(second);
  Counter<> myCoins(mine.OnCoinChanged);

  mine.SetCoin(10);
  theirs.SetCoin(20);
  theirs.SetLevel(4);
  EXPECT_EQ(mine.Coin(), 10);
  EXPECT_EQ(mine.Level(), 1);
  EXPECT_EQ(theirs.Coin(), 20);
  EXPECT_EQ(first.prefs().GetInt("COIN_none_" + first.app().identifier, 0), 10);
  EXPECT_FALSE(first.prefs().HasKey("COIN_none_com.other.build"));
  EXPECT_EQ(second.prefs().GetInt("COIN_none_com.other.build", 0), 20);
  EXPECT_EQ(myCoins.count, 1);  // the other world's change is not heard here
}

}  // namespace
