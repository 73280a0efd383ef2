// The win panel: pays the level's coins, moves the saved level on, and offers the fixed
// reward or the lucky-spin reward for a rewarded video before going on.
#pragma once

#include "platform/audio.h"
#include "platform/live.h"
#include "platform/object.h"
#include "platform/tween_component.h"
#include "platform/ui/button.h"

namespace Controller {
class Loading;
class UI;
class GameManager;
class LuckySpinUI;
}  // namespace Controller

namespace Panel {

class PanelWin : public Engine::Component {
 public:
  static constexpr int kCoinsPerReward = 30;  // each opened multi-item floor
  static constexpr int kNoThanksCoins = 100;  // the fixed reward, also kept pending
  static constexpr int kTutorialDone = 2;     // a mine tutorial finished

  Engine::Ref<Controller::Loading> _load;
  Engine::Ref<Controller::UI> UI;
  Engine::Ref<Controller::GameManager> manager;
  int coinSpin = 0;  // the multiplied reward fixed when the watch button is pressed
  Engine::Ref<Engine::Button> watchGetCoinButton;
  Engine::Ref<Engine::Button> noTksButton;
  Engine::Ref<Engine::ScaleTween> tween;
  Engine::Ref<Engine::FillTween> fill;
  Engine::Ref<Controller::LuckySpinUI> spin;
  Engine::Ref<Engine::AudioSource> audio;

  void OnNoTksButton();
  void OnWatchGetCoinButton();

 protected:
  void OnEnable() override;

 private:
  // The next level, through the mine first when a new worker or princess has not been shown it.
  void GoOn();
  void CloseChoice();

  bool chosen_ = false;
};

}  // namespace Panel
