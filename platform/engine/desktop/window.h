// A window on a world, as the game's commands see one: it steps the world by the wall clock,
// draws it, feeds it the pointer and hears the app going to the background. The window
// backend (platform/backends/sdl) is a module of its own, loaded only by the commands that open a
// window, so everything else starts without the windowing and sound libraries.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/result.h"
#include "platform/engine/services/app_state.h"
#include "platform/engine/world.h"

namespace Engine {

struct WindowOptions {
  int width = 540;  // window points
  int height = 960;
  std::string title = "Spireleap";
  // False: the world stays silent until OpenSound, so opening the sound device (which can take
  // a good part of a second) waits until the first frame is up.
  bool soundAtOnce = true;
};

struct WindowRunOptions {
  double quitAfterSeconds = 0;  // of game time; 0 runs until the window is closed
  std::string screenshotPath;   // when set, the last frame is saved there as a PNG
};

class Window {
 public:
  virtual ~Window() = default;
  // Handles the pending events, then steps the world by the time since the previous frame
  // and draws it. False, with nothing stepped, once the window has been closed.
  virtual bool RunFrame() = 0;
  // Paced frames until the window is closed or the time is up, then the screenshot. Fails
  // only when a screenshot was asked for and could not be saved.
  virtual Result<> Run(const WindowRunOptions& options) = 0;
  // Draws the world as it is now and saves the window's picture as a PNG, or says why not.
  virtual Result<> SaveScreenshot(const std::string& path) = 0;
  // Hears the window going to the background and coming back, once per change, inside a frame.
  virtual void SetAppStateListener(std::function<void(AppState)> listener) = 0;
  // Gives the world the sound device (or silence when there is none); once is enough.
  virtual void OpenSound() = 0;
};

// What the window module exports, looked up by these names. The version changes whenever
// the interface above does, so a module left from another build is refused, not misread.
constexpr int kWindowModuleVersion = 3;
constexpr const char* kWindowModuleFile = "spireleap-window.so";
using WindowModuleVersionFn = int();
// Gives a new window, or none with `error` set (no display, no renderer). An entry point of
// C linkage, so it gives a plain pointer; OpenWindow below makes it a Result.
using OpenWindowFn = Window*(World& world, const WindowOptions& options, std::string& error);

// Opens a window on `world` through the window module (see WindowModulePath), or says why
// the module cannot be loaded or the window cannot be opened. The module stays loaded for
// the rest of the run.
Result<std::unique_ptr<Window>> OpenWindow(World& world, const WindowOptions& options);

// The window module this program loads: the first of WindowModuleCandidates() that is there
// (beside the program, else in the installed module folder); empty when none is.
std::string WindowModulePath();
// What to say when WindowModulePath() finds none: every place it looked.
std::string MissingWindowModule();

}  // namespace Engine
