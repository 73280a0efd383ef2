// What the end-of-level panels share: each opens with its choice buttons live again, its pop
// and fill started over and its jingle (with music on), and closes every choice at once after
// the first one is taken.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/engine/audio.h"
#include "platform/engine/live.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/button.h"

namespace Controller {

struct Choice {
  Engine::Button* button;
  std::function<void()> onClick;
};

// Binds each button to its choice (replacing what it did before) and makes it tappable, then
// restarts the panel's opening tweens and plays its jingle.
void OpenChoices(const Engine::Live& owner, std::initializer_list<Choice> choices, Engine::ScaleTween* pop,
                 Engine::FillTween* fill, Engine::AudioSource* jingle);
// Leaves every button on screen but no longer tappable.
void CloseChoices(std::initializer_list<Engine::Button*> buttons);

}  // namespace Controller
