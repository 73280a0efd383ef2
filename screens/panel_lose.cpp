#include "screens/panel_lose.h"

#include "core/game_data.h"
#include "screens/loading.h"
#include "screens/screen_services.h"
#include "services/handle_analytics.h"

namespace Panel {
namespace {
using Data::GameData;

void Restart(Engine::TweenComponent* tween) {
  if (!tween) return;
  tween->PlayForward();
  tween->ResetToBeginning();
}
}  // namespace

Controller::Loading* PanelLose::Load() const { return Controller::Loading::Instance(); }

void PanelLose::OnEnable() {
  chosen_ = false;
  if (Engine::Button* b = skipButton.get()) {
    b->interactable = true;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(*this, [this] { OnSkipButton(); });
  }
  if (Engine::Button* b = noTksButton.get()) {
    b->interactable = true;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(*this, [this] { OnNoTksButton(); });
  }
  Restart(tween.get());
  Restart(fill.get());
  if (GameData::Music())
    if (Engine::AudioSource* jingle = audio.get()) jingle->Play();
}

void PanelLose::CloseChoice() {
  // The scene is on its way out; a second tap would start a second load.
  chosen_ = true;
  if (Engine::Button* b = skipButton.get()) b->interactable = false;
  if (Engine::Button* b = noTksButton.get()) b->interactable = false;
}

void PanelLose::OnSkipButton() {
  if (chosen_) return;
  Engine::Ref<PanelLose> self(this);
  Controller::ShowVideoReward([self](bool rewarded) {
    if (!rewarded || !self || self->chosen_) return;
    self->CloseChoice();
    Controller::LogEvent(HandleAnalytics::VIDEO_REWARD, "skip_level_lose_game");
    Controller::LogLevelEvent(HandleAnalytics::LEVEL_SKIP_LOSE_GAME, GameData::Level());
    GameData::SetLevel(GameData::Level() + 1);
    GameData::SetCoin(GameData::Coin() + kSkipCoins);
    self->Load()->LoadActiveScene();
  });
}

void PanelLose::OnNoTksButton() {
  if (chosen_) return;
  CloseChoice();
  Controller::LogLevelEvent(HandleAnalytics::LEVEL_REPLAY_LOSE, GameData::Level());
  Load()->LoadActiveScene();
}

}  // namespace Panel
