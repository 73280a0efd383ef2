// The lose panel: skip the level for a rewarded video, or replay it.
#pragma once

#include "platform/engine/audio.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/localized_label.h"

namespace Item {
class BaseItem;
}  // namespace Item

namespace Character {
class GameManager;
}

namespace Controller {
class Loading;
}  // namespace Controller

namespace Controller {

class PanelLose : public Engine::Component {
 public:

  Engine::Ref<Engine::Button> skipButton;
  Engine::Ref<Engine::ScaleTween> tween;
  Engine::Ref<Engine::FillTween> fill;
  Engine::Ref<Engine::Button> noTksButton;
  Engine::Ref<Engine::AudioSource> audio;
  Engine::Ref<Character::GameManager> manager;
  // Why the level was lost, with the powers: {ENEMY} and {HERO} in the enemy's term, {POWER}
  // (what the hero was left with) and {ITEM} (the item's name) in the others.
  Engine::Ref<Engine::LocalizedLabel> reasonText;
  const char* heroFellTerm = "HERO_FELL";
  const char* enemyStrongerTerm = "ENEMY_STRONGER";
  const char* powerGoneTerm = "POWER_GONE";
  const char* itemTookPowerTerm = "ITEM_TOOK_POWER";

  Controller::Loading* Loader() const;
  // The reason shown: the item that took the hero's power to 0 or below, else the power
  // gone, else an opponent not weaker than the hero.
  void ShowReason();
  // The term naming an item: "ITEM_NAME_" and its kind's number, "_HARMFUL" for one that
  // costs power.
  static std::string ItemNameTerm(const Item::BaseItem& item);

  void OnSkipButton();
  void OnNoTksButton();

 protected:
  void OnEnable() override;

 private:
  void CloseChoice();

  bool chosen_ = false;
};

}  // namespace Controller
