// The level's manager: its references and counters, the teleports, the win, the camera
// moving on after a tower is cleared, and the floors' drop colliders.
#pragma once

#include <functional>
#include <map>

#include "characters/xal_data.h"
#include "core/singleton.h"
#include "platform/physics.h"
#include "platform/skeleton_animation.h"

namespace Item {
class Floor;
class LevelController;
}  // namespace Item
namespace Core {
class NumberCounter;
}
namespace Character {
class BaseCharacter;
}

namespace Controller {

// The two portals of a level: the hero comes out of `From` when a floor takes it in, and
// walks into `To` when it leaves the level (won, or flung out by a boss).
enum class Portal { From, To };

class UI;
class Tutorial;
class ViewPortHandler;
class CameraShake;

class GameManager : public XAL::Core::Singleton<GameManager> {
 public:
  Engine::Ref<Item::LevelController> lvController;
  Engine::Ref<Core::NumberCounter> numberCounter;
  Engine::Ref<Controller::UI> UI;
  Engine::Ref<ViewPortHandler> cam;
  Engine::Ref<CameraShake> camShake;
  const Character::XalData* xalData = nullptr;
  int step = 1;
  int rewardCount = 0;
  Engine::Ref<Character::BaseCharacter> player;
  Engine::Ref<Tutorial> tut;
  std::map<const Item::Floor*, Engine::Ref<Engine::BoxCollider>> boxDic;
  bool rewardLevel = false;
  bool towerChanged = false;
  bool isWin = false;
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
  bool IsWin();
  void WinGame();
  // A level ends once: won or lost, never both.
  bool LevelOver() const { return isWin || isLose; }
  void MoveCam(std::function<void()> onDone);
  void ActiveBox(bool active);
};

}  // namespace Controller
