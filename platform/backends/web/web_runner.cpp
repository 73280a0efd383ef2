#include "platform/backends/web/web_runner.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/backends/web/web_audio.h"

namespace Engine {

// The browser's callbacks, each handed the runner.
struct WebRunner::Events {
  static void Frame(void* self) { static_cast<WebRunner*>(self)->RunFrame(); }

  static void Push(WebRunner& r, PointerAction action, Vec2 page, PointerSource source) {
    r.Wake();
    r.world_.Context<InputSystem>().Push({action, r.mapping_.FromWindow(page), source});
  }

  // Each changed touch as its finger's event; the input system decides which finger drives.
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* self) {
    WebRunner& r = *static_cast<WebRunner*>(self);
    WebAudioOutput::Unlock();
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      Vec2 at{static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
      PointerSource finger = PointerSource::Finger(t.identifier);
      switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
          if (r.mapping_.InGame(at)) Push(r, PointerAction::Press, at, finger);
          break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
          Push(r, PointerAction::Move, at, finger);
          break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
          Push(r, PointerAction::Release, at, finger);
          break;
        default:  // the browser took the touch away: no release
          Push(r, PointerAction::Cancel, at, finger);
          break;
      }
    }
    // No scrolling, zooming or mouse events made up from the touch; a touchcancel cannot be
    // cancelled, and the browser complains of an attempt.
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    WebRunner& r = *static_cast<WebRunner*>(self);
    Vec2 at{static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
    const PointerSource mouse = PointerSource::Mouse();
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        WebAudioOutput::Unlock();
        if (e->button != 0 || !r.mapping_.InGame(at)) return EM_FALSE;
        Push(r, PointerAction::Press, at, mouse);
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        Push(r, PointerAction::Move, at, mouse);
        return EM_FALSE;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0) return EM_FALSE;
        Push(r, PointerAction::Release, at, mouse);
        return EM_TRUE;
      default:  // the pointer left the page's canvas: a held button is let go there
        Push(r, PointerAction::Release, at, mouse);
        return EM_FALSE;
    }
  }

  static EM_BOOL Key(int, const EmscriptenKeyboardEvent* e, void* self) {
    if (e->repeat || std::string(e->key) != "Escape") return EM_FALSE;
    static_cast<WebRunner*>(self)->Wake();
    static_cast<WebRunner*>(self)->world_.Context<InputSystem>().PushBack();
    return EM_TRUE;
  }

  // Hidden, the page does nothing at all: no frames (the browser may still call some) and no
  // sound; shown again, both go on where they were.
  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    WebRunner& r = *static_cast<WebRunner*>(self);
    WebAudioOutput::SetSuspended(e->hidden);
    if (r.started_) {
      if (e->hidden) emscripten_pause_main_loop(); else emscripten_resume_main_loop();
    }
    if (!e->hidden) {
      r.Wake();
      if (r.canvas_) r.canvas_->RedrawNext();  // the browser may have let the picture go
    }
    r.SetAppState(e->hidden ? AppState::Background : AppState::Foreground);
    return EM_FALSE;
  }

  static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebRunner*>(self)->Wake();
    static_cast<WebRunner*>(self)->ApplyLayout();
    return EM_FALSE;
  }

  static EM_BOOL ContextLost(int, const void*, void* self) {
    Log::Warning("WebGL context lost; drawing stops until the browser gives it back");
    static_cast<WebRunner*>(self)->context_ = 0;
    return EM_TRUE;
  }
};

WebRunner::WebRunner(World& world, const std::string& canvasSelector) : world_(world), selector_(canvasSelector) {
  // Sized first: the context's buffers are made once at their size, not made small and then
  // made again.
  ApplyLayout();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_TRUE;  // clipped image fills
  attributes.antialias = EM_TRUE;  // multisampled: the meshes are hard-edged
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.majorVersion = 1;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector_.c_str(), &attributes);
  if (context <= 0) {
    Log::Error("This browser gives no WebGL to draw the game with");
    return;
  }
  emscripten_webgl_make_context_current(context);
  context_ = static_cast<int>(context);
  canvas_ = std::make_unique<WebCanvas>();
  const char* s = selector_.c_str();
  emscripten_set_touchstart_callback(s, this, EM_TRUE, Events::Touch);
  emscripten_set_touchmove_callback(s, this, EM_TRUE, Events::Touch);
  emscripten_set_touchend_callback(s, this, EM_TRUE, Events::Touch);
  emscripten_set_touchcancel_callback(s, this, EM_TRUE, Events::Touch);
  emscripten_set_mousedown_callback(s, this, EM_TRUE, Events::Mouse);
  emscripten_set_mousemove_callback(s, this, EM_TRUE, Events::Mouse);
  emscripten_set_mouseup_callback(s, this, EM_TRUE, Events::Mouse);
  emscripten_set_mouseleave_callback(s, this, EM_TRUE, Events::Mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, Events::Key);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, Events::Visibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Events::Resize);
  emscripten_set_webglcontextlost_callback(s, this, EM_TRUE,
                                           reinterpret_cast<em_webgl_context_callback>(Events::ContextLost));
  world_.Context<AudioSystem>().SetOutput(std::make_unique<WebAudioOutput>());
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("WebGL renderer: ") + (renderer ? renderer : "unknown"));
}

WebRunner::~WebRunner() {
  world_.Context<AudioSystem>().SetOutput(std::make_unique<SilentAudioOutput>());
  canvas_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebRunner::ApplyLayout() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  // Past two pixels to the CSS pixel the eye sees no sharper picture, but every frame costs
  // the square of the scale to fill.
  double ratio = std::min(emscripten_get_device_pixel_ratio(), kWebMaxPixelRatio);
  int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  emscripten_set_canvas_element_size(selector_.c_str(), width, height);  // which empties it
  if (canvas_) canvas_->RedrawNext();
  mapping_ = ScreenMapping::For(std::max(1, static_cast<int>(std::lround(cssWidth))),
                                std::max(1, static_cast<int>(std::lround(cssHeight))), width, height);
  world_.setScreenSize(mapping_.box.width, mapping_.box.height);
  // The page keeps the screen's safe-area insets (notch, rounded corners, home bar) in CSS
  // pixels on its root; inside the game area they are fewer by the bands, if any.
  auto inset = [](int side) {
    return EM_ASM_DOUBLE({
      var names = (['--safe-top', '--safe-bottom', '--safe-left', '--safe-right']);
      var v = parseFloat(getComputedStyle(document.documentElement).getPropertyValue(names[$0]));
      return isFinite(v) ? v : 0;
    }, side);
  };
  const Letterbox& box = mapping_.box;
  const double scale = mapping_.drawableHeight / static_cast<double>(mapping_.windowHeight);
  auto inside = [&](int side, int band) { return static_cast<float>(std::max(0.0, inset(side) * scale - band)); };
  World::Insets insets;
  insets.top = inside(0, box.y);
  insets.bottom = inside(1, mapping_.drawableHeight - box.y - box.height);
  insets.left = inside(2, box.x);
  insets.right = inside(3, mapping_.drawableWidth - box.x - box.width);
  world_.setSafeInsets(insets);
}

void WebRunner::SetAppState(AppState state) {
  if (state == appState_) return;
  appState_ = state;
  if (state == AppState::Foreground) {
    clock_.Restart();  // the time hidden is not played
    lastFrameAt_ = -1;
  }
  MainThreadDispatcher::Of(world_).Post([this, state] {
    if (onAppStateChanged) onAppStateChanged(state);
  });
}

void WebRunner::Start() {
  started_ = true;
  emscripten_set_main_loop_arg(Events::Frame, this, 0, EM_FALSE);
  if (appState_ == AppState::Background) emscripten_pause_main_loop();
}

void WebRunner::Wake() {
  stillFrames_ = 0;
  if (!resting_) return;
  resting_ = false;
  if (!started_) return;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  // The resting loop's next frame may be a while off: the input is answered at once.
  if (appState_ == AppState::Foreground)
    emscripten_async_call([](void* self) { static_cast<WebRunner*>(self)->RunFrame(); }, this, 0);
}

void WebRunner::RunFrame() {
  // Held sideways, the page shows its picture asking to turn the phone upright over the game,
  // which waits: drawn as it stands, no time passes for it.
  if (EM_ASM_INT({ return Module['sideways'] ? 1 : 0; })) {
    clock_.Restart();
    Render();
    return;
  }
  double now = emscripten_get_now();
  float dt = clock_.Tick(world_, now / 1000);
  // Resting, a frame comes every few display frames: the game's time still goes on whole,
  // in steps no longer than a frame may be.
  int steps = 1;
  if (resting_ && lastFrameAt_ >= 0) {
    double elapsed = (now - lastFrameAt_) / 1000;
    steps = std::clamp(static_cast<int>(std::ceil(elapsed / kMaxFrameTime)), 1, kWebRestingMaxSteps);
    dt = static_cast<float>(std::min(elapsed, double(kMaxFrameTime) * steps) / steps);
  }
  lastFrameAt_ = now;
  for (int i = 0; i < steps; ++i) world_.Step(dt);
  ++framesRun_;
  Render();
  // Nothing on screen changed for a while and nobody touches it: the loop rests until the
  // next input (or something on screen changes of itself, seen at the next resting frame).
  if (canvas_ && (canvas_->framesDrawn() != drawnBefore_ || pageChanged_)) {
    drawnBefore_ = canvas_->framesDrawn();
    pageChanged_ = false;
    if (resting_) Wake();
    stillFrames_ = 0;
  } else if (!resting_ && ++stillFrames_ >= kWebFramesBeforeRest && started_) {
    resting_ = true;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kWebRestingFrameMilliseconds);
  }
  lastFrameMs_ = emscripten_get_now() - now;
}

void WebRunner::Render() {
  if (context_ <= 0 || !canvas_) return;
  // The page may have been resized without an event (the address bar sliding away).
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  if (std::lround(cssWidth) != mapping_.windowWidth || std::lround(cssHeight) != mapping_.windowHeight) ApplyLayout();
  if (beforeDraw && beforeDraw()) {
    ++pageChanges_;
    pageChanged_ = true;
  }
  const Letterbox& box = mapping_.box;
  canvas_->BeginFrame(box, mapping_.drawableWidth, mapping_.drawableHeight, FrameBackground(world_));
  DrawFrame(world_, *canvas_, Affine2{1, 0, 0, -1, 0, static_cast<float>(box.height)});
  canvas_->EndFrame();  // nothing reaches the screen when nothing on it changed
}

Vec2 WebRunner::ScreenToPage(Vec2 screen) const {
  const Letterbox& box = mapping_.box;
  Vec2 drawable{screen.x + box.x, box.height - screen.y + box.y};
  return {drawable.x * mapping_.windowWidth / mapping_.drawableWidth,
          drawable.y * mapping_.windowHeight / mapping_.drawableHeight};
}

}  // namespace Engine
