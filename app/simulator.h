// Plays a level headless through the real game scene and real pointer events: the drop of
// the hero on a floor is a press on the hero, a drag in small steps and a release.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "platform/headless/headless_runner.h"

namespace Item {
class Floor;
}
namespace Engine {
class Button;
}

namespace App {

// A drop as the command line names it: floor F of tower T ("T:F"), or a world point ("X,Y").
struct Drop {
  std::string text;
  bool atPoint = false;
  int tower = 0;
  int floor = 0;
  Engine::Vec2 point;
  // Parses "T:F" or, with atPoint, "X,Y"; false when the text is not of that form.
  static bool Parse(const std::string& text, bool atPoint, Drop& out);
};

struct MoveOutcome {
  std::string drop;
  int power = 0;
  std::string state;  // "ready", "won", "lost" or "busy"
};

class Simulator {
 public:
  static constexpr float kStep = 1.0f / 60;
  static constexpr float kMaxSettleSeconds = 120;
  static constexpr float kReadySeconds = 2;
  static constexpr float kAfterResultSeconds = 5;
  static constexpr float kAfterClickSeconds = 10;

  explicit Simulator(GameSession& session);

  // Runs at the end of every drag, just before the release: a test can see there what the
  // hero is over.
  std::function<void()> beforeRelease;

  // Saves `level` as the level to play, loads the game scene and runs until the board
  // settles; gives the state it settled on ("ready", "won", "lost", "busy" or "coming_soon").
  std::string Start(int level);
  // Plays one drop and runs until the board settles again. False, with a message, when the
  // drop names no floor of the board as it stands.
  bool Play(const Drop& drop, MoveOutcome& outcome, std::string& error);
  // Runs the few seconds after a result, so what follows a win or a loss has happened.
  void Finish();
  // Clicks a button of the HUD or of the panel shown (the panel decides which "skipButton" or
  // "noTksButton" is meant), then runs until another scene is active, or for 10 s of game time
  // when no scene change follows. False, with a message, when no such button is shown.
  bool Click(const std::string& name, std::string& error);
  // "win", "lose" or "coming_soon" for the panel shown now; empty for none.
  std::string Panel() const;

  // The board's state now: "won", "lost", "coming_soon", "ready" (the hero may be dragged) or "busy".
  std::string State() const;
  int HeroPower() const;
  int TowerCount() const;
  double GameTime() const;
  Engine::HeadlessRunner& runner() { return runner_; }
  // The floor with this floorId in the tower with this towerId, or none.
  Item::Floor* FindFloor(int towerId, int floorId) const;

 private:
  std::string Settle();
  void DragHeroTo(Engine::Vec3 worldPoint);
  Engine::Button* FindButton(const std::string& name) const;
  GameSession& session_;
  Engine::HeadlessRunner runner_;
};

}  // namespace App
