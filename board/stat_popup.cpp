/*
 * Floats a power change up from where its object stands. Show takes the current position as the
 * start and restarts the clock, so the object must be placed before it is called. Update then
 * moves and fades the label until it destroys the object.
 */
#include "board/stat_popup.h"

#include <algorithm>

#include "core/game_utils.h"

namespace Item {

void StatPopup::Show(const std::string& text, bool isGain) {
  age_ = 0;
  start_ = transform().localPosition();
  if (Engine::WorldLabel* l = label.get()) {
    l->text = text;
    l->style.color = isGain ? gain : loss;
    l->badge.fill = isGain ? gainBadge : lossBadge;
  }
}

std::string StatPopup::ChangeText(long long before, long long after, const std::string& cause) {
  if (before == after) return {};
  const std::string symbol = Core::GameUtils::Symbol(cause);
  // With × and a stat of 2, going from 10 to 20 reads as ×2, not +10.
  if (symbol == "\u00D7" || symbol == "\u00F7")
    return symbol + Core::GameUtils::ToKMB(Core::GameUtils::Stat(cause));
  const long long delta = after - before;
  return (delta > 0 ? "+" : "") + Core::GameUtils::ToKMB(delta);
}

void StatPopup::Update() {
  age_ += world().time().deltaTime;
  // A lifetime of zero or less ends the popup at its first update instead of dividing by it.
  const float t = lifetime > 0 ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
  // Quick out, slow settle; the fade waits until half way so the number is read first.
  const float eased = 1 - (1 - t) * (1 - t);
  transform().setLocalPosition(start_ + Engine::Vec3(0, rise * eased, 0));
  if (Engine::WorldLabel* l = label.get()) {
    // At t 0.75 the alpha is 0.5.
    const float alpha = t < 0.5f ? 1 : 1 - (t - 0.5f) * 2;
    l->style.color.a = alpha;
    l->style.outlineColor.a = alpha;
  }
  if (t >= 1) world().Destroy(&gameObject());
}

}  // namespace Item
