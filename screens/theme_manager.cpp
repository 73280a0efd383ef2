/*
 * Keeps the header in step with the saved data and the current level. Coin and hide-UI changes
 * arrive through GameData events, the kind of level through the level-loaded event, while the
 * level number and progress steps change only when UpdateLevel is called, here at start and by the
 * HUD as it starts. Parts that are not assigned are skipped.
 */
#include "screens/theme_manager.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/root_manager.h"
#include "platform/engine/log.h"
#include "screens/home.h"
#include "screens/ui.h"

namespace Controller {

// The bracket counts the groups of five already finished, rounding up. Level 7: (7 - 5 + 4) / 5 =
// 1 in whole numbers, so 7 - 5 = 2. Level 11: 10 / 5 = 2, so step 1. Up to level 5 it is 0 and the
// level is its own step.
int ThemeManager::StepInGroup(int level) { return level - 5 * ((level - std::min(level, 5) + 4) / 5); }

void ThemeManager::Init() {
  // A second copy is already on its way out.
  if (gameObject().destroying()) return;
  Core::GameEvents::Of(world()).OnLevelLoaded.Add(*this,
                                                  [this](const Core::LevelFacts& facts) { ShowCondition(facts); });
}

void ThemeManager::ShowCondition(const Core::LevelFacts& facts) {
  // Each later call overwrites the one before, so the order of these lines is the ranking: a level
  // with a boss and a chest ends on text 4. The numbers are indexes into conditions, whose order
  // must match.
  SetCondition(0);
  if (facts.boss) SetCondition(1);
  if (facts.worker) SetCondition(2);
  if (facts.princess) SetCondition(3);
  if (facts.chest) SetCondition(4);
}

void ThemeManager::Start() {
  // Rebuilt from the list, with keys from 0, before UpdateLevel reads it below.
  progressDic.clear();
  for (size_t i = 0; i < levelProgress.size(); ++i) progressDic[static_cast<int>(i)] = levelProgress[i];

  UpdateCoin();
  // The id is kept so that OnDestroy can take this listener off again.
  coinListener_ = Data::GameData::Of(world()).OnCoinChanged.Add(*this, [this] { UpdateCoin(); });
  UpdateLevel();

  if (Engine::Button* button = hideUiButton.get()) {
    Core::RootManager* root = Core::RootManager::In(world());
    // The button works only when the root manager exists and has its marketing flag set.
    button->setEnabled(root && root->marketing);
    button->onClick.AddListener([&data = Data::GameData::Of(world())] { data.SetHideUI(!data.HideUI()); });
  }

  ApplyHideUi();
  Data::GameData::Of(world()).OnHideUIChanged.Add(*this, [this] { ApplyHideUi(); });
}

void ThemeManager::OnDestroy() { Data::GameData::Of(world()).OnCoinChanged.Remove(coinListener_); }

void ThemeManager::UpdateCoin() {
  if (Engine::Label* label = coinText.get()) label->text = std::to_string(Data::GameData::Of(world()).Coin());
}

void ThemeManager::UpdateLevel() {
  level = Data::GameData::Of(world()).Level();
  if (Engine::LocalizedLabel* caption = levelText.get())
    caption->SetParameterValue("LEVEL_INDEX", std::to_string(level), true);
  groupStep = StepInGroup(level);
  // Keys start at 0 and groupStep at 1: on level 7 groupStep is 2, so toggles 0 and 1 are on and
  // the other steps are off.
  for (auto& [step, toggle] : progressDic)
    if (Engine::Toggle* t = toggle.get()) t->SetIsOn(groupStep - 1 >= step);
}

void ThemeManager::ApplyHideUi() {
  const float alpha = Data::GameData::Of(world()).HideUI() ? kHiddenAlpha : 1.0f;
  if (Engine::CanvasGroup* panel = uiPanel.get()) panel->alpha = alpha;
  // Home and the HUD are looked up on each call, as either may be absent; a HUD that appears later
  // calls this itself when it starts.
  if (Home* home = Home::In(world()))
    if (Engine::CanvasGroup* panel = home->homePanel.get()) panel->alpha = alpha;
  if (UI* hud = UI::In(world()))
    if (Engine::CanvasGroup* panel = hud->gamePanel.get()) panel->alpha = alpha;
}

void ThemeManager::SetCondition(int i) {
  Engine::Label* label = condition.get();
  if (!label) return;
  Engine::Object* plate = conditionPlate.get();
  if (i == kClearCondition) {
    label->text.clear();
    if (plate) plate->SetActive(false);
    return;
  }
  if (i < 0 || i >= static_cast<int>(conditions.size())) {
    // A number without a text is logged and the label keeps what it showed before.
    Engine::Log::Error("No condition text for condition " + std::to_string(i) + " (" +
                       std::to_string(conditions.size()) + " texts)");
    return;
  }
  label->text = conditions[i];
  // An empty text hides the plate too, so a kind of level can go unnamed.
  if (plate) plate->SetActive(!label->text.empty());
}

}  // namespace Controller
