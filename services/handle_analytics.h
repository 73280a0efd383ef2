// The run-wide analytics front: readies the analytics service at start-up and is the one
// path through which the screens log their events (name, version of a fresh install, child).
#pragma once

#include <string>

#include "core/singleton.h"
#include "platform/engine/world.h"

namespace Services {

class HandleAnalytics : public Engine::Component {
 public:
  static constexpr const char* VIDEO_REWARD = "VIDEO_REWARD";
  static constexpr const char* LEVEL_PLAY = "LEVEL_PLAY";
  static constexpr const char* LEVEL_START_GAME = "LEVEL_START_GAME";
  static constexpr const char* LEVEL_WIN = "LEVEL_WIN";
  static constexpr const char* LEVEL_FAIL = "LEVEL_FAIL";
  static constexpr const char* LEVEL_REPLAY = "LEVEL_REPLAY";
  static constexpr const char* LEVEL_REPLAY_LOSE = "LEVEL_REPLAY_LOSE";
  static constexpr const char* LEVEL_SKIP_IN_GAME = "LEVEL_SKIP_IN_GAME";
  // Shipped dashboards count both skips under one name; only the VIDEO_REWARD child before
  // it tells the lose-panel skip from the in-game one.
  static constexpr const char* LEVEL_SKIP_LOSE_GAME = "LEVEL_SKIP_IN_GAME";
  static constexpr const char* OPEN_HOME = "OPEN_HOME";
  static constexpr const char* BACK_HOME_LEVEL = "BACK_HOME_LEVEL";
  static constexpr const char* BACK_HOME_MINE = "BACK_HOME_MINE";
  static constexpr const char* LEVEL_WIN_PLAY = "LEVEL_WIN_PLAY";
  static constexpr const char* LEVEL_MINE_PLAY = "LEVEL_MINE_PLAY";

  // The status the service reports before its dependency check has answered.
  static constexpr const char* kStatusUnavailableOther = "UnavailableOther";

  // The single instance of `world`; callers log only while it exists.
  static HandleAnalytics* In(const Engine::World& world) { return Core::SingleIn<HandleAnalytics>(world); }

  std::string dependencyStatus = kStatusUnavailableOther;

  // Logs eventName, then "_" and the saved Version for a fresh install of this version,
  // then "_" and child unless child is empty; no parameters.
  void LogEventWithString(const std::string& eventName, const std::string& child);

  // A level number with at least four digits: 7 gives "0007", 12345 gives "12345".
  static std::string LevelText(int level);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeAnalytics();
};

}  // namespace Services
