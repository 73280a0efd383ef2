// The home scene "UI": the home screen with its play, settings and mine buttons, and the
// settings panel with its three switches, and the mine panel.
#pragma once

#include "platform/engine/world.h"

namespace Controller {
class Home;
}

namespace Content {

inline constexpr const char* kHomeScene = "UI";

Controller::Home* BuildHomeScene(Engine::World& world);
void RegisterHomeScene(Engine::World& world);

}  // namespace Content
