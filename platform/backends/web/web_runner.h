// Runs a world in a page: the WebGL canvas letterboxed to the game's portrait shape, touches
// and the mouse as pointer input (each touch by its finger, a touchcancel as a cancel; the input
// system decides which drives), Escape as the back key, page visibility as the app going to the
// background, one world step per animation frame of the measured time, then the world's draw
// list and the UI, which reaches the screen only when it changed (a screen that stays still
// lets the loop rest). The page counterpart of SdlRunner.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/frame.h"
#include "platform/engine/letterbox.h"
#include "platform/engine/services/app_state.h"
#include "platform/backends/web/web_canvas.h"
#include "platform/engine/world.h"

namespace Engine {

// The canvas has at most this many pixels to a CSS pixel, whatever the screen's scale.
constexpr double kWebMaxPixelRatio = 2.0;
// After this many frames that changed nothing on screen, with no input, the frame loop rests:
// it runs a frame every kWebRestingFrameMilliseconds (the game's time stepped whole, in at
// most kWebRestingMaxSteps steps) until the next input, or a change on screen it then sees.
constexpr long kWebFramesBeforeRest = 30;
constexpr int kWebRestingFrameMilliseconds = 250;
constexpr int kWebRestingMaxSteps = 5;

class WebRunner {
 public:
  // Opens a WebGL context on the page's canvas (a CSS selector), sizes the world's screen to
  // the game area and gives the world's audio the page's Web Audio output. False from ok()
  // when the browser gives no WebGL.
  WebRunner(World& world, const std::string& canvasSelector);
  ~WebRunner();
  WebRunner(const WebRunner&) = delete;
  WebRunner& operator=(const WebRunner&) = delete;

  bool ok() const { return context_ > 0; }
  World& world() const { return world_; }
  WebCanvas& canvas() { return *canvas_; }
  const ScreenMapping& mapping() const { return mapping_; }

  // Heard inside a frame (through the main-thread dispatcher), once per change.
  std::function<void(AppState)> onAppStateChanged;
  // Called before each frame is drawn, the world stepped; true when it changed what the page
  // shows itself (over the canvas), which keeps the loop from resting as a canvas change does.
  std::function<bool()> beforeDraw;

  // Hands the page's animation frames to RunFrame; returns at once (the browser runs the loop).
  void Start();
  // Steps the world by the time since the previous frame (capped) and draws it.
  void RunFrame();
  // Draws the world as it is now.
  void Render();

  long framesRun() const { return framesRun_; }
  // Frames in which the page's own elements over the canvas changed (beforeDraw said so).
  long pageChanges() const { return pageChanges_; }
  // Milliseconds the last frame's step and drawing took on the main thread.
  double lastFrameMilliseconds() const { return lastFrameMs_; }

  // Game screen pixels (origin lower left, y up) to CSS pixels of the page's canvas.
  Vec2 ScreenToPage(Vec2 screen) const;

 private:
  struct Events;
  void ApplyLayout();
  // Back to a frame every display frame (input came, or the screen changed).
  void Wake();
  void SetAppState(AppState state);

  World& world_;
  std::string selector_;
  int context_ = 0;
  std::unique_ptr<WebCanvas> canvas_;
  ScreenMapping mapping_;
  AppState appState_ = AppState::Foreground;
  FrameClock clock_;
  double lastFrameMs_ = 0;
  long framesRun_ = 0;
  bool started_ = false;  // the browser runs the frame loop
  bool resting_ = false;
  long stillFrames_ = 0;
  long drawnBefore_ = 0;
  long pageChanges_ = 0;
  bool pageChanged_ = false;  // this frame changed the page's own elements
  double lastFrameAt_ = -1;
};

}  // namespace Engine
