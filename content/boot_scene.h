// The boot scene: the objects that live for the whole run. This content makes the root, the
// loader with its loading screen, bar and fade overlay, and the header with the home
// background; the other subsystems' run-wide managers join through boot parts.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace Core {
class RootManager;
}
namespace Controller {
class Loading;
class ThemeManager;
}  // namespace Controller
namespace Engine {
class ColorTween;
class Image;
class Object;
}  // namespace Engine

namespace Content {

inline constexpr const char* kBootScene = "Boot";

// Build switches of the root.
struct BootSettings {
  bool disEnableLog = false;
  bool isTestNotification = false;
  bool marketing = false;  // shows the hide-UI button for recording store videos
};

// Adds one run-wide manager of another subsystem (sound, ads, analytics) to the boot scene
// being built: new top-level objects made with world.CreateObject land in it.
using BootPart = std::function<void(Engine::World& world)>;

struct BootObjects {
  Core::RootManager* root = nullptr;
  Controller::Loading* loading = nullptr;
  Controller::ThemeManager* theme = nullptr;
};

// The loader's screen (background, title, empty bar, caption) and its fade overlay, without
// the loader itself: what the window shows while the rest of the run is being made, before
// the save is open. The boot scene then gives it its loader.
struct LoadingScreen {
  Engine::Object* root = nullptr;
  Engine::Object* screen = nullptr;
  Engine::Image* fill = nullptr;
  Engine::ColorTween* overlay = nullptr;
};
// The string table and the screens' drawings (once per world), then the loader's screen.
LoadingScreen BuildLoadingScreen(Engine::World& world);

// The string table and the screens' drawings, then the root, the loader (on `shown` when the
// loader's screen is already up, else on a screen made here) and the header, then each part in
// order.
BootObjects BuildBootScene(Engine::World& world, const BootSettings& settings, const std::vector<BootPart>& parts,
                           const LoadingScreen* shown = nullptr);
void RegisterBootScene(Engine::World& world, BootSettings settings, std::vector<BootPart> parts);

}  // namespace Content
