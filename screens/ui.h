// The in-game HUD of the game scene: the home, replay, skip and power buttons, the win and
// lose sequences with their panels, and the coming-soon panel past the last built level.
#pragma once

#include <vector>

#include "core/singleton.h"
#include "platform/live.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace Panel {
class PanelWin;
class PanelLose;
}  // namespace Panel

namespace Controller {

class ThemeManager;
class Loading;
class SoundManager;
class GameManager;

class UI : public XAL::Core::Singleton<UI> {
 public:
  // Levels 1 and 2 teach the drag; the HUD buttons appear from level 3.
  static constexpr int kLastLevelWithoutButtons = 2;
  static constexpr int kSkipCoins = 100;

  Engine::Ref<ThemeManager> _theme;
  Engine::Ref<Loading> _load;
  Engine::Ref<SoundManager> _soundManager;
  Engine::Ref<GameManager> Manager;
  int highestLevel = 200;  // the last built level
  bool levelBoss = false;
  bool levelWorker = false;
  bool levelPrincess = false;
  std::vector<Engine::Ref<Engine::ParticleEffect>> winFx;
  Engine::Ref<Engine::CanvasGroup> gamePanel;  // the HUD's root; its alpha follows hide-UI
  Engine::Ref<Panel::PanelWin> panelWin;
  Engine::Ref<Panel::PanelLose> panelLose;
  Engine::Ref<Engine::Object> panelComingSoon;
  Engine::Ref<Engine::Button> homeButton;
  Engine::Ref<Engine::Button> replayButton;
  Engine::Ref<Engine::Button> skipButton;
  Engine::Ref<Engine::Button> powerButton;
  Engine::RoutineHandle winCache;
  const Engine::WaitForSeconds* time = nullptr;

  // Called once by the game manager when the level is won.
  void Win();
  // Called when the hero is defeated.
  void Lose();
  // A level shows one result: the first of Win and Lose; the other is ignored.
  bool ResultShown() const { return resultShown_; }
  // Called by level start-up when the saved level is past highestLevel.
  void ComingSoon();

  void OnHome();
  void OnReplay();
  void OnSkip();
  void OnPower();

 protected:
  void Start() override;

 private:
  Engine::Routine WinCoro();
  void ShowWinPanel();
  void SetButtonsInteractable(bool on);
  void StopHeroDrag();
  bool resultShown_ = false;
};

}  // namespace Controller
