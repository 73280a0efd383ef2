/*
 * Runs the world in an SDL window: each frame takes the waiting events, steps the world by the
 * clock's time, draws it and presents the picture if it changed. Window and device events also
 * feed the layout and the app state, and Run repeats frames at the world's pace until a quit or a
 * time limit.
 */
#include "platform/backends/sdl/sdl_runner.h"

#include <algorithm>

#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/engine/ui_painter.h"
#include "platform/engine/services/main_thread.h"

namespace Engine {
SdlRunner::SdlRunner(World& world, const SdlOptions& options)
    : world_(world), backend_(options), canvas_(backend_.renderer(), backend_.text()) {
  ApplyLayout();
  if (options.window.soundAtOnce) OpenSound();
}

void SdlRunner::OpenSound() {
  if (soundOpened_) return;
  soundOpened_ = true;
  const std::string& cache = world_.app().cachePath;
  // An empty cache path is passed on empty, not turned into "/tracks" at the root.
  world_.Context<AudioSystem>().SetOutput(SdlAudioOutput::OpenOrSilent(cache.empty() ? cache : cache + "/tracks"));
}

// The world is only referenced, so it must not be left with the SDL output once backend_ goes;
// this body runs before the members are destroyed.
SdlRunner::~SdlRunner() { world_.Context<AudioSystem>().SetOutput(std::make_unique<SilentAudioOutput>()); }

void SdlRunner::ApplyLayout() {
  // Comes first, since the box read below is part of the mapping it updates.
  backend_.UpdateLayout();
  canvas_.ForgetShown();
  const Letterbox& box = backend_.mapping().box;
  world_.setScreenSize(box.width, box.height);
}

void SdlRunner::SetAppState(AppState state) {
  // Losing focus and being minimized can both arrive for one switch; the second is dropped here,
  // so listeners hear of it once.
  if (state == appState_) return;
  appState_ = state;
  MainThreadDispatcher::Of(world_).Post([this, state] {
    if (onAppStateChanged) onAppStateChanged(state);
  });
}

void SdlRunner::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      ApplyLayout();
      break;
    case SDL_WINDOWEVENT_EXPOSED:  // uncovered: the next frame is presented, changed or not
      canvas_.ForgetShown();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetAppState(AppState::Background);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      SetAppState(AppState::Foreground);
      break;
    default:
      break;
  }
}

void SdlRunner::PollEvents() {
  InputSystem& input = world_.Context<InputSystem>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetAppState(AppState::Background);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetAppState(AppState::Foreground);
        break;
      case SDL_KEYDOWN:
        // Repeats of a held key are skipped: one press goes back one step.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) input.PushBack();
        break;
      case SDL_RENDER_DEVICE_RESET:
        backend_.text().Clear();
        ApplyLayout();
        break;
      default:
        if (auto pointer = pointer_.Translate(e, backend_.mapping())) input.Push(*pointer);
        break;
    }
  }
}

bool SdlRunner::RunFrame() {
  PollEvents();
  if (quitRequested_) return false;
  lastFrameTime_ = clock_.Tick(world_, double(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency());
  world_.Step(lastFrameTime_);
  ++framesRun_;
  // Allowed for this Render alone, so the one in SaveScreenshot draws its picture even when
  // nothing changed.
  canvas_.MayKeepShown(true);
  Render();
  canvas_.MayKeepShown(false);
  if (!canvas_.unchanged()) backend_.Present();
  return true;
}

void SdlRunner::Render() {
  Color background = FrameBackground(world_);
  // The backend's frame begins first, as its result tells the canvas whether the last picture is
  // still there.
  canvas_.BeginFrame(background, backend_.BeginFrame(background));
  canvas_.SetDirectTarget(backend_.DirectSurface());
  DrawFrame(world_, canvas_, backend_.ScreenToTarget());
  canvas_.EndFrame();
  backend_.EndFrame(!canvas_.unchanged());
}

Result<> SdlRunner::SaveScreenshot(const std::string& path) {
  Render();
  // Read before presenting, because SDL does not promise the drawn pixels afterwards.
  Result<> saved = backend_.SaveScreenshot(path);
  backend_.Present();
  return saved;
}

Result<> SdlRunner::Run(const SdlRunOptions& options) {
  const double start = world_.time().time;
  Uint64 frequency = SDL_GetPerformanceFrequency();
  while (!quitRequested_) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    if (!RunFrame()) break;
    // Counted in world time from where Run began; zero or less sets no limit.
    if (options.quitAfterSeconds > 0 && world_.time().time - start >= options.quitAfterSeconds) break;
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / frequency;
    double rest = FrameBudget(world_) - spent;
    // With a budget of 16.7 ms and 10 ms spent, this waits 6 ms, the fraction cut off. A late
    // frame gives a negative rest, which must not reach the unsigned cast.
    if (rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000));
  }
  // Taken before Close hides the window, and also after a quit.
  Result<> saved = options.screenshotPath.empty() ? Ok() : SaveScreenshot(options.screenshotPath);
  if (quitRequested_) Close();
  return saved;
}

void SdlRunner::Close() {
  // The player asked to quit: the window and its sound go at once, before the world and SDL
  // are taken down. Every save was written durably when it was made, so nothing is lost.
  SDL_HideWindow(backend_.window());
  world_.Context<AudioSystem>().SetOutput(std::make_unique<SilentAudioOutput>());
}

}  // namespace Engine
