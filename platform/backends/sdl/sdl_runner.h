// Runs a world in an SDL window: events in (pointer, resizes, focus, closing), one world
// step of the measured frame time, the world's draw list and then the UI drawn, frames
// paced to the target frame rate. The SDL counterpart of HeadlessRunner.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/frame.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_canvas.h"
#include "platform/backends/sdl/sdl_pointer.h"
#include "platform/engine/services/app_state.h"
#include "platform/engine/world.h"

namespace Engine {

struct SdlRunOptions {
  double quitAfterSeconds = 0;  // of game time; 0 runs until the window is closed
  std::string screenshotPath;   // when set, the last frame is saved there as a PNG
};

class SdlRunner {
 public:
  // Opens the window (throws SdlError without a display), sizes the world's screen to the
  // game area, and opens the sound (below) unless the options leave it for later.
  explicit SdlRunner(World& world, const SdlOptions& options = {});
  // The world's audio goes back to silence before SDL shuts down.
  ~SdlRunner();
  // Gives the world's audio the device (or silence when there is none), with its rendered
  // tracks kept in the world's cache folder. Only the first call opens it.
  void OpenSound();
  SdlRunner(const SdlRunner&) = delete;
  SdlRunner& operator=(const SdlRunner&) = delete;

  World& world() const { return world_; }
  SdlBackend& backend() { return backend_; }
  SdlCanvas& canvas() { return canvas_; }

  // Hears the window going to the background (focus lost, minimised) and coming back,
  // once per change, inside the next frame (through the main-thread dispatcher) as every
  // outside service's callback is.
  std::function<void(AppState)> onAppStateChanged;
  AppState appState() const { return appState_; }

  // Handles the pending events, then steps the world by the time since the previous frame
  // (capped) and draws it. False, with nothing stepped, once the window has been closed.
  bool RunFrame();
  // Paced frames until the window is closed or the time is up, then the screenshot; a
  // window closed by the player is hidden and silenced before this returns. Fails only when
  // a screenshot was asked for and could not be saved.
  Result<> Run(const SdlRunOptions& options = {});

  // Draws the world as it is now into the window, not yet presented.
  void Render();
  // Draws the world as it is now and saves the window's picture, or says why it cannot.
  Result<> SaveScreenshot(const std::string& path);

  bool quitRequested() const { return quitRequested_; }
  long framesRun() const { return framesRun_; }
  float lastFrameTime() const { return lastFrameTime_; }  // seconds the last step advanced

 private:
  void PollEvents();
  void Close();
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void SetAppState(AppState state);
  void ApplyLayout();

  World& world_;
  SdlBackend backend_;
  SdlCanvas canvas_;
  SdlPointer pointer_;
  AppState appState_ = AppState::Foreground;
  bool quitRequested_ = false;
  bool soundOpened_ = false;
  long framesRun_ = 0;
  float lastFrameTime_ = 0;
  FrameClock clock_;
};

}  // namespace Engine
