// The window module's entry points: an SDL window on a world behind the engine's Window
// interface. The module holds the SDL backend only; the engine it draws is the program's own.
#include <string>

#include "platform/backends/sdl/sdl_handles.h"
#include "platform/backends/sdl/sdl_runner.h"
#include "platform/engine/desktop/window.h"

namespace Engine {
namespace {

class SdlWindow : public Window {
 public:
  SdlWindow(World& world, const SdlOptions& options) : runner_(world, options) {}
  bool RunFrame() override { return runner_.RunFrame(); }
  Result<> Run(const WindowRunOptions& options) override {
    return runner_.Run({options.quitAfterSeconds, options.screenshotPath});
  }
  Result<> SaveScreenshot(const std::string& path) override { return runner_.SaveScreenshot(path); }
  void SetAppStateListener(std::function<void(AppState)> listener) override {
    runner_.onAppStateChanged = std::move(listener);
  }
  void OpenSound() override { runner_.OpenSound(); }

 private:
  SdlRunner runner_;
};

}  // namespace
}  // namespace Engine

extern "C" {

__attribute__((visibility("default"))) int SpireleapWindowModuleVersion() { return Engine::kWindowModuleVersion; }

__attribute__((visibility("default"))) Engine::Window* SpireleapOpenWindow(Engine::World& world,
                                                                           const Engine::WindowOptions& options,
                                                                           std::string& error) {
  Engine::SdlOptions sdl;
  sdl.window = options;
  try {
    return new Engine::SdlWindow(world, sdl);
  } catch (const Engine::SdlError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = e.what();
  }
  return nullptr;
}

}  // extern "C"
