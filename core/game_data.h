// The saved game state: typed reads and writes through the preference store, every write
// flushed at once, and the static change events through which screens learn of changes.
#pragma once

#include <memory>
#include <string>

#include "platform/event.h"

namespace Engine {
class AudioClip;
}

namespace Data {

class GameData {
 public:
  // Typed access under the composite key base + "_" + child + "_" + application identifier.
  static int GetDataInt(const std::string& key, int defaultValue, const std::string& child = "none");
  static void SetDataInt(const std::string& key, int value, const std::string& child = "none");
  static bool GetDataBool(const std::string& key, bool defaultValue, const std::string& child = "none");
  static void SetDataBool(const std::string& key, bool value, const std::string& child = "none");
  static void SetDataString(const std::string& key, const std::string& value, const std::string& child = "none");

  // Saved values. Setters raise their change event after the write, even when the value
  // is unchanged.
  static int Coin();
  static void SetCoin(int value);  // OnCoinChanged
  static int TempCoin();
  static void SetTempCoin(int value);
  static int Level();
  static void SetLevel(int value);  // OnThemeChanged: the new level is 1, 11, 21, ...
  static int Worker();
  static void SetWorker(int value);  // OnMineItemChanged
  static int Princess();
  static void SetPrincess(int value);  // OnMineItemChanged
  static int WorkerTutDone();
  static void SetWorkerTutDone(int value);
  static int PrincessTutDone();
  static void SetPrincessTutDone(int value);
  static bool Music();
  static void SetMusic(bool value);  // OnMusicChanged
  static bool Sound();
  static void SetSound(bool value);
  static bool Vibration();
  static void SetVibration(bool value);
  static bool HideUI();
  static void SetHideUI(bool value);  // OnHideUIChanged
  static std::string Version();
  static void SetVersion(const std::string& value);
  static bool FirstPlay();
  static void SetFirstPlay(bool value);
  static bool NewInstall();
  static void SetNewInstall(bool value);

  // Whether the level has been started before on this install; only ever set to true.
  static bool GetFirstLevelPlay(int level);
  static void SetFirstLevelPlay(int level);

  static inline Engine::Event<bool> OnChanged;  // canAttackEnemy; raised by board objects
  static inline Engine::Event<> OnCoinChanged;
  static inline Engine::Event<bool> OnThemeChanged;
  static inline Engine::Event<std::shared_ptr<Engine::AudioClip>> OnSceneChanged;  // the scene's music
  static inline Engine::Event<> OnMusicChanged;
  static inline Engine::Event<> OnMineItemChanged;
  static inline Engine::Event<> OnHideUIChanged;

 private:
  static std::string GetDataString(const std::string& key, const std::string& defaultValue,
                                   const std::string& child = "none");
  static std::string Key(const std::string& key, const std::string& child);
  static std::string FirstLevelKey(int level);
};

}  // namespace Data
