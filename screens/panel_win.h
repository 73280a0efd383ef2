// The win panel: shows the win the game has saved, and offers the fixed reward or the
// lucky-spin reward for a rewarded video before going on.
#pragma once

#include <vector>

#include "characters/game_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/localized_label.h"

namespace Character {
class GameManager;
}

namespace Controller {
class Loading;
class UI;
class LuckySpinUI;
}  // namespace Controller

namespace Controller {

class PanelWin : public Engine::Component {
 public:
  static constexpr int kNoThanksCoins = Character::GameManager::kWinReward;  // the fixed reward
  static constexpr int kTutorialDone = 2;     // a mine tutorial finished
  // The paid coins fly from the card's coin to the coin counter while it counts up; the next
  // level comes once the count has landed.
  static constexpr float kCoinFlightSeconds = 0.55f;
  static constexpr float kCoinStagger = 0.06f;  // between one flying coin and the next
  static constexpr float kCountSeconds = 0.8f;

  Engine::Ref<Controller::Loading> _load;
  Engine::Ref<Controller::UI> UI;
  Engine::Ref<Character::GameManager> manager;
  int coinSpin = 0;  // the multiplied reward fixed when the watch button is pressed
  Engine::Ref<Engine::Button> watchGetCoinButton;
  Engine::Ref<Engine::Button> noTksButton;
  Engine::Ref<Engine::ScaleTween> tween;
  Engine::Ref<Engine::FillTween> fill;
  Engine::Ref<Controller::LuckySpinUI> spin;
  Engine::Ref<Engine::AudioSource> audio;
  Engine::Ref<Engine::LocalizedLabel> noThanksPays;      // "+{COIN}" beside "No thanks"
  Engine::Ref<Engine::Object> coinIcon;                  // where the paid coins fly from
  std::vector<Engine::Ref<Engine::Object>> flyingCoins;  // hidden until a choice pays
  Engine::Ref<Engine::Label> coinCounter;                // the counter they fly to (the header's)

  void OnNoTksButton();
  void OnWatchGetCoinButton();

 protected:
  void OnEnable() override;

 private:
  // The next level, through the mine first when a new worker or princess has not been shown it.
  void GoOn();
  void CloseChoice();
  // Shows `paid` coins arriving (the saved total already holds them), then goes on.
  void Collect(int before, int paid);
  Engine::Routine CollectCoins(int before, int after);

  bool chosen_ = false;
};

}  // namespace Controller
