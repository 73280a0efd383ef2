#include "screens/lucky_spin_ui.h"

#include <limits>
#include <string>

#include "platform/engine/math.h"
#include "screens/panel_win.h"

namespace Controller {

int LuckySpinUI::NearestIndex() const {
  const Engine::Object* needle = pointer.get();
  if (!needle) return 0;
  const Engine::Vec3 at = needle->transform().position();
  int best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < prizePosition.size(); ++i) {
    const Engine::Object* marker = prizePosition[i].get();
    if (!marker) continue;
    const float distance = Engine::Distance2D(marker->transform().position(), at);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

Engine::Object* LuckySpinUI::NearestPrize() const {
  if (prizePosition.empty()) return nullptr;
  return prizePosition[NearestIndex()].get();
}

int LuckySpinUI::Reward() const {
  if (prizeID < 0 || prizeID >= static_cast<int>(prizeAmount.size())) return 0;
  return prizeAmount[prizeID] * kCoinsPerMultiplier;
}

void LuckySpinUI::ShowReward() {
  if (Engine::LocalizedLabel* label = rewardText.get())
    label->SetParameterValue("COIN", std::to_string(Reward()), true);
}

void LuckySpinUI::OnEnable() {
  if (stopped_) return;
  prizeID = NearestIndex();
  ShowReward();
}

// After the tweens of the frame: the label names the zone under the needle as it is drawn, so
// a press lands on the zone the player sees, not the one of a frame before.
void LuckySpinUI::LateUpdate() {
  if (!stopped_) prizeID = NearestIndex();
  ShowReward();
}

void LuckySpinUI::Stop() {
  if (stopped_) return;
  // Presses come before the frame's tweens, so the needle stays where it was last drawn.
  if (Engine::PositionTween* needle = tween.get()) needle->setEnabled(false);
  prizeID = NearestIndex();
  stopped_ = true;
  ShowReward();
}

void LuckySpinUI::HandRewardToPanel() {
  Stop();
  // Read from the zone fixed at the stop, so a press after a failed video asks for the same.
  if (Controller::PanelWin* panel = win.get()) panel->coinSpin = Reward();
}

}  // namespace Controller
