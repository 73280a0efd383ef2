#include "screens/lucky_spin_ui.h"

#include <limits>
#include <string>

#include "platform/math.h"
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

void LuckySpinUI::Update() {
  prizeID = NearestIndex();
  if (Engine::LocalizedLabel* label = rewardText.get())
    label->SetParameterValue("COIN", std::to_string(Reward()), true);
}

void LuckySpinUI::GetReward() {
  if (Engine::PositionTween* needle = tween.get()) needle->setEnabled(false);
  // The needle may have moved since the last update; the reward is where it stopped, so a
  // second press after a failed video asks for the same one.
  prizeID = NearestIndex();
  if (Panel::PanelWin* panel = win.get()) panel->coinSpin = Reward();
}

}  // namespace Controller
