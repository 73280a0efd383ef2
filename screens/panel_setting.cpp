/*
 * Ties three switches to the saved settings in both directions: opening the panel copies the saved
 * values into the switches, and listeners added once in Start carry each later flip back to the
 * saved data.
 */
#include "screens/panel_setting.h"

#include "core/game_data.h"

namespace Controller {

void PanelSetting::OnEnable() {
  // Shown, not changed: the saved value goes back in without a write.
  if (Engine::Toggle* t = musicToggle.get()) t->SetIsOnWithoutNotify(Data::GameData::Of(world()).Music());
  if (Engine::Toggle* t = soundToggle.get()) t->SetIsOnWithoutNotify(Data::GameData::Of(world()).Sound());
  if (Engine::Toggle* t = vibrationToggle.get()) t->SetIsOnWithoutNotify(Data::GameData::Of(world()).Vibration());
  // The version comes from the running app, so the label's text needs only its {VERSION} slot.
  if (Engine::LocalizedLabel* version = versionText.get()) {
    version->SetParameterValue("VERSION", world().app().version, false);
    version->Apply();
  }
}

void PanelSetting::Start() {
  // Added here and not in OnEnable, which runs at each opening and would add one more listener
  // every time.
  if (Engine::Toggle* t = musicToggle.get())
    t->onValueChanged.AddListener([&data = Data::GameData::Of(world())](bool on) { data.SetMusic(on); });
  if (Engine::Toggle* t = soundToggle.get())
    t->onValueChanged.AddListener([&data = Data::GameData::Of(world())](bool on) { data.SetSound(on); });
  if (Engine::Toggle* t = vibrationToggle.get())
    t->onValueChanged.AddListener([&data = Data::GameData::Of(world())](bool on) { data.SetVibration(on); });
}

}  // namespace Controller
