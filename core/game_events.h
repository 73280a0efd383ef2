// What happens in a level and at boot that the screens show. The board, the characters and
// the ad layer raise these and never call up into a screen; the HUD, the tutorial hand, the
// header and the loader listen. One set per world, so two worlds alive never hear each other.
#pragma once

#include "platform/engine/event.h"
#include "platform/engine/world.h"

namespace Core {

// What the level being played holds that the screens speak of.
struct LevelFacts {
  bool boss = false;      // a boss waits at the end of the row
  bool worker = false;    // a worker waits to be rescued
  bool princess = false;  // a princess waits to be rescued
  bool chest = false;     // a chest waits to be opened
};

// An entry of the world's context.
class GameEvents {
 public:
  static GameEvents& Of(Engine::World& world) { return world.Context<GameEvents>(); }

  // The saved level's record is read and its board is about to be laid out.
  Engine::Event<const LevelFacts&> OnLevelLoaded;
  // The saved level is past the last one built: there is no board to play.
  Engine::Event<> OnComingSoon;
  // The hero stands on its tower at the start of a level.
  Engine::Event<> OnHeroPlaced;
  // The camera's look over a long level is back at the hero, who may now be dragged.
  Engine::Event<> OnIntroOver;
  // A floor was emptied and its tower still stands.
  Engine::Event<> OnFloorCleared;
  // A tower was cleared and the camera has moved on to the next one.
  Engine::Event<> OnTowerCleared;
  // The hero is about to strike an enemy it beats.
  Engine::Event<> OnHeroStrikes;
  // The level is won; raised once, as the win is decided and saved.
  Engine::Event<> OnWon;
  // After a win, the hero has left the board (through the far portal when a boss waits in the
  // next level): the win is to be shown.
  Engine::Event<> OnWinReady;
  // The hero's fall is over: the level is lost.
  Engine::Event<> OnLost;

  // The boot bar into the home screen is running, from the start of the boot load until it
  // has finished (the loader keeps this up to date); a start-up ad is shown over it.
  bool bootBarRunning = false;
  // The ad layer's start-up is over and the boot bar may go on: at once (false: the start-up
  // ad closed or finally failed to load), or once the bar has come to its pause (true: the
  // layer has nothing to show, and the bar's timings before its pause stay as they are).
  Engine::Event<bool> OnBootAdsSettled;
};

}  // namespace Core
