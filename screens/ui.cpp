/*
 * Drives the in-level HUD: it binds the four buttons, listens for the end of the level and opens
 * the matching panel. A win takes two events, the first locking the board and the second starting
 * the routine that leads to the win panel; a loss opens its panel at once. resultShown_ lets only
 * the first result through. Along the way it notes what the level held and which item ended the
 * hero, for the win and lose panels to read.
 */
#include "screens/ui.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "board/board_events.h"
#include "board/level_controller.h"
#include "characters/base_character.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "core/game_events.h"
#include "feedback/sound.h"
#include "feedback/sound_manager.h"
#include "screens/in_app_review.h"
#include "screens/loading.h"
#include "screens/panel_lose.h"
#include "screens/panel_win.h"
#include "screens/screen_services.h"
#include "screens/theme_manager.h"
#include "services/ads_manager.h"
#include "services/handle_analytics.h"

namespace Controller {
namespace {
// Seconds between the cheer and the win panel.
constexpr float kWinPause = 1.0f;

using Data::GameData;
}  // namespace

void UI::Awake() {
  Singleton::Awake();
  // A copy that is not the registered HUD subscribes to nothing; otherwise each result would be
  // handled twice.
  if (In(world()) != this) return;
  Core::GameEvents& events = Core::GameEvents::Of(world());
  events.OnWon.Add(*this, [this] { ShowWon(); });
  events.OnWinReady.Add(*this, [this] {
    // Ready counts only after ShowWon has accepted the win, so a level already taken as lost never
    // starts the win routine.
    if (winShowing_) winRoutine = StartRoutine(WinCoro());
  });
  events.OnLost.Add(*this, [this] { ShowLost(); });
  events.OnComingSoon.Add(*this, [this] { ShowComingSoon(); });
  events.OnLevelLoaded.Add(*this, [this](const Core::LevelFacts& facts) {
    // Only ever set to true here; PanelWin::GoOn reads both to decide whether the mine comes next.
    if (facts.worker) levelWorker = true;
    if (facts.princess) levelPrincess = true;
  });
  // A pick-up reports done after applying its value: one that left the hero dead is the item
  // that ended it.
  Item::BoardEvents::Of(world()).OnObjectDone.Add(*this, [this](Item::BaseItem& done, bool) {
    // The first item to end the hero is kept, and pick-ups of other kinds are ignored. PanelLose
    // reads this as it opens, so it has to be noted before ShowLost runs.
    if (heroEndedBy || done.kind != Data::ItemKind::Item) return;
    Character::GameManager* manager = Manager ? Manager.get() : Character::GameManager::In(world());
    Character::BaseCharacter* hero = manager ? manager->player.get() : nullptr;
    if (hero && hero->IsDead() && hero->stat <= 0) heroEndedBy = &done;
  });
}

void UI::Start() {
  _theme = ThemeManager::In(world());
  _load = Loading::In(world());
  _soundManager = Feedback::SoundManager::In(world());
  if (!Manager) Manager = Character::GameManager::In(world());

  const bool showButtons = GameData::Of(world()).Level() > kLastLevelWithoutButtons;
  // Past the last level there is no level to skip and no hero to power up.
  const bool videoButtons = showButtons && !PastLastLevel();
  // Listeners are added even to buttons that start hidden; shown decides only whether the button
  // is visible.
  auto bind = [&](const Engine::Ref<Engine::Button>& button, void (UI::*handler)(), bool shown) {
    Engine::Button* b = button.get();
    if (!b) return;
    b->gameObject().SetActive(shown);
    b->onClick.AddListener(*this, [this, handler] { (this->*handler)(); });
  };
  bind(homeButton, &UI::OnHome, showButtons);
  bind(replayButton, &UI::OnReplay, showButtons);
  bind(skipButton, &UI::OnSkip, videoButtons);
  bind(powerButton, &UI::OnPower, videoButtons);

  GameData::Of(world()).OnSceneChanged.Raise(_soundManager->gamePlayClip);

  if (Engine::Object* background = _theme->bg.get()) background->SetActive(false);
  // The header outlives the scene, so it is brought up to date here for the level that now starts.
  _theme->UpdateLevel();
  // A scene that starts while the hide-UI switch is on starts hidden too.
  _theme->ApplyHideUi();
}

void UI::StopHeroDrag() {
  if (Character::GameManager* manager = Manager.get())
    if (Character::BaseCharacter* hero = manager->player.get()) hero->SetDraggable(false);
}

void UI::SetButtonsInteractable(bool on) {
  // Greys out taps without hiding anything; unassigned buttons are skipped.
  for (const auto* button : {&homeButton, &replayButton, &skipButton, &powerButton})
    if (Engine::Button* b = button->get()) b->interactable = on;
}

int UI::WonLevel() const {
  const Character::GameManager* manager = Manager.get();
  // The game manager's own record of the won level goes first; the saved level stands in when
  // there is no manager or its number is not above 0.
  return manager && manager->WonLevel() > 0 ? manager->WonLevel() : GameData::Of(world()).Level();
}

void UI::ShowWon() {
  if (resultShown_) return;
  // Set before anything else, so a loss or a second win reported later is ignored.
  resultShown_ = true;
  winShowing_ = true;
  LogLevelEvent(world(), Services::HandleAnalytics::LEVEL_WIN, WonLevel());
  StopHeroDrag();
  SetButtonsInteractable(false);
  // The win panel follows once the game says the hero has left the board.
}

Engine::Routine UI::WinCoro() {
  Feedback::Sound::PlaySound(world(), Feedback::SoundData::TraiHooray);
  co_await Engine::WaitForSeconds(kWinPause);

  // Taken once, so the consent check, the rating list and the callback all work with the same
  // level even if the answer comes late.
  const int level = WonLevel();
  if (Services::AdsManager* ads = Services::AdsManager::In(world())) {
    Engine::Ref<UI> self(this);
    ads->CheckReloadCMP_With_Level(level, [self, level](bool consentFormAgain) {
      // The rating prompt is asked for only when the HUD still exists, the consent form is not
      // shown again and the won level is in SettingShowRate: with levels 5 and 10 listed, a win on
      // 7 leaves here.
      if (!self || consentFormAgain) return;
      Services::AdsManager* current = Services::AdsManager::In(self->world());
      if (!current) return;
      const auto& rateLevels = current->SettingShowRate;
      if (std::find(rateLevels.begin(), rateLevels.end(), level) == rateLevels.end()) return;
      if (InAppReview* review = InAppReview::In(self->world())) review->Review();
      self->ShowWinPanel();
    });
  }
  // Runs whatever the check answers, or if it never does, so the player always gets the win panel.
  // When the check answers at once and asks for a review, the panel is already up and this call
  // does nothing.
  ShowWinPanel();
}

void UI::ShowWinPanel() {
  // Shown once, though the consent check that may show it first can answer at once.
  if (winPanelShown_) return;
  winPanelShown_ = true;
  if (Controller::PanelWin* panel = panelWin.get()) panel->gameObject().SetActive(true);
  for (auto& fx : winFx)
    if (Engine::ParticleEffect* effect = fx.get()) effect->Play();
}

void UI::ShowLost() {
  if (resultShown_) return;
  resultShown_ = true;
  StopHeroDrag();
  SetButtonsInteractable(false);
  // Activating the panel is what fills it: its OnEnable works out the reason and arms its buttons.
  if (Controller::PanelLose* panel = panelLose.get()) panel->gameObject().SetActive(true);
  LogLevelEvent(world(), Services::HandleAnalytics::LEVEL_FAIL, GameData::Of(world()).Level());
}

// Strictly above: the highest level itself still plays, and only the level after it counts as past
// the end.
bool UI::PastLastLevel() const { return GameData::Of(world()).Level() > Item::LevelController::kHighestLevel; }

void UI::ShowComingSoon() {
  if (Engine::Object* panel = panelComingSoon.get()) panel->SetActive(true);
  // Home and replay stay as they were, so the player can still leave this screen.
  for (const auto* button : {&skipButton, &powerButton})
    if (Engine::Button* b = button->get()) b->gameObject().SetActive(false);
  // The header names no goal: there is no level to play.
  if (ThemeManager* theme = ThemeManager::In(world())) theme->SetCondition(ThemeManager::kClearCondition);
}

void UI::OnHome() {
  _load->Load(false, false);
  // The header survives the change of scene, so its level kind is cleared by hand.
  _theme->SetCondition(ThemeManager::kClearCondition);
  LogLevelEvent(world(), Services::HandleAnalytics::BACK_HOME_LEVEL, GameData::Of(world()).Level());
}

void UI::OnReplay() {
  _load->Load(true, true);
  LogLevelEvent(world(), Services::HandleAnalytics::LEVEL_REPLAY, GameData::Of(world()).Level());
}

void UI::OnSkip() {
  if (PastLastLevel()) return;
  Engine::Ref<UI> self(this);
  ShowVideoReward(world(), [self](bool rewarded) {
    // The HUD may be gone by the time the video reports, hence the Ref instead of a bare this.
    if (!rewarded || !self) return;
    // The game records the skip; the next level follows once it has.
    Character::GameManager* manager = self->Manager.get();
    // Loads only if the skip was accepted; a refused one leaves the level running.
    if (manager && manager->SkipLevel(Character::SkipFrom::Hud)) self->_load->Load(true, true);
  });
}

void UI::OnPower() {
  if (PastLastLevel()) return;
  Engine::Ref<UI> self(this);
  ShowVideoReward(world(), [self](bool rewarded) {
    if (!rewarded || !self) return;
    // The level goes on with no reload, and nothing here limits the doubling to once: each
    // finished video doubles again.
    if (Character::GameManager* manager = self->Manager.get()) manager->DoubleHeroPower();
  });
}

}  // namespace Controller
