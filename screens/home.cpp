#include "screens/home.h"

#include <string>

#include "core/game_data.h"
#include "feedback/sound_manager.h"
#include "screens/loading.h"
#include "screens/panel_setting.h"
#include "screens/screen_services.h"
#include "screens/theme_manager.h"
#include "services/ads_manager.h"
#include "services/handle_analytics.h"

namespace Controller {

Loading* Home::Loader() const { return Loading::In(world()); }
Feedback::SoundManager* Home::Sound() const { return Feedback::SoundManager::In(world()); }
ThemeManager* Home::Theme() const { return ThemeManager::In(world()); }

void Home::Start() {
  if (Engine::Button* b = playButton.get()) b->onClick.AddListener(*this, [this] { OnPlay(); });
  if (Engine::Button* b = settingButton.get()) b->onClick.AddListener(*this, [this] { OnSetting(); });
  if (Engine::Button* b = mineButton.get()) b->onClick.AddListener(*this, [this] { OnMine(); });
  if (Engine::Button* b = howToButton.get()) b->onClick.AddListener(*this, [this] { OnHowTo(); });
  if (Controller::PanelSetting* settings = panelSetting.get())
    if (Engine::Button* b = settings->howToButton.get()) b->onClick.AddListener(*this, [this] { OnHowTo(); });

  Data::GameData::Of(world()).OnSceneChanged.Raise(Sound()->homeClip);
  if (Engine::Object* background = Theme()->bg.get()) background->SetActive(true);

  Loading* loader = Loader();
  if (creditNotice && loader->creditedAtStart > 0) StartRoutine(SayCredited(loader->creditedAtStart));
  loader->creditedAtStart = 0;
  if (loader->activeMine) {
    if (Engine::Object* mine = panelMine.get()) mine->SetActive(true);
    loader->activeMine = false;
  }
  LogEvent(world(), Services::HandleAnalytics::OPEN_HOME, "");
  // A scene that starts while the hide-UI switch is on starts hidden too.
  Theme()->ApplyHideUi();
}

bool Home::Covered() const {
  const Loading* loader = Loader();
  if (loader && loader->loading && loader->loading->activeInHierarchy()) return true;
  const Services::AdsManager* ads = Services::AdsManager::In(world());
  return ads && ads->HoldsTheScreen();
}

Engine::Routine Home::SayCredited(int coins) {
  // The home screen comes up under the loader's screen, and an app-open ad may follow: the
  // notice waits until the player can read it, then stays its while.
  while (Covered()) co_await Engine::NextFrame{};
  Engine::LocalizedLabel* notice = creditNotice.get();
  if (!notice) co_return;
  notice->SetParameterValue("COIN", std::to_string(coins), false);
  notice->Apply();
  Engine::Object& shown = notice->gameObject().parent() ? *notice->gameObject().parent() : notice->gameObject();
  shown.SetActive(true);
  co_await Engine::WaitForSeconds(kCreditNoticeSeconds);
  shown.SetActive(false);
}

void Home::OnPlay() {
  // The mine's hand last pointed at PLAY: this PLAY is the step it showed, so it is done.
  Data::GameData& data = Data::GameData::Of(world());
  if (data.WorkerTutDone() == 1) data.SetWorkerTutDone(2);
  if (data.PrincessTutDone() == 1) data.SetPrincessTutDone(2);
  Loader()->Load(false, true);
}

void Home::OnSetting() {
  if (Controller::PanelSetting* panel = panelSetting.get()) panel->gameObject().SetActive(true);
}

void Home::OnHowTo() {
  if (Engine::Object* page = howToPanel.get()) page->SetActive(true);
}

void Home::OnMine() {
  if (Engine::Object* mine = panelMine.get()) mine->SetActive(true);
  if (Engine::CanvasGroup* panel = homePanel.get()) panel->gameObject().SetActive(false);
}

}  // namespace Controller
