// The lucky-spin bar of the win panel: a needle sweeps over prize zones, the zone nearest the
// needle names the multiplied reward, and stopping the needle fixes it. The player stops it by
// pressing the watch button; what the button showed at that moment is what is paid.
#pragma once

#include <vector>

#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/localized_label.h"

namespace Controller {
class PanelWin;
}

namespace Controller {

class LuckySpinUI : public Engine::Component {
 public:
  // Coins per multiplier step: a zone of 3 pays 300.
  static constexpr int kCoinsPerMultiplier = 100;

  Engine::Ref<Controller::PanelWin> win;
  Engine::Ref<Engine::LocalizedLabel> rewardText;          // shows the reward through "COIN"
  Engine::Ref<Engine::PositionTween> tween;                // sweeps the needle over the bar
  std::vector<Engine::Ref<Engine::Object>> prizePosition;  // one marker per zone, in bar order
  std::vector<int> prizeAmount;                            // multiplier of each zone
  Engine::Ref<Engine::Object> pointer;                     // the needle
  int prizeID = 0;                                         // zone nearest the needle, fixed once it stops

  // The marker nearest the needle in the plane; on a tie the earlier one, and the first
  // marker when none can be measured.
  Engine::Object* NearestPrize() const;
  // Stops the needle where it is drawn and fixes its zone; later calls change nothing.
  void Stop();
  bool stopped() const { return stopped_; }
  // Stops the needle (if still moving) and hands the fixed zone's reward to the win panel.
  void HandRewardToPanel();

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  int NearestIndex() const;
  int Reward() const;
  void ShowReward();

  bool stopped_ = false;
};

}  // namespace Controller
