/*
 * Fills the lose panel with the reason for the loss each time it opens, then offers a skip paid by
 * a video or a free replay. The reason is pieced together from the game manager's hero and the
 * item the HUD noted as ending him. Both choices end in a reload of the active scene, and chosen_
 * lets only one of them get that far.
 */
#include "screens/panel_lose.h"

#include <string>

#include "board/base_item.h"
#include "characters/base_character.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "core/game_utils.h"
#include "screens/loading.h"
#include "screens/panel_choices.h"
#include "screens/screen_services.h"
#include "screens/ui.h"
#include "services/handle_analytics.h"

namespace Controller {
namespace {
using Data::GameData;
}  // namespace

Controller::Loading* PanelLose::Loader() const { return Controller::Loading::In(world()); }

// Kind number 3 gives "ITEM_NAME_3", or "ITEM_NAME_3_HARMFUL" when the item is harmful, so both
// spellings need an entry among the terms.
std::string PanelLose::ItemNameTerm(const Item::BaseItem& item) {
  return "ITEM_NAME_" + std::to_string(static_cast<int>(item.AsItem())) + (item.Harmful() ? "_HARMFUL" : "");
}

void PanelLose::ShowReason() {
  Engine::LocalizedLabel* reason = reasonText.get();
  if (!reason) return;
  Character::GameManager* level = manager ? manager.get() : Character::GameManager::In(world());
  // The hero counts only once the level is marked lost; otherwise he stays null, and so do
  // opponent and cause, which leaves the plain "hero fell" term.
  const Character::BaseCharacter* hero = level && level->isLose ? level->player.get() : nullptr;
  const Character::BaseCharacter* opponent = hero ? hero->target.get() : nullptr;
  Controller::UI* hud = Controller::UI::In(world());
  const Item::BaseItem* cause = hud && hero ? hud->heroEndedBy.get() : nullptr;
  // Numbers as the board writes them: 190K, not 190000.
  auto shown = [](int power) { return Core::GameUtils::ToKMB(power); };
  // Most particular reason first: a hero at -5 with a noted item names that item, at -5 without
  // one just reports the power gone, and at 20 with a target of 35 shows both powers.
  if (hero && hero->stat <= 0 && cause) {
    reason->SetTerm(itemTookPowerTerm);
    reason->SetParameterValue("ITEM", ItemNameTerm(*cause), true);
    reason->SetParameterValue("POWER", shown(hero->stat), false);
  } else if (hero && hero->stat <= 0) {
    reason->SetTerm(powerGoneTerm);
    reason->SetParameterValue("POWER", shown(hero->stat), false);
  } else if (hero && opponent) {
    reason->SetTerm(enemyStrongerTerm);
    reason->SetParameterValue("ENEMY", shown(opponent->stat), false);
    reason->SetParameterValue("HERO", shown(hero->stat), false);
  } else {
    reason->SetTerm(heroFellTerm);
  }
  reason->Apply();
}

void PanelLose::OnEnable() {
  chosen_ = false;
  ShowReason();
  OpenChoices(*this, {{skipButton.get(), [this] { OnSkipButton(); }}, {noTksButton.get(), [this] { OnNoTksButton(); }}},
              tween.get(), fill.get(), audio.get());
}

void PanelLose::CloseChoice() {
  // The scene is on its way out; a second tap would start a second load.
  chosen_ = true;
  CloseChoices({skipButton.get(), noTksButton.get()});
}

void PanelLose::OnSkipButton() {
  if (chosen_) return;
  Engine::Ref<PanelLose> self(this);
  Controller::ShowVideoReward(world(), [self](bool rewarded) {
    // The video reports later: by then the panel may be gone or the replay already chosen, so both
    // are checked again. An unfinished video leaves both buttons live.
    if (!rewarded || !self || self->chosen_) return;
    // The game records the skip; the next level follows once it has.
    Character::GameManager* level = self->manager ? self->manager.get() : Character::GameManager::In(self->world());
    // A refused skip returns before the choice is closed, so the player can still replay.
    if (!level || !level->SkipLevel(Character::SkipFrom::LosePanel)) return;
    self->CloseChoice();
    self->Loader()->LoadActiveScene();
  });
}

void PanelLose::OnNoTksButton() {
  if (chosen_) return;
  CloseChoice();
  Controller::LogLevelEvent(world(), Services::HandleAnalytics::LEVEL_REPLAY_LOSE, GameData::Of(world()).Level());
  Loader()->LoadActiveScene();
}

}  // namespace Controller
