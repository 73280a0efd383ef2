// The settings panel: music, sound and vibration switches bound to the saved settings.
#pragma once

#include "platform/live.h"
#include "platform/object.h"
#include "platform/ui/toggle.h"

namespace Panel {

class PanelSetting : public Engine::Component {
 public:
  Engine::Ref<Engine::Toggle> musicToggle;
  Engine::Ref<Engine::Toggle> soundToggle;
  Engine::Ref<Engine::Toggle> vibrationToggle;

 protected:
  // Shows the saved values each time the panel opens.
  void OnEnable() override;
  // From then on every switch writes its value straight to the saved setting.
  void Start() override;
};

}  // namespace Panel
