// The settings panel: music, sound and vibration switches bound to the saved settings, the way
// to the how-to-play page, and the game's version.
#pragma once

#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/ui/toggle.h"

namespace Controller {

class PanelSetting : public Engine::Component {
 public:
  Engine::Ref<Engine::Toggle> musicToggle;
  Engine::Ref<Engine::Toggle> soundToggle;
  Engine::Ref<Engine::Toggle> vibrationToggle;
  Engine::Ref<Engine::Button> howToButton;           // opens the how-to-play page (the home screen's)
  Engine::Ref<Engine::LocalizedLabel> versionText;  // "{VERSION}": the game's version

 protected:
  // Shows the saved values each time the panel opens.
  void OnEnable() override;
  // From then on every switch writes its value straight to the saved setting.
  void Start() override;
};

}  // namespace Controller
