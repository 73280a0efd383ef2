// The home screen of the scene "UI": play, settings and mine buttons, and the mine panel
// opened by itself when the loader asks for it.
#pragma once

#include "core/singleton.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/localized_label.h"

namespace Controller {
class PanelSetting;
}

namespace Feedback {
class SoundManager;
}

namespace Controller {

class Loading;
class ThemeManager;

class Home : public Core::Singleton<Home> {
 public:
  Engine::Ref<Engine::Button> playButton;
  Engine::Ref<Engine::Button> settingButton;
  Engine::Ref<Engine::Button> mineButton;
  Engine::Ref<Engine::CanvasGroup> homePanel;  // hidden while the mine is open
  Engine::Ref<Controller::PanelSetting> panelSetting;
  Engine::Ref<Engine::Object> panelMine;  // the mine panel's object
  Engine::Ref<Engine::Button> howToButton;
  Engine::Ref<Engine::Object> howToPanel;  // the how-to-play page, from here and from settings
  // Says a reward credited at start, its "{COIN}" the coins, for kCreditNoticeSeconds.
  Engine::Ref<Engine::LocalizedLabel> creditNotice;
  static constexpr float kCreditNoticeSeconds = 4;

  // The run-wide loader (the loading screen and every scene change).
  Loading* Loader() const;
  Feedback::SoundManager* Sound() const;
  ThemeManager* Theme() const;

  void OnPlay();
  void OnSetting();
  void OnMine();
  void OnHowTo();

 protected:
  void Start() override;

 private:
  // The loader's screen or a full-screen ad is over the home screen.
  bool Covered() const;
  // Says the reward credited at start once the home screen is seen, for kCreditNoticeSeconds.
  Engine::Routine SayCredited(int coins);
};

}  // namespace Controller
