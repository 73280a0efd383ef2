// The in-game HUD of the game scene: the home, replay, skip and power buttons, the win and
// lose sequences with their panels, and the coming-soon panel past the last built level.
#pragma once

#include <vector>

#include "core/singleton.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"

namespace Item {
class BaseItem;
}  // namespace Item

namespace Controller {
class PanelWin;
class PanelLose;
}

namespace Feedback {
class SoundManager;
}

namespace Character {
class GameManager;
}

namespace Controller {

class ThemeManager;
class Loading;

class UI : public Core::Singleton<UI> {
 public:
  // Levels 1 and 2 teach the drag; the HUD buttons appear from level 3.
  static constexpr int kLastLevelWithoutButtons = 2;

  Engine::Ref<ThemeManager> _theme;
  Engine::Ref<Loading> _load;
  Engine::Ref<Feedback::SoundManager> _soundManager;
  Engine::Ref<Character::GameManager> Manager;
  bool levelWorker = false;
  bool levelPrincess = false;
  std::vector<Engine::Ref<Engine::ParticleEffect>> winFx;
  Engine::Ref<Engine::CanvasGroup> gamePanel;  // the HUD's root; its alpha follows hide-UI
  Engine::Ref<Controller::PanelWin> panelWin;
  Engine::Ref<Controller::PanelLose> panelLose;
  Engine::Ref<Engine::Object> panelComingSoon;
  Engine::Ref<Engine::Button> homeButton;
  Engine::Ref<Engine::Button> replayButton;
  Engine::Ref<Engine::Button> skipButton;
  Engine::Ref<Engine::Button> powerButton;
  Engine::RoutineHandle winRoutine;
  // The item the hero was taking when its power ran out (none when something
  // else ended it), for the lose panel to name.
  Engine::Ref<Item::BaseItem> heroEndedBy;

  // The level is won (heard once from the game's events): stops the HUD; the panel follows
  // when the game says the win is to be shown.
  void ShowWon();
  // The hero is defeated: the lose panel.
  void ShowLost();
  // A level shows one result: the first of ShowWon and ShowLost; the other is ignored.
  bool ResultShown() const { return resultShown_; }
  // The saved level is past the last one built: the coming-soon panel, without the video
  // buttons or a goal in the header (the game keeps the saved level at the first not built).
  void ShowComingSoon();
  bool PastLastLevel() const;

  // The HUD's buttons: they ask (a video, a scene change); the game records what follows.
  void OnHome();
  void OnReplay();
  void OnSkip();
  void OnPower();

 protected:
  // Listens to the level's events from the moment the scene exists, before any board starts.
  void Awake() override;
  void Start() override;

 private:
  Engine::Routine WinCoro();
  void ShowWinPanel();
  void SetButtonsInteractable(bool on);
  void StopHeroDrag();
  // The level the win was saved from.
  int WonLevel() const;
  bool resultShown_ = false;
  bool winShowing_ = false;
  bool winPanelShown_ = false;
};

}  // namespace Controller
