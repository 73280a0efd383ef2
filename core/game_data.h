// The saved game state of a world: typed reads and writes through the world's preference
// store under its app identifier, every write flushed at once, and the change events through
// which that world's screens learn of changes.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/world.h"

namespace Engine {
class AudioClip;
}

namespace Data {

// An entry of the world's context.
class GameData {
 public:
  explicit GameData(Engine::World& world) : world_(world) {}
  // The saved game of `world`. It reads the store and identifier the world holds at each call,
  // so a store opened later (or an identifier changed) is the one used from then on.
  static GameData& Of(Engine::World& world) { return world.Context<GameData>(); }

  // Typed access under the composite key base + "_" + child + "_" + application identifier.
  int GetDataInt(const std::string& key, int defaultValue, const std::string& child = "none");
  void SetDataInt(const std::string& key, int value, const std::string& child = "none");
  bool GetDataBool(const std::string& key, bool defaultValue, const std::string& child = "none");
  void SetDataBool(const std::string& key, bool value, const std::string& child = "none");
  void SetDataString(const std::string& key, const std::string& value, const std::string& child = "none");

  // Saved values. Setters raise their change event after the write, even when the value
  // is unchanged.
  int Coin();
  void SetCoin(int value);  // OnCoinChanged
  int TempCoin();
  void SetTempCoin(int value);
  // Pays a win's reward left pending when the app closed before it was taken (the win
  // panel open): adds it to the coins and clears it. The coins paid (0 when none waited).
  int CreditPendingWinReward();
  int Level();
  void SetLevel(int value);  // OnThemeChanged: the new level is 1, 11, 21, ...
  int Worker();
  void SetWorker(int value);  // OnMineItemChanged
  int Princess();
  void SetPrincess(int value);  // OnMineItemChanged
  int WorkerTutDone();
  void SetWorkerTutDone(int value);
  int PrincessTutDone();
  void SetPrincessTutDone(int value);
  bool Music();
  void SetMusic(bool value);  // OnMusicChanged
  bool Sound();
  void SetSound(bool value);
  bool Vibration();
  void SetVibration(bool value);
  bool HideUI();
  void SetHideUI(bool value);  // OnHideUIChanged
  std::string Version();
  void SetVersion(const std::string& value);
  bool FirstPlay();
  void SetFirstPlay(bool value);
  bool NewInstall();
  void SetNewInstall(bool value);

  // Whether the level has been started before on this install; only ever set to true.
  bool GetFirstLevelPlay(int level);
  void SetFirstLevelPlay(int level);

  Engine::Event<> OnCoinChanged;
  Engine::Event<bool> OnThemeChanged;
  Engine::Event<std::shared_ptr<Engine::AudioClip>> OnSceneChanged;  // the scene's music
  Engine::Event<> OnMusicChanged;
  Engine::Event<> OnMineItemChanged;
  Engine::Event<> OnHideUIChanged;

 private:
  std::string GetDataString(const std::string& key, const std::string& defaultValue, const std::string& child = "none");
  std::string Key(const std::string& key, const std::string& child);
  static std::string FirstLevelKey(int level);
  Engine::PreferenceStore& Store() const { return world_.prefs(); }

  Engine::World& world_;
};

}  // namespace Data
