/*
 * Rearms and closes the choice buttons that the win and lose panels share; a null button, tween or
 * jingle is skipped, so a panel may lack one.
 */
#include "screens/panel_choices.h"

#include "core/game_data.h"

namespace Controller {
namespace {
void Restart(Engine::TweenComponent* tween) {
  if (!tween) return;
  // Direction before reset, because the reset goes to the start of the current direction.
  tween->PlayForward();
  tween->ResetToBeginning();
}
}  // namespace

void OpenChoices(const Engine::Live& owner, std::initializer_list<Choice> choices, Engine::ScaleTween* pop,
                 Engine::FillTween* fill, Engine::AudioSource* jingle) {
  for (const Choice& choice : choices) {
    if (!choice.button) continue;
    choice.button->interactable = true;
    // Without this, each reopening would stack another listener and one tap would run the choice
    // several times.
    choice.button->onClick.RemoveAllListeners();
    choice.button->onClick.AddListener(owner, choice.onClick);
  }
  Restart(pop);
  Restart(fill);
  if (jingle && Data::GameData::Of(jingle->world()).Music()) jingle->Play();
}

void CloseChoices(std::initializer_list<Engine::Button*> buttons) {
  for (Engine::Button* b : buttons)
    if (b) b->interactable = false;
}

}  // namespace Controller
