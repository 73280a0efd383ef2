// The lose panel: skip the level for a rewarded video, or replay it.
#pragma once

#include "platform/audio.h"
#include "platform/live.h"
#include "platform/object.h"
#include "platform/tween_component.h"
#include "platform/ui/button.h"

namespace Controller {
class Loading;
}

namespace Panel {

class PanelLose : public Engine::Component {
 public:
  static constexpr int kSkipCoins = 100;

  Engine::Ref<Engine::Button> skipButton;
  Engine::Ref<Engine::ScaleTween> tween;
  Engine::Ref<Engine::FillTween> fill;
  Engine::Ref<Engine::Button> noTksButton;
  Engine::Ref<Engine::AudioSource> audio;

  Controller::Loading* Load() const;

  void OnSkipButton();
  void OnNoTksButton();

 protected:
  void OnEnable() override;

 private:
  void CloseChoice();

  bool chosen_ = false;
};

}  // namespace Panel
