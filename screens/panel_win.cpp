#include "screens/panel_win.h"

#include "characters/game_manager.h"
#include "core/game_data.h"
#include "screens/loading.h"
#include "screens/lucky_spin_ui.h"
#include "screens/panel_choices.h"
#include "screens/screen_services.h"
#include "screens/ui.h"
#include "services/handle_analytics.h"

namespace Panel {
namespace {
using Data::GameData;
}  // namespace

void PanelWin::OnEnable() {
  _load = Controller::Loading::Instance();
  if (!manager) manager = Controller::GameManager::Instance.get();
  const int rewardCount = manager ? manager->rewardCount : 0;
  GameData::SetCoin(GameData::Coin() + rewardCount * kCoinsPerReward);
  GameData::SetLevel(GameData::Level() + 1);
  // Credited at the next start if the app closes before a choice is made.
  GameData::SetTempCoin(kNoThanksCoins);
  chosen_ = false;

  OpenChoices(*this,
              {{noTksButton.get(), [this] { OnNoTksButton(); }},
               {watchGetCoinButton.get(), [this] { OnWatchGetCoinButton(); }}},
              tween.get(), fill.get(), audio.get());
  // The needle stops when the finger lands, not when it lifts: a tap lasts long enough for the
  // needle to cross a zone, and the reward paid is the one on the button at the press.
  if (Engine::Button* watch = watchGetCoinButton.get()) {
    watch->onPress.RemoveAllListeners();
    watch->onPress.AddListener(*this, [this] {
      if (Controller::LuckySpinUI* bar = spin.get(); bar && !chosen_) bar->Stop();
    });
  }
}

void PanelWin::CloseChoice() {
  // One reward per win: a second tap, or a video that reports after the other choice, pays nothing.
  chosen_ = true;
  CloseChoices({noTksButton.get(), watchGetCoinButton.get()});
}

void PanelWin::GoOn() {
  Controller::UI* hud = UI.get();
  const bool newWorker = hud && hud->levelWorker && GameData::WorkerTutDone() != kTutorialDone;
  const bool newPrincess = hud && hud->levelPrincess && GameData::PrincessTutDone() != kTutorialDone;
  Controller::Loading* loader = _load ? _load.get() : Controller::Loading::Instance();
  if (newWorker || newPrincess)
    loader->LoadScene(true, true, [] { Controller::Loading::Instance()->activeMine = true; });
  else
    loader->LoadActiveScene();
}

void PanelWin::OnNoTksButton() {
  if (chosen_) return;
  GameData::SetCoin(GameData::Coin() + kNoThanksCoins);
  GameData::SetTempCoin(0);
  CloseChoice();
  GoOn();
  Controller::LogLevelEvent(HandleAnalytics::LEVEL_WIN_PLAY, GameData::Level() - 1);
}

void PanelWin::OnWatchGetCoinButton() {
  if (chosen_) return;
  if (Controller::LuckySpinUI* bar = spin.get()) bar->GetReward();
  Engine::Ref<PanelWin> self(this);
  Controller::ShowVideoReward([self](bool rewarded) {
    if (!rewarded || !self || self->chosen_) return;
    GameData::SetCoin(GameData::Coin() + self->coinSpin);
    GameData::SetTempCoin(0);
    self->CloseChoice();
    self->GoOn();
    Controller::LogEvent(HandleAnalytics::VIDEO_REWARD, "get_more_reward_win_game");
    Controller::LogLevelEvent(HandleAnalytics::LEVEL_WIN_PLAY, GameData::Level() - 1);
  });
}

}  // namespace Panel
