// Plays the game headless through its real scenes and real pointer events: the drop of the
// hero on a floor is a press on the hero, a drag in small steps and a release; a click is a
// press and release on a button's centre; a mine worker or princess is dragged the same way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "platform/backends/headless/headless_runner.h"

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

// A button or toggle a click may name, and the screen or panel it is on.
struct ClickName {
  const char* place;  // "home", "settings", "mine", "confirm_buy", "game", "win", "lose", "ads_wait"
  std::string name;
  std::string what;
};
// Every name Simulator::Click accepts, grouped by place in the order the help shows them.
const std::vector<ClickName>& ClickNames();

// A drag in the mine as the command line names it: the pool's worker or princess to slot N
// ("worker:N", "princess:N").
struct MineDrag {
  std::string text;
  bool princess = false;
  int slot = 0;
  // False when the text is not of that form.
  static bool Parse(const std::string& text, MineDrag& out);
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
  // Loads the home scene and runs until its screen has settled.
  void StartHome();
  // Plays one drop and runs until the board settles again; fails, saying why, when the drop
  // names no floor of the board as it stands.
  Engine::Result<MoveOutcome> Play(const Drop& drop);
  // Runs the few seconds after a result, so what follows a win or a loss has happened.
  void Finish();
  // Clicks a button or toggle of the screen or panel shown (the panel decides which
  // "homeButton" or "noTksButton" is meant), then runs until another scene is active or the
  // screen or panel shown changes, or for 10 s of game time when nothing changes. Fails,
  // saying why, when no such button is shown.
  Engine::Result<> Click(const std::string& name);
  // Drags the mine pool's worker or princess onto a slot and releases it there; fails, saying
  // why, when the mine is not open, the pool has none or there is no such slot.
  Engine::Result<> Drag(const MineDrag& drag);
  // Runs the game for `seconds` of game time.
  void Wait(double seconds);
  // The panel shown now over the screen: "win", "lose", "coming_soon", "settings", "mine",
  // "confirm_buy" (the mine's question before a purchase) or "ads_wait" (waiting for a video);
  // empty for none.
  std::string Panel() const;
  // "home" or "game" for the scene shown; empty while neither is.
  std::string Screen() const;
  // Whether a hero stands on a board now (HeroPower is then its power).
  bool HasHero() const;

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
  // The clickable object `name` stands for on the place shown; none when it is not there.
  Engine::Object* FindClickable(const std::string& name) const;
  // The place whose names a click is looked up in: the panel shown, else the screen.
  std::string Place() const;
  void PressAndRelease(Engine::Vec2 screen);
  void DragScreen(Engine::Vec2 from, Engine::Vec2 to);
  GameSession& session_;
  Engine::HeadlessRunner runner_;
};

}  // namespace App
