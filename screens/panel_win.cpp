/*
 * Runs the win panel from its opening to the next scene. Either choice pays through the game
 * manager, closes the panel's buttons, and starts a routine that flies coins to the header while
 * its counter climbs; only when the count is over does the routine load what comes next. The watch
 * choice has three stages: the press stops the needle, the click stores the reward in coinSpin,
 * and the finished video pays it. The old coin total must be read before paying, since the count
 * starts from it.
 */
#include "screens/panel_win.h"

#include <algorithm>
#include <string>

#include "characters/game_manager.h"
#include "core/game_data.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/widget.h"
#include "screens/loading.h"
#include "screens/lucky_spin_ui.h"
#include "screens/panel_choices.h"
#include "screens/screen_services.h"
#include "screens/theme_manager.h"
#include "screens/ui.h"
#include "services/handle_analytics.h"

namespace Controller {
namespace {
using Data::GameData;
}  // namespace

void PanelWin::OnEnable() {
  _load = Controller::Loading::In(world());
  if (!manager) manager = Character::GameManager::In(world());
  // A reopened panel takes a choice again.
  chosen_ = false;
  if (Engine::LocalizedLabel* pays = noThanksPays.get())
    pays->SetParameterValue("COIN", std::to_string(kNoThanksCoins), false);
  for (auto& coin : flyingCoins)
    if (Engine::Object* c = coin.get()) c->SetActive(false);

  OpenChoices(*this,
              {{noTksButton.get(), [this] { OnNoTksButton(); }},
               {watchGetCoinButton.get(), [this] { OnWatchGetCoinButton(); }}},
              tween.get(), fill.get(), audio.get());
  // The needle stops when the finger lands, not when it lifts: a tap lasts long enough for the
  // needle to cross a zone, and the reward paid is the one on the button at the press.
  if (Engine::Button* watch = watchGetCoinButton.get()) {
    // Cleared by hand because OpenChoices replaces only the onClick listeners; a reopened panel
    // would otherwise keep its old press listeners too.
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
  // The needle rests where the choice left it while the coins are counted.
  if (Controller::LuckySpinUI* bar = spin.get()) bar->Stop();
}

void PanelWin::GoOn() {
  Controller::UI* hud = UI.get();
  // The mine comes first only if this level brought a worker or princess and the matching tutorial
  // is short of kTutorialDone; a level with neither flag reloads the active scene.
  const bool newWorker = hud && hud->levelWorker && GameData::Of(world()).WorkerTutDone() != kTutorialDone;
  const bool newPrincess = hud && hud->levelPrincess && GameData::Of(world()).PrincessTutDone() != kTutorialDone;
  Controller::Loading* loader = _load ? _load.get() : Controller::Loading::In(world());
  if (newWorker || newPrincess)
    loader->LoadScene(true, true, [&world = world()] { Controller::Loading::In(world)->activeMine = true; });
  else
    loader->LoadActiveScene();
}

void PanelWin::Collect(int before, int paid) {
  Controller::ThemeManager* header = Controller::ThemeManager::In(world());
  // The header's coin label is looked up only when no counter was assigned; with neither, the
  // routine still runs its full time and goes on.
  if (!coinCounter && header) coinCounter = header->coinText.get();
  StartRoutine(CollectCoins(before, before + paid));
}

// Timeline: coin n (from 0) leaves at n * 0.06 s and lands 0.55 s later, while the count starts at
// 0.33 s and ends at about 1.13 s. Ten coins have landed by then (the last at 1.09 s); with more
// coins or a longer stagger, GoOn would come while some are still in the air.
Engine::Routine PanelWin::CollectCoins(int before, int after) {
  // From the card's coin to the counter, in the panel's reference pixels.
  Engine::Vec3 from{0, 0, 0}, to{0, 0, 0};
  const Engine::UiCanvas* canvas = Engine::UiCanvas::Of(gameObject());
  // Takes the middle of the widget's screen rectangle into reference pixels. If the widget or the
  // canvas is missing, the point keeps its starting value, the origin.
  auto centre = [canvas](const Engine::Object* node, Engine::Vec3& at) {
    const Engine::Widget* area = node ? node->GetComponent<Engine::Widget>() : nullptr;
    if (!area || !canvas) return;
    const Engine::Rect r = area->ScreenRect();
    const Engine::Vec2 ref = canvas->ScreenToReference({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    at = {ref.x, ref.y, 0};
  };
  centre(coinIcon.get(), from);
  centre(coinCounter ? &coinCounter->gameObject() : nullptr, to);
  float delay = 0;
  for (auto& ref : flyingCoins) {
    Engine::Object* coin = ref.get();
    if (!coin) continue;
    coin->transform().setLocalPosition(from);
    coin->SetActive(true);
    // The tween's end holds a Ref rather than the raw pointer, so a coin destroyed in flight is
    // skipped.
    Engine::Ref<Engine::Object> flying(coin);
    Engine::Tween::MoveLocal(*coin, to, kCoinFlightSeconds)
        .SetDelay(delay)
        .SetEase(Engine::Ease::InCubic)
        .OnComplete([flying] {
          if (Engine::Object* c = flying.get()) c->SetActive(false);
        });
    // Grows only for coins that exist, so an empty slot leaves no gap in the stream.
    delay += kCoinStagger;
  }
  // The counter was written with the new total when it was paid; it starts over from the old one.
  if (Engine::Label* label = coinCounter.get()) label->text = std::to_string(before);
  const float steps = 24;
  float counted = 0;
  co_await Engine::WaitForSeconds(kCoinFlightSeconds * 0.6f);
  while (counted < kCountSeconds) {
    // The share of the reward counted so far: from 500 to 800, 0.4 s into the count gives 0.5 and
    // the label reads 650.
    const float share = std::min(1.0f, counted / kCountSeconds);
    if (Engine::Label* label = coinCounter.get())
      label->text = std::to_string(before + static_cast<int>((after - before) * share));
    co_await Engine::WaitForSeconds(kCountSeconds / steps);
    counted += kCountSeconds / steps;
  }
  // The loop ends before writing a share of 1, so the exact saved total is written here.
  if (Engine::Label* label = coinCounter.get()) label->text = std::to_string(GameData::Of(world()).Coin());
  GoOn();
}

void PanelWin::OnNoTksButton() {
  if (chosen_) return;
  // Read before TakeWinReward, which adds to the saved coins; read afterwards, the count would
  // begin at the new total.
  const int before = GameData::Of(world()).Coin();
  if (manager) manager->TakeWinReward(kNoThanksCoins);
  CloseChoice();
  Collect(before, kNoThanksCoins);
  Controller::LogLevelEvent(world(), Services::HandleAnalytics::LEVEL_WIN_PLAY, GameData::Of(world()).Level() - 1);
}

void PanelWin::OnWatchGetCoinButton() {
  if (chosen_) return;
  // The reward is stored before the video starts. If the video is not finished, chosen_ stays
  // false and the button stays live, but the needle does not move again, so another try offers the
  // same reward.
  if (Controller::LuckySpinUI* bar = spin.get()) bar->HandRewardToPanel();
  Engine::Ref<PanelWin> self(this);
  Controller::ShowVideoReward(world(), [self](bool rewarded) {
    // Checked again because "No thanks" can be taken while the video is pending; without it the
    // win would pay twice.
    if (!rewarded || !self || self->chosen_) return;
    const int before = GameData::Of(self->world()).Coin();
    if (self->manager) self->manager->TakeWinReward(self->coinSpin);
    self->CloseChoice();
    self->Collect(before, self->coinSpin);
    Controller::LogEvent(self->world(), Services::HandleAnalytics::VIDEO_REWARD, "get_more_reward_win_game");
    // The logged level is the saved one minus one: with 8 saved, 7 is logged.
    Controller::LogLevelEvent(self->world(), Services::HandleAnalytics::LEVEL_WIN_PLAY, GameData::Of(self->world()).Level() - 1);
  });
}

}  // namespace Controller
