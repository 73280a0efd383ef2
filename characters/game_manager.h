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

  void Teleport(bool from, bool done, std::function<void()> onDone);
  bool IsWin();
  void WinGame();
  // A level ends once: won or lost, never both.
  bool LevelOver() const { return isWin || isLose; }
  void MoveCam(std::function<void()> onDone);
  void ActiveBox(bool active);
};

}  // namespace Controller
