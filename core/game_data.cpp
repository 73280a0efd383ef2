/*
 * Reads and writes saved values in the world's preference store and keeps no copy of them, so
 * every getter goes back to the store. The named accessors supply a StringHelper key and a default
 * to the typed helpers, which build the full key through Key. Setters write and flush first and
 * raise their event, if they have one, last, so a listener that reads the value back gets the new
 * one.
 */
#include "core/game_data.h"

#include <cstdint>

#include "core/string_helper.h"

namespace Data {

// Key "K" with child "none" under the identifier "app" becomes "K_none_app". Changing the order,
// the separator or the default child would leave values already saved under keys that are no
// longer read.
std::string GameData::Key(const std::string& key, const std::string& child) {
  return key + "_" + child + "_" + world_.app().identifier;
}

int GameData::GetDataInt(const std::string& key, int defaultValue, const std::string& child) {
  return Store().GetInt(Key(key, child), defaultValue);
}

void GameData::SetDataInt(const std::string& key, int value, const std::string& child) {
  Store().SetInt(Key(key, child), value);
  Store().Flush();
}

bool GameData::GetDataBool(const std::string& key, bool defaultValue, const std::string& child) {
  return Store().GetBool(Key(key, child), defaultValue);
}

void GameData::SetDataBool(const std::string& key, bool value, const std::string& child) {
  Store().SetBool(Key(key, child), value);
  Store().Flush();
}

std::string GameData::GetDataString(const std::string& key, const std::string& defaultValue, const std::string& child) {
  return Store().GetString(Key(key, child), defaultValue);
}

void GameData::SetDataString(const std::string& key, const std::string& value, const std::string& child) {
  Store().SetString(Key(key, child), value);
  Store().Flush();
}

int GameData::Coin() { return GetDataInt(StringHelper::COIN, 0); }
void GameData::SetCoin(int value) {
  SetDataInt(StringHelper::COIN, value);
  OnCoinChanged.Raise();
}

int GameData::TempCoin() { return GetDataInt(StringHelper::TEMPCOIN, 0); }
void GameData::SetTempCoin(int value) { SetDataInt(StringHelper::TEMPCOIN, value); }
// With 120 coins and 30 pending, this saves 150, clears the pending amount and returns 30; a
// second call returns 0. The coins are written before the pending amount is cleared, so a stop
// between the two writes does not lose the reward. Listeners of OnCoinChanged run while TempCoin
// still holds 30.
int GameData::CreditPendingWinReward() {
  const int pending = TempCoin();
  if (pending <= 0) return 0;
  SetCoin(Coin() + pending);
  SetTempCoin(0);
  return pending;
}

int GameData::Level() { return GetDataInt(StringHelper::LEVEL, 1); }
// The event carries whether the level opens a new group of ten: 11 gives 10 % 10 == 0, so true,
// while 12 gives false. Widening to 64 bits keeps the subtraction defined even for the smallest
// int.
void GameData::SetLevel(int value) {
  SetDataInt(StringHelper::LEVEL, value);
  // Truncating remainder: 1, 11, 21, ... give true, level 0 gives false.
  OnThemeChanged.Raise((static_cast<std::int64_t>(value) - 1) % 10 == 0);
}

// Worker and Princess share one event without an argument, so a listener must read both to learn
// which changed.
int GameData::Worker() { return GetDataInt(StringHelper::WORKER, 1); }
void GameData::SetWorker(int value) {
  SetDataInt(StringHelper::WORKER, value);
  OnMineItemChanged.Raise();
}

int GameData::Princess() { return GetDataInt(StringHelper::PRINCESS, 1); }
void GameData::SetPrincess(int value) {
  SetDataInt(StringHelper::PRINCESS, value);
  OnMineItemChanged.Raise();
}

int GameData::WorkerTutDone() { return GetDataInt(StringHelper::WORKERTUTDONE, 0); }
void GameData::SetWorkerTutDone(int value) { SetDataInt(StringHelper::WORKERTUTDONE, value); }

int GameData::PrincessTutDone() { return GetDataInt(StringHelper::PRINCESSTUTDONE, 0); }
void GameData::SetPrincessTutDone(int value) { SetDataInt(StringHelper::PRINCESSTUTDONE, value); }

bool GameData::Music() { return GetDataBool(StringHelper::MUSIC, true); }
void GameData::SetMusic(bool value) {
  SetDataBool(StringHelper::MUSIC, value);
  OnMusicChanged.Raise();
}

bool GameData::Sound() { return GetDataBool(StringHelper::SOUND, true); }
// No event is raised here or in SetVibration; a change is noticed only when the value is next
// read.
void GameData::SetSound(bool value) { SetDataBool(StringHelper::SOUND, value); }

bool GameData::Vibration() { return GetDataBool(StringHelper::VIBRATION, true); }
void GameData::SetVibration(bool value) { SetDataBool(StringHelper::VIBRATION, value); }

bool GameData::HideUI() { return GetDataBool(StringHelper::HIDE_UI, false); }
void GameData::SetHideUI(bool value) {
  SetDataBool(StringHelper::HIDE_UI, value);
  OnHideUIChanged.Raise();
}

// The text "none" stands for a version that was never saved.
std::string GameData::Version() { return GetDataString(StringHelper::VERSION, "none"); }
void GameData::SetVersion(const std::string& value) { SetDataString(StringHelper::VERSION, value); }

bool GameData::FirstPlay() { return GetDataBool(StringHelper::FIRSTPLAY, true); }
void GameData::SetFirstPlay(bool value) { SetDataBool(StringHelper::FIRSTPLAY, value); }

bool GameData::NewInstall() { return GetDataBool(StringHelper::NEWINSTALL, false); }
void GameData::SetNewInstall(bool value) { SetDataBool(StringHelper::NEWINSTALL, value); }

// Adds the level to the base, and Key then appends child and identifier, so each level has its own
// saved flag.
std::string GameData::FirstLevelKey(int level) { return StringHelper::FIRST_START_LEVEL + "_" + std::to_string(level); }

bool GameData::GetFirstLevelPlay(int level) { return GetDataBool(FirstLevelKey(level), false); }
void GameData::SetFirstLevelPlay(int level) { SetDataBool(FirstLevelKey(level), true); }

}  // namespace Data
