#include "screens/panel_setting.h"

#include "core/game_data.h"

namespace Panel {

void PanelSetting::OnEnable() {
  // Shown, not changed: the saved value goes back in without a write.
  if (Engine::Toggle* t = musicToggle.get()) t->SetIsOnWithoutNotify(Data::GameData::Music());
  if (Engine::Toggle* t = soundToggle.get()) t->SetIsOnWithoutNotify(Data::GameData::Sound());
  if (Engine::Toggle* t = vibrationToggle.get()) t->SetIsOnWithoutNotify(Data::GameData::Vibration());
}

void PanelSetting::Start() {
  if (Engine::Toggle* t = musicToggle.get())
    t->onValueChanged.AddListener([](bool on) { Data::GameData::SetMusic(on); });
  if (Engine::Toggle* t = soundToggle.get())
    t->onValueChanged.AddListener([](bool on) { Data::GameData::SetSound(on); });
  if (Engine::Toggle* t = vibrationToggle.get())
    t->onValueChanged.AddListener([](bool on) { Data::GameData::SetVibration(on); });
}

}  // namespace Panel
