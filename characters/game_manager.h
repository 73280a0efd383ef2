// The level's manager: its references and counters, the teleports, the win, the camera
// moving on after a tower is cleared, and the floors' drop colliders. It follows the board
// through the board's events: the hero laid on its floor, floors shown and taken away, and
// objects leaving them.
#pragma once

#include <functional>
#include <map>

#include "characters/turn_events.h"
#include "characters/xal_data.h"
#include "core/singleton.h"
#include "platform/engine/physics.h"
#include "platform/engine/skeleton_animation.h"

namespace Item {
class BaseItem;
class Floor;
class LevelController;
}  // namespace Item
namespace Core {
class NumberCounter;
}
namespace Character {
class BaseCharacter;
}

namespace Character {
class ViewPortHandler;
class CameraShake;
}

namespace Character {

// The two portals of a level: the hero comes out of `From` when a floor takes it in, and
// walks into `To` when it leaves the level (won, or flung out by a boss).
enum class Portal { From, To };

// Where the player asked to skip a level.
enum class SkipFrom { Hud, LosePanel };


class GameManager : public Core::Singleton<GameManager> {
 public:
  // What a level's end leaves in the saved game. The game writes it, once; the screens only
  // show it and ask.
  static constexpr int kCoinsPerReward = 30;  // each floor of many items opened
  static constexpr int kWinReward = 100;      // a win's fixed reward, kept pending until taken
  static constexpr int kSkipCoins = 100;      // a level skipped for a video

  Engine::Ref<Item::LevelController> lvController;
  Engine::Ref<Core::NumberCounter> numberCounter;
  Engine::Ref<ViewPortHandler> cam;
  Engine::Ref<CameraShake> camShake;
  const Character::XalData* xalData = nullptr;
  int step = 1;
  int rewardCount = 0;
  // What the rules decided for the drop in play, taken as the board plays it.
  Character::TurnEvents turn;
  Engine::Ref<Character::BaseCharacter> player;
  std::map<const Item::Floor*, Engine::Ref<Engine::BoxCollider>> boxDic;
  // The towers have moved on since the hero's last turn.
  bool towerChanged = false;
  bool isWin = false;
  // The level's opening (the hero walking in, the camera looking over the level) is over and
  // the hero has been let go for the first time.
  bool openingOver = false;
  // The hero's death has started: the level is lost and can no longer be won.
  bool isLose = false;
  Engine::Ref<Engine::SkeletonAnimation> fromTeleport;
  Engine::Ref<Engine::SkeletonAnimation> toTeleport;

  // Shows the portal and plays its opening; `onOpen` runs once it is open and idling (at once
  // for a level without that portal).
  void OpenPortal(Portal portal, std::function<void()> onOpen = nullptr);
  // Plays the portal's closing; `onClosed` runs once it is closed and hidden.
  void ClosePortal(Portal portal, std::function<void()> onClosed = nullptr);
  // The same two, waited for in a routine.
  Engine::WaitForCallback PortalOpened(Portal portal);
  Engine::WaitForCallback PortalClosed(Portal portal);
  // The rules decide the drop on `landing` (none: a release over empty space) from the board
  // as it stands, once, before anything of it plays; `turn` holds what they tell.
  void DecideDrop(const Item::Floor* landing);
  // Wins the level, once: saves the floors' reward, the next level and the pending reward,
  // then tells the screens; the hero leaves through the far portal when a boss waits next.
  void WinGame();
  // The level a win was saved from (0 until the level is won).
  int WonLevel() const { return wonLevel_; }
  // The player took the win's reward: `coins` are paid and nothing is pending any more.
  void TakeWinReward(int coins);
  // The player watched the video that skips the level, from the HUD or the lose panel (the
  // analytics tell the two apart): logs it and saves the next level with the skip's coins,
  // once a level, never past the last level. Whether the skip was recorded.
  bool SkipLevel(SkipFrom from);
  // The player watched the video that doubles the hero's power: doubles it and logs the
  // reward (never past the last level). Whether there was a hero to power up.
  bool DoubleHeroPower();
  // A level ends once: won or lost, never both.
  bool LevelOver() const { return isWin || isLose; }
  void MoveCam(std::function<void()> onDone);
  void ActiveBox(bool active);

 protected:
  void Awake() override;

 private:
  // The hero is on its first floor: it walks in through the portal on a level with a boss,
  // then the camera looks over the level.
  void HeroLaid(Item::BaseItem& hero, bool throughPortal);
  // An object left `floor`: a tower emptied in its turn is cleared (the level won, or the
  // camera moves on to the next tower, where a boss may wait); else an emptied floor is told.
  void FloorChanged(Item::Floor& floor);
  void FightBoss();
  // The rules' events in play no longer hold the boss fight (the hero was dropped again while
  // the camera moved): they decide the fight from the board as it stands.
  void DecideBossFight();
  Item::RulesBoard ReadBoard() const;
  // A saved level past the last one built (an older run's) waits at the first one not built.
  void KeepAtFirstLevelNotBuilt();
  int wonLevel_ = 0;
  bool skipped_ = false;
};

}  // namespace Character
